// Editing a frame in the Draw window from the main window: a double-click on a frame picture or
// on List, Edit (F4) and its tool button hand the frame over; "Update Frame" brings the painted
// pixels back at the frame's size, any other close leaves the frame as it was. The actor wizards
// of the wizard menu move the Draw window's actor.

#include "draw/gamma_panel.h"
#include "draw/window/draw_picture.h"
#include "draw/window/draw_window.h"
#include "editor/frame_list_box.h"
#include "editor/frames/frame_document.h"
#include "editor/main_window.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "tests/support/frame_strip_probe.h"
#include "tests/support/scripted_main_window_test.h"

#include <QAction>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr TColor kPen = rgbColor(0, 0, 200);

Bitmap coded(int w, int h, int salt)
{
    Bitmap b(w, h, pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rgbColor(std::uint8_t(x * 5 + salt), std::uint8_t(y * 9 + 20), std::uint8_t(salt)));
    return b;
}

void mouse(QWidget* widget, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class DrawHandOffTest : public ScriptedMainWindowTest {
protected:
    void SetUp() override
    {
        ScriptedMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        draw_ = std::make_unique<TDrawF>();
        window_->setDrawWindow(draw_.get());
        window_->Append(coded(30, 20, 10));
        window_->Append(coded(30, 20, 120));
        draw_->gamma->setFirstColor(kPen);
    }
    // The window points at draw_; it goes first.
    void TearDown() override { window_.reset(); }

    // In the Draw window: a line from (2, 3) to (12, 3), then "Update Frame".
    int paintLineAndUpdate(QDialog* dialog)
    {
        ++shown_;
        EXPECT_EQ(dialog, draw_.get());
        draw_->chooseTool(TDrawTool::line);
        mouse(draw_->pic, QEvent::MouseButtonPress, {2, 3});
        mouse(draw_->pic, QEvent::MouseMove, {12, 3});
        mouse(draw_->pic, QEvent::MouseButtonRelease, {12, 3});
        draw_->btnOK->click();
        return draw_->result();
    }

    static Bitmap withLine(Bitmap picture)
    {
        Canvas& c = picture.canvas();
        c.pen.color = kPen;
        c.moveTo(2, 3);
        c.lineTo(12, 3);
        return picture;
    }

    std::unique_ptr<TDrawF> draw_;
    int shown_ = 0;
};

TEST_F(DrawHandOffTest, DoubleClickOnAFrameEditsItAndUpdateFrameBringsThePixelsBack)
{
    const Bitmap first = window_->frames().picture(0);
    const Bitmap second = window_->frames().picture(1);
    window_->List->setCurrentRow(0);
    modal_ = [&](QDialog* dialog) {
        // The double-clicked frame became the current one and the Draw window shows it.
        EXPECT_EQ(window_->List->currentRow(), 1);
        EXPECT_TRUE(draw_->picture().samePixels(second));
        return paintLineAndUpdate(dialog);
    };
    emit window_->ScrollBoxSource->frameDoubleClicked(1);
    ASSERT_EQ(shown_, 1);
    EXPECT_TRUE(window_->frames().picture(1).samePixels(withLine(second)));
    EXPECT_TRUE(window_->frames().picture(0).samePixels(first));
    // Update Frame is one step of the history.
    window_->Undo1->trigger();
    EXPECT_TRUE(window_->frames().picture(1).samePixels(second));
    window_->Redo1->trigger();
    EXPECT_TRUE(window_->frames().picture(1).samePixels(withLine(second)));
}

TEST_F(DrawHandOffTest, CancelLeavesTheFrameUnchanged)
{
    const Bitmap before = window_->frames().picture(0);
    modal_ = [&](QDialog*) {
        draw_->ToolButton11Click(); // Erase Frame: the whole picture painted over
        return int(QDialog::Rejected);
    };
    emit window_->ScrollBoxSource->frameDoubleClicked(0);
    EXPECT_TRUE(window_->frames().picture(0).samePixels(before));
}

TEST_F(DrawHandOffTest, EditItsButtonAndListWorkOnTheCurrentFrameAndWithoutOneDoNothing)
{
    ASSERT_TRUE(window_->Edit1->isEnabled());
    ASSERT_TRUE(window_->btnedit->isEnabled());
    EXPECT_EQ(window_->Edit1->shortcut(), QKeySequence(Qt::Key_F4));
    modal_ = [&](QDialog* dialog) { return paintLineAndUpdate(dialog); };

    window_->List->setCurrentRow(-1);
    window_->Edit1->trigger();
    window_->ListDblClick();
    EXPECT_EQ(shown_, 0);

    const Bitmap first = window_->frames().picture(0);
    window_->List->setCurrentRow(0);
    window_->btnedit->click();
    ASSERT_EQ(shown_, 1);
    EXPECT_TRUE(window_->frames().picture(0).samePixels(withLine(first)));

    const Bitmap second = window_->frames().picture(1);
    window_->List->setCurrentRow(1);
    emit window_->List->doubleClicked(window_->List->model()->index(1, 0));
    ASSERT_EQ(shown_, 2);
    EXPECT_TRUE(window_->frames().picture(1).samePixels(withLine(second)));
}

TEST_F(DrawHandOffTest, AZoomedPictureComesBackAtTheFrameSize)
{
    modal_ = [&](QDialog*) {
        draw_->zoom4Click();
        EXPECT_EQ(draw_->picture().width(), 120);
        return int(QDialog::Accepted);
    };
    window_->List->setCurrentRow(0);
    window_->Edit1->trigger();
    const Bitmap frame = window_->frames().picture(0);
    EXPECT_EQ(frame.width(), 30);
    EXPECT_EQ(frame.height(), 20);
    EXPECT_EQ(window_->FrameWidth, 30);
}

TEST_F(DrawHandOffTest, ActorWizardsMoveTheDrawWindowsActor)
{
    Bitmap actor(3, 3, pf24bit);
    actor.fill(clLime);
    actor.setPixel(0, 2, clWhite); // its transparent colour
    draw_->actorStage().setPicture(0, actor);
    window_->WizardFrameCount = 10;
    window_->MarkPosition = Point{0, 0};
    window_->List->setCurrentRow(0);
    QAction* right = window_->wizardItem(94);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(right->isEnabled());
    right->trigger();
    ASSERT_EQ(window_->wizlist.size(), 10u);
    // Right on a 30 pixel wide frame: the actor's left edge at round(k × 3).
    EXPECT_EQ(window_->wizlist[0].pixel(3, 1), clLime);
    EXPECT_NE(window_->wizlist[0].pixel(2, 1), clLime);
    EXPECT_EQ(window_->wizlist[4].pixel(15, 1), clLime);

    // Without a Draw window the actor wizards show the frame alone.
    window_->setDrawWindow(nullptr);
    window_->RunWizard(94);
    ASSERT_EQ(window_->wizlist.size(), 10u);
    EXPECT_TRUE(window_->wizlist[0].samePixels(window_->frames().picture(0)));
}

} // namespace

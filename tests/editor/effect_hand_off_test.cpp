// "&Effects..." and "Backgrounds..." on a frame: the Painter Effects and QuickBack windows shown
// modally on that frame, the frame taking their picture on "Use" and staying as it was on
// Cancel, "Add" and the step runs appending frames, and frames without pixels refused.

#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frames/frame_document.h"
#include "editor/main_window.h"
#include "effects/model/painter_effects.h"
#include "effects/model/quick_back.h"
#include "effects/window/painter_effects_window.h"
#include "effects/window/quick_back_window.h"
#include "platform/bitmap.h"
#include "tests/effects/effect_test_images.h"
#include "tests/support/frame_strip_probe.h"
#include "tests/support/scripted_main_window_test.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The two frames of every test: a ramp of colours and a plain colour, 40 x 20.
Bitmap firstFrame() { return rampBitmap(40, 20); }
Bitmap secondFrame() { return bgrBitmap(40, 20, std::vector<Bgr>(800, Bgr{30, 140, 220})); }

class EffectHandOffTest : public ScriptedMainWindowTest {
protected:
    void SetUp() override
    {
        ScriptedMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        effects_ = std::make_unique<TPainterEffectsF>();
        quickBack_ = std::make_unique<TPainterQBF>(dir_.filePath("PainterQB.txt"));
        window_->setEffectWindows(effects_.get(), quickBack_.get());
        window_->Append(firstFrame());
        window_->Append(secondFrame());
    }

    // The windows point at each other's objects; the main window goes first.
    void TearDown() override { window_.reset(); }

    // A command of framepop opened on frame index's picture.
    void onFrame(int index, QAction* command)
    {
        popupOnStripFrame(*window_, index);
        window_->framepop->hide();
        command->trigger();
    }

    // The user's part in a window: what play does, then the button that closes it.
    std::function<int(QDialog*)> using_(const std::function<void()>& play, QPushButton* close)
    {
        return [=](QDialog* dialog) {
            play();
            close->click();
            return dialog->result();
        };
    }

    std::unique_ptr<TPainterEffectsF> effects_;
    std::unique_ptr<TPainterQBF> quickBack_;
};

TEST_F(EffectHandOffTest, EffectsUseTakesThePictureIntoTheFrameAndCancelLeavesIt)
{
    ASSERT_TRUE(window_->Effect1->isEnabled());
    const Bitmap original = window_->frames().picture(1);
    int shown = 0;
    modal_ = using_(
        [&] {
            ++shown;
            EXPECT_TRUE(effects_->SourceBitmap().samePixels(original)); // the frame the menu opened on
            EXPECT_EQ(effects_->cxbar->maximum(), 40);
            EXPECT_EQ(effects_->cybar->value(), 10);
            effects_->selectEffect(2); // "Brightness"
            effects_->EBar->setValue(50);
        },
        effects_->btncancel);
    onFrame(1, window_->Effect1);
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(window_->frames().picture(1).samePixels(original));

    modal_ = using_([&] { effects_->EBar->setValue(70); }, effects_->SpeedButton1);
    onFrame(1, window_->Effect1);
    EXPECT_TRUE(window_->frames().picture(1).samePixels(applyPainterEffect(original, 2, {70, 1, 20, 10})));
    EXPECT_TRUE(window_->frames().picture(0).samePixels(firstFrame()));
    EXPECT_EQ(window_->frameCount(), 2);
}

TEST_F(EffectHandOffTest, AddAndTheStepRunsAppendFramesAtTheEnd)
{
    window_->WizardFrameCount = 4;
    const Bitmap original = window_->frames().picture(0);
    modal_ = using_(
        [&] {
            effects_->selectEffect(9); // "Mosaic" 2..30 at 15
            effects_->btnappend->click();
            effects_->btnstepdown->click(); // 23, 16, 9, 2
            effects_->selectEffect(0);      // "Contrast" 0..100
            effects_->btnstep->click();     // 25, 50, 75, 100
        },
        effects_->btncancel);
    onFrame(0, window_->Effect1);
    // Cancel leaves the frame as it was; the appended frames stay.
    EXPECT_TRUE(window_->frames().picture(0).samePixels(original));
    ASSERT_EQ(window_->frameCount(), 2 + 1 + 4 + 4);
    const struct {
        int index, amount;
    } appended[] = {{9, 15}, {9, 23}, {9, 16}, {9, 9}, {9, 2}, {0, 25}, {0, 50}, {0, 75}, {0, 100}};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(window_->frames().picture(2 + i).samePixels(
            applyPainterEffect(original, appended[i].index, {appended[i].amount, 1, 20, 10})))
            << i;
    // The last frame appended is the current one, and the list lines follow the frame names.
    EXPECT_EQ(window_->List->currentRow(), 10);
    EXPECT_EQ(window_->frameName(10), "Frame11");
    EXPECT_TRUE(window_->frames().picture(1).samePixels(secondFrame()));
}

TEST_F(EffectHandOffTest, BackgroundsUseRendersABackdropOfTheFramesSize)
{
    ASSERT_TRUE(window_->Backgrounds1->isEnabled());
    const Bitmap original = window_->frames().picture(0);
    modal_ = using_([&] { quickBack_->trkfactor->setValue(64); }, quickBack_->btnCancel);
    onFrame(0, window_->Backgrounds1);
    EXPECT_TRUE(window_->frames().picture(0).samePixels(original));

    modal_ = using_([&] { quickBack_->trkred->setValue(9); }, quickBack_->btnUse);
    window_->List->setCurrentRow(0);
    emit window_->List->customContextMenuRequested(QPoint(1, 1)); // on the list: the current frame
    window_->framepop->hide();
    window_->Backgrounds1->trigger();
    TQuickBackSettings settings;
    settings.offsets = {9, 0, 0};
    settings.factor = 64;
    EXPECT_TRUE(window_->frames().picture(0).samePixels(renderQuickBack(40, 20, settings)));
    EXPECT_TRUE(window_->frames().picture(1).samePixels(secondFrame()));
}

TEST_F(EffectHandOffTest, FramesWithoutPixelsAreRefusedByBothCommands)
{
    window_->Append(Bitmap());
    int shown = 0;
    modal_ = [&](QDialog*) {
        ++shown;
        return int(QDialog::Accepted);
    };
    for (QAction* command : {window_->Backgrounds1, window_->Effect1}) {
        messages_.clear();
        onFrame(2, command);
        EXPECT_EQ(messages_, QStringList({editormsg::EmptyBitmap})) << command->objectName().toStdString();
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(QString(editormsg::EmptyBitmap), " empty bitmap");
}

} // namespace

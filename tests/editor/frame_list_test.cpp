/*
 * Tests the main window's frame list through the scripted window fixture. The fixture answers each
 * prompt from answers_ and records prompts_, warnings_ and messages_, so a test fills answers_
 * before the command that asks. The tests cover adding BMP files, blank frames made through the
 * size prompts, deleting, duplicating, dragging, delays, transparency and inserting work frames.
 * Each checks the list lines, the current and selected frames, the strip layout and the pointer
 * label over the strip. Two free tests at the top check the rectangle arithmetic for fitting
 * pictures and list thumbnails without a window. Layout checks switch the strip to own size first,
 * so frame positions are multiples of the frame width plus a 5-pixel gap.
 */
#include "editor/assembly/frame_source.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/main_window.h"
#include "tests/support/frame_strip_probe.h"
#include "tests/support/scripted_main_window_test.h"
#include "platform/bitmap.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>

namespace {

// Adds helpers to the scripted window fixture that build frames through the window's own commands,
// so the tests run the same paths as menu use.
class FrameListTest : public ScriptedMainWindowTest {
protected:
    // A BMP file of one colour.
    QString writeBmp(const QString& name, int width, int height, TColor color)
    {
        // The picture is 24-bit and one colour, so every pixel read back after loading can be
        // compared with the colour given; the file goes in the fixture's folder dir_ and its full
        // path is returned.
        Bitmap bitmap(width, height, pf24bit);
        bitmap.fill(color);
        const QString path = dir_.filePath(name);
        bitmap.saveToFile(path.toStdString());
        return path;
    }

    // Blank frames of w by h made through the new-frame prompts.
    void addBlankFrames(int count, int width = 30, int height = 20)
    {
        for (int i = 0; i < count; ++i) {
            // Only the first frame of an empty list asks for a size, so answers are queued just
            // then; later frames take the first frame's size with no prompt.
            if (window_->frameCount() == 0)
                answers_ = {QString::number(width), QString::number(height)};
            window_->goNewClick();
        }
    }

    // The list's text lines in order, each as name=delay, which is the form most tests compare
    // against.
    QStringList lines() const
    {
        QStringList result;
        for (int i = 0; i < window_->frameCount(); ++i)
            result << window_->frames().lineText(i);
        return result;
    }

    // The strip shows the frames at their own size, as laid out side by side.
    void showOwnSize() { window_->ScrollBoxSource->setZoom(TFrameStrip::kOwnSize); }

};

TEST(FitRectTest, FitsByThePicturesOrientation)
{
    struct Case {
        Rect frame;
        int w, h;
        Rect expected;
    };
    // Rectangles are left, top, right, bottom; the margin d is taken off both sides, so an odd
    // remainder leaves one extra pixel: in the wide case round(50 / 200 * 100) = 25, d = 12 and
    // the fitted height is 50 - 2 * 12 = 26.
    const Case cases[] = {
        // Taller than wide: full height, d = (100 - round(40 / 80 * 50)) div 2 = 37.
        {{0, 0, 100, 50}, 40, 80, {37, 0, 63, 50}},
        // Wider than tall: full width.
        {{0, 0, 100, 50}, 200, 50, {0, 12, 100, 38}},
        // A negative margin cuts top and bottom: (20 - 67) div 2 = -23, truncated toward zero.
        {{0, 0, 100, 20}, 60, 40, {0, -23, 100, 43}},
        // Square counts as "not wider": full height.
        {{0, 0, 100, 50}, 10, 10, {25, 0, 75, 50}},
        // round(2.5) is 2 (halves to even).
        {{0, 0, 5, 10}, 2, 1, {0, 4, 5, 6}},
        // The rectangle's offset is kept.
        {{10, 20, 110, 70}, 40, 80, {47, 20, 73, 70}},
    };
    for (const Case& c : cases) {
        const Rect r = FitRect(c.frame, c.w, c.h);
        // Comparing arrays makes a failure print all four edges at once.
        EXPECT_EQ((std::array<int, 4>{r.left, r.top, r.right, r.bottom}),
                  (std::array<int, 4>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.w << "x" << c.h;
    }
}

TEST(ListThumbnailTest, ThumbnailSizes)
{
    struct Case {
        int w, h, thumbWidth, thumbHeight;
    };
    // A line is 32 high; pictures not higher than 32 count as twice as wide as tall.
    const Case cases[] = {{16, 16, 60, 28}, {300, 100, 60, 28}, {100, 100, 28, 28}, {60, 100, 15, 28}};
    for (const Case& c : cases) {
        const Rect r = ListThumbnailRect(Rect{0, 64, 180, 96}, c.w, c.h);
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.top, 66);
        EXPECT_EQ(r.width(), c.thumbWidth) << c.w << "x" << c.h;
        EXPECT_EQ(r.height(), c.thumbHeight) << c.w << "x" << c.h;
    }
}

TEST_F(FrameListTest, AddedPicturesTakeTheFirstFramesSizeStretchedIntoFitRect)
{
    window_->AddImageFile(writeBmp("wide.bmp", 100, 50, clRed));
    window_->AddImageFile(writeBmp("tall.bmp", 40, 80, clBlue));
    ASSERT_EQ(window_->frameCount(), 2);
    // The first added picture fixes the frame size; the second, 40x80, is stretched into FitRect
    // of 100x50 rather than setting its own size.
    EXPECT_EQ(window_->FrameWidth, 100);
    EXPECT_EQ(window_->FrameHeight, 50);
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame2=10"}));
    // Adding files makes no frame current and selects nothing.
    EXPECT_EQ(window_->frames().currentIndex(), -1);
    EXPECT_TRUE(window_->frames().selectedIndexes().empty());

    const FrameRecord* second = window_->FrameImage(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "Frame2");
    showOwnSize();
    // At own size the second frame starts at 100 + 5 = 105.
    EXPECT_EQ(QRect(stripFramePos(*window_, 1), window_->ScrollBoxSource->shownFrameSize()), QRect(105, 0, 100, 50));
    const Bitmap pixels = window_->frames().picture(1);
    ASSERT_EQ(pixels.width(), 100);
    ASSERT_EQ(pixels.height(), 50);
    // From the first FitRect case, the 40x80 picture covers columns 37 to 62 of the 100x50 frame
    // on every row, with white on either side.
    for (int y : {0, 25, 49}) {
        EXPECT_EQ(pixels.pixel(36, y), clWhite);
        EXPECT_EQ(pixels.pixel(37, y), clBlue);
        EXPECT_EQ(pixels.pixel(62, y), clBlue);
        EXPECT_EQ(pixels.pixel(63, y), clWhite);
    }
}

TEST_F(FrameListTest, FilesThatCannotBeReadAddNoFrame)
{
    QFile damaged(dir_.filePath("damaged.bmp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("BM this is not a bitmap");
    damaged.close();
    // A file with a BMP signature but no valid body, and a missing file, both make AddImageFile
    // throw.
    EXPECT_ANY_THROW(window_->AddImageFile(damaged.fileName()));
    EXPECT_ANY_THROW(window_->AddImageFile(dir_.filePath("missing.bmp")));
    window_->AddImageFile(dir_.filePath("notes.txt")); // no loader: nothing happens
    EXPECT_EQ(window_->frameCount(), 0);
    // FrameCounter stays 1 and FrameWidth 0, so failed loads use up no frame name and fix no size.
    EXPECT_EQ(window_->FrameCounter, 1);
    EXPECT_EQ(window_->FrameWidth, 0);
}

TEST_F(FrameListTest, DeletingSelectedFramesKeepsNamesAndLaysOutTheRest)
{
    addBlankFrames(5, 30, 20);
    ASSERT_EQ(lines(), (QStringList{"Frame1=10", "Frame2=10", "Frame3=10", "Frame4=10", "Frame5=10"}));
    // Clears the selection left by the new frames, so only frames 1 and 3 are selected when Delete
    // runs.
    window_->DeselectAll();
    window_->frames().setSelected(1, true);
    window_->frames().setSelected(3, true);
    window_->Delete1Click();
    // The frames left keep their names, so the numbering keeps its gaps.
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame3=10", "Frame5=10"}));
    showOwnSize();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stripFramePos(*window_, i), QPoint(i * 35, 0)) << i;
    EXPECT_EQ(window_->ScrollBoxSource->model()->rowCount(), 3);
    window_->frames().setCurrentIndex(2);
    window_->goNewClick();
    // A delete does not rewind FrameCounter, so the next new frame is Frame6 even with three
    // frames left; it goes after current index 2, at 3.
    EXPECT_EQ(window_->frameName(3), "Frame6");
}

// The frame a command works on follows the current frame: after New Frame (and Delete) the
// current frame is the selected one, so Delete takes the frame the pointer shows.
TEST_F(FrameListTest, DeleteAfterNewFrameDeletesTheNewCurrentFrame)
{
    addBlankFrames(2);
    window_->IFrameMouseDown(0); // Frame1 current and selected
    window_->goNewClick();                            // Frame3 after it, current
    ASSERT_EQ(lines(), (QStringList{"Frame1=10", "Frame3=10", "Frame2=10"}));
    EXPECT_EQ(window_->frames().currentIndex(), 1);
    window_->Delete1Click();
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame2=10"}));
    // The frame now current is the next Delete's.
    ASSERT_GE(window_->frames().currentIndex(), 0);
    // Read before deleting, to show that the frame removed is the one that was current.
    const QString current = window_->frames().lineText(window_->frames().currentIndex());
    window_->Delete1Click();
    EXPECT_EQ(lines().size(), 1);
    EXPECT_FALSE(lines().contains(current));
    // Appended frames likewise.
    window_->Append(window_->frames().picture(0));
    window_->Delete1Click();
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(FrameListTest, NewBlankFramesAskForTheSizeOnlyForAnEmptyList)
{
    answers_ = {"30", "20"};
    window_->goNewClick();
    // Each prompt is recorded as title|label|initial text; an empty list starts from 120 by 60.
    EXPECT_EQ(prompts_, (QStringList{"Zoetra Frames|Enter Width|120", "Zoetra Frames|Enter Height|60"}));
    ASSERT_EQ(window_->frameCount(), 1);
    const Bitmap& blank = window_->frames().picture(0);
    EXPECT_EQ(blank.width(), 30);
    EXPECT_EQ(blank.height(), 20);
    // The bottom-right pixel is white, as for a blank frame.
    EXPECT_EQ(blank.pixel(29, 19), clWhite);
    EXPECT_EQ(window_->frames().currentIndex(), 0);

    prompts_.clear();
    window_->goNewClick();
    EXPECT_TRUE(prompts_.isEmpty());
    EXPECT_EQ(window_->frames().currentIndex(), 1); // inserted after the current frame, made current

    window_->ClearFrames();
    EXPECT_EQ(window_->frameCount(), 0);
    // With no frames left the pointer label is back at its rest position 40,80.
    EXPECT_EQ(window_->FramePointer->pos(), QPoint(40, 80));
    EXPECT_EQ(window_->FrameWidth, 30); // the size survives until the next first frame
    answers_.clear();                   // cancelled boxes: their initial text
    window_->goNewClick();
    // The prompts now offer the surviving 30 by 20.
    EXPECT_EQ(prompts_, (QStringList{"Zoetra Frames|Enter Width|30", "Zoetra Frames|Enter Height|20"}));
    // Frame1 again: unlike Delete, ClearFrames restarts the name counter.
    EXPECT_EQ(lines(), (QStringList{"Frame1=10"}));
}

TEST_F(FrameListTest, RefusedFrameSizesEndTheCommand)
{
    struct Case {
        QString width, height;
        int frameWidth;
    };
    // A width already accepted stays.
    const Case cases[] = {{"abc", "20", 0}, {"50", "abc", 50}, {"0", "20", 0}, {"50", "-3", 50},
                          {"70000", "20", 0}, {"65535", "65535", 65535}};
    for (const Case& c : cases) {
        // Reset each round, so the expected width reflects only what that case accepted.
        window_->FrameWidth = 0;
        answers_ = {c.width, c.height};
        window_->goNewClick();
        EXPECT_EQ(window_->frameCount(), 0) << c.width.toStdString() << " " << c.height.toStdString();
        EXPECT_EQ(window_->FrameWidth, c.frameWidth) << c.width.toStdString();
    }
    // Refused sizes show no message box.
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FrameListTest, DelayPrompts)
{
    addBlankFrames(1);
    // Delay1Click works on the current frame, so one is set.
    window_->frames().setCurrentIndex(0);
    prompts_.clear();
    struct Case {
        QString answer;
        QString line;
        int delay;
    };
    const Case cases[] = {
        {"050", "Frame1=050", 50}, // stored as typed, read as a number
        {"300", "Frame1=050", 50}, // outside 10..255: refused, unchanged
        {"9", "Frame1=050", 50},
        {"255", "Frame1=255", 255},
        {"soon", "Frame1=255", 255}, // no whole number: refused
        {"abc", "Frame1=255", 255},
        {"12.5", "Frame1=255", 255},
        {"-20", "Frame1=255", 255},
        {"+20", "Frame1=255", 255},
        {"", "Frame1=255", 255},
        {" 60 ", "Frame1=60", 60}, // blanks around the number are dropped
        {"60", "Frame1=60", 60},   // the initial text: nothing to say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        warnings_.clear();
        answers_ = {c.answer};
        window_->Delay1Click();
        EXPECT_EQ(window_->frames().lineText(0), c.line);
        EXPECT_EQ(window_->GetFrameDelay(0), c.delay);
        EXPECT_EQ(window_->FramePointer->text(), c.line);
        // An answer counts as accepted when its trimmed text equals the delay part of the expected
        // line; mid(7) skips the seven characters of Frame1=, so " 60 " matches 60.
        const bool accepted = c.answer.trimmed() == c.line.mid(7);
        EXPECT_EQ(warnings_, accepted ? QStringList{} : QStringList{"The delay must be a whole number from 10 to 255."});
    }
    // The first prompt offers the frame's delay before any change, 10.
    EXPECT_EQ(prompts_.front().toStdString(), "Zoetra Frame Delays|Enter Delay (10..255)|10");

    // The default delay is brought into 10..255, and an answer it changed is told.
    const struct {
        QString answer;
        int delay;
        QString said;
    } defaults[] = {
        {"5", 10, "The delay must be a whole number from 10 to 255; the default delay is now 10."},
        {"300", 255, "The delay must be a whole number from 10 to 255; the default delay is now 255."},
        {"abc", 10, "The delay must be a whole number from 10 to 255; the default delay is now 10."},
        {"42", 42, ""},
    };
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.answer.toStdString());
        warnings_.clear();
        answers_ = {d.answer};
        // FrameDelay1Click sets DefaultDelay; a non-number becomes 10, the bottom of the range.
        window_->FrameDelay1Click();
        EXPECT_EQ(window_->DefaultDelay, d.delay);
        EXPECT_EQ(warnings_, d.said.isEmpty() ? QStringList{} : QStringList{d.said});
    }
    // The last prompt offers the default in force before it, the 10 left by the abc case.
    EXPECT_EQ(prompts_.back().toStdString(), "Zoetra Transitions|Enter Default Frame Delay (10..255):|10");
    warnings_.clear();
    window_->FrameDelay1Click(); // cancelled: nothing to say
    EXPECT_TRUE(warnings_.isEmpty());
    EXPECT_EQ(window_->frames().lineText(0), "Frame1=60"); // existing frames keep theirs
    window_->goNewClick();
    // A new frame takes the default delay, 42, as its line text.
    EXPECT_EQ(window_->frames().lineText(1), "Frame2=42");
}

TEST_F(FrameListTest, DuplicateCopiesPixelsDelayAndTransparencyAndKeepsTheCurrentFrame)
{
    window_->AddImageFile(writeBmp("a.bmp", 20, 10, clRed));
    window_->AddImageFile(writeBmp("b.bmp", 20, 10, clBlue));
    window_->frames().setCurrentIndex(0);
    answers_ = {"77"};
    window_->Delay1Click();
    // Only frame 0 is marked transparent, so frame 2's clear flag shows the copy did not spread
    // it.
    window_->frames().setTransparent({0}, true, "Transparent");
    window_->DuplicateFrame();
    // A copy keeps the frame's delay and transparency, not the defaults.
    EXPECT_EQ(lines(), (QStringList{"Frame1=77", "Frame3=77", "Frame2=10"}));
    // The current frame stays 0; the copy goes right after it and takes the next name, Frame3.
    EXPECT_EQ(window_->frames().currentIndex(), 0);
    EXPECT_EQ(window_->frames().picture(1).pixel(5, 5), clRed);
    EXPECT_TRUE(window_->frames().transparent(1));
    EXPECT_FALSE(window_->frames().transparent(2));
    showOwnSize();
    // Frame2, 20 wide, is pushed to third place: 2 * (20 + 5) = 50.
    EXPECT_EQ(stripFramePos(*window_, 2), QPoint(50, 0));
}

TEST_F(FrameListTest, ClickingAFramePictureMakesItTheOnlySelectedCurrentFrame)
{
    addBlankFrames(3, 60, 20);
    window_->frames().setSelected(0, true);
    window_->frames().setSelected(2, true);
    // The click needs a shown, exposed window so the strip has real geometry.
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    showOwnSize();
    clickStripFrame(*window_, 1);
    EXPECT_EQ(window_->frames().currentIndex(), 1);
    EXPECT_EQ(window_->frames().selectedIndexes(), std::vector<int>{1});
    EXPECT_EQ(window_->FramePointer->text(), "Frame2=10");
    // The pointer is centred over frame 1: its left edge 60 + 5 = 65, plus half of 60, less half
    // the label's width.
    EXPECT_EQ(window_->FramePointer->x(), 65 + 30 - window_->FramePointer->width() / 2);
    EXPECT_EQ(window_->FramePointer->y(), 80);
}

TEST_F(FrameListTest, DroppingMovesTheCurrentLineAndLaysOutTheStrip)
{
    addBlankFrames(4);
    window_->frames().setCurrentIndex(0);
    window_->ListDragDrop(2);
    EXPECT_EQ(lines(), (QStringList{"Frame2=10", "Frame3=10", "Frame1=10", "Frame4=10"}));
    showOwnSize();
    // At own size Frame1 is now at 2 * 35 = 70.
    EXPECT_EQ(stripFramePos(*window_, window_->frames().indexOfName("Frame1")), QPoint(70, 0));
    EXPECT_EQ(stripFramePos(*window_, window_->frames().indexOfName("Frame2")), QPoint(0, 0));
    window_->ListDragDrop(9); // no line there
    EXPECT_EQ(lines(), (QStringList{"Frame2=10", "Frame3=10", "Frame1=10", "Frame4=10"}));
}

// The pointer stands over the current frame with its line's text; without a current frame it
// shows nothing at 40,80.
void expectPointerOnCurrentFrame(const TZoetraF& window, const char* after)
{
    // Tags each failure with the step that led here, since the helper is called after several
    // commands.
    SCOPED_TRACE(after);
    const int current = window.frames().currentIndex();
    if (current < 0) {
        EXPECT_EQ(window.FramePointer->text(), "");
        EXPECT_EQ(window.FramePointer->pos(), QPoint(40, 80));
        return;
    }
    EXPECT_EQ(window.FramePointer->text(), window.frames().lineText(current));
    const QRect shown = window.ScrollBoxSource->frameRect(current);
    // Centred on the shown rectangle of the current frame, which holds at any zoom.
    EXPECT_EQ(window.FramePointer->x(), shown.left() + shown.width() / 2 - window.FramePointer->width() / 2);
    if (window.ScrollBoxSource->zoom() == TFrameStrip::kOwnSize) {
        // Only at own size is the position a plain multiple of frame width plus the 5-pixel gap.
        EXPECT_EQ(stripFramePos(window, current).x(), current * (window.FrameWidth + 5));
    }
    EXPECT_EQ(window.FramePointer->y(), 80);
}

TEST_F(FrameListTest, ThePointerFollowsTheCurrentFrame)
{
    addBlankFrames(4);
    // Each new frame becomes current, so after four it is the last.
    ASSERT_EQ(window_->frames().currentIndex(), 3);
    EXPECT_EQ(window_->FramePointer->text(), "Frame4=10");
    expectPointerOnCurrentFrame(*window_, "new frames");

    window_->frames().setCurrentIndex(0);
    window_->ListDragDrop(2);
    ASSERT_EQ(window_->frameName(2), "Frame1");
    EXPECT_EQ(window_->FramePointer->text(), "Frame1=10");
    expectPointerOnCurrentFrame(*window_, "a drag");

    window_->DuplicateFrame();
    expectPointerOnCurrentFrame(*window_, "a duplicate");

    // Deleting the current frame and the one before it.
    window_->DeselectAll();
    window_->frames().setSelected(1, true);
    window_->frames().setSelected(2, true);
    window_->Delete1Click();
    ASSERT_EQ(window_->frameCount(), 3);
    // Frame1 was one of the deleted frames, so the pointer must now show another line.
    EXPECT_NE(window_->FramePointer->text(), "Frame1=10");
    expectPointerOnCurrentFrame(*window_, "a delete");

    window_->New2->trigger(); // confirmed
    ASSERT_EQ(window_->frameCount(), 0);
    expectPointerOnCurrentFrame(*window_, "New");
}

TEST_F(FrameListTest, TransparencyFlagsFollowTheDefaultAndThePopup)
{
    addBlankFrames(1);
    window_->DefTrans->trigger(); // checks itself
    EXPECT_TRUE(window_->DefTrans->isChecked());
    EXPECT_FALSE(window_->frames().transparent(0)); // existing frames keep theirs
    window_->goNewClick();
    EXPECT_TRUE(window_->frames().transparent(1));
    // The flag is set both on the frame and on its picture.
    EXPECT_TRUE(window_->frames().picture(1).transparent());

    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // Opening the popup over frame 1 sets Transparent1's check from that frame's flag; the popup
    // is hidden before the action is triggered directly.
    popupOnStripFrame(*window_, 1);
    EXPECT_TRUE(window_->Transparent1->isChecked());
    window_->framepop->hide();
    // Triggering flips the flag of the frame the popup was opened on.
    window_->Transparent1->trigger();
    EXPECT_FALSE(window_->frames().transparent(1));

    popupOnStripFrame(*window_, 0);
    EXPECT_FALSE(window_->Transparent1->isChecked());
    window_->framepop->hide();
    window_->Transparent1->trigger();
    EXPECT_TRUE(window_->frames().transparent(0));
    // Frame 1 is unchanged: the action follows the frame of the last popup.
    EXPECT_FALSE(window_->frames().transparent(1));
}

TEST_F(FrameListTest, InsertedWorkFramesRunInOrderAfterTheCurrentOneSelected)
{
    addBlankFrames(2, 10, 10);
    window_->frames().setCurrentIndex(0);
    window_->DeselectAll();
    for (TColor color : {clRed, clBlue}) {
        // Cleared and filled before each insert, so the two new frames differ in colour.
        window_->ClearWorkBitmap();
        window_->WorkBitmap->fill(color);
        window_->InsertWorkFrame();
    }
    // Each insert goes after the current frame and becomes current, so the two run Frame3, Frame4
    // in order after Frame1.
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame3=10", "Frame4=10", "Frame2=10"}));
    EXPECT_EQ(window_->frames().currentIndex(), 2);
    // With DeselectAll before, the only selected frames are the two inserted.
    EXPECT_EQ(window_->frames().selectedIndexes().size(), 2u);
    EXPECT_EQ(window_->frames().picture(1).pixel(0, 0), clRed);
    EXPECT_EQ(window_->frames().picture(2).pixel(9, 9), clBlue);
    showOwnSize();
    // Frame2, now at index 3: 3 * (10 + 5) = 45.
    EXPECT_EQ(stripFramePos(*window_, 3), QPoint(45, 0));

    // Copies frame 1 back into the work bitmap at frame size.
    window_->GetWorkBitmap(1);
    EXPECT_EQ(window_->WorkBitmap->width(), 10);
    EXPECT_EQ(window_->WorkBitmap->pixel(4, 4), clRed);
}

TEST_F(FrameListTest, ListLinesDrawThumbnailAndText)
{
    window_->AddImageFile(writeBmp("red.bmp", 300, 100, clRed));
    // Gives the delegate room for both the thumbnail and the text.
    window_->List->resize(180, 100);
    QImage image(180, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(window_->List);
        option.rect = QRect(0, 0, 180, 32);
        // Unselected, so the background stays light and dark pixels right of the thumbnail can
        // only be text.
        option.state &= ~QStyle::State_Selected;
        window_->List->itemDelegate()->paint(&painter, option, window_->List->model()->index(0, 0));
    }
    // A 300x100 picture gives a 60x28 thumbnail from 2,2, covering 2..61 by 2..29; 62,16 lies just
    // right of it and 30,30 just below.
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(61, 29), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(62, 16), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(30, 30), qRgb(255, 0, 0));
    bool textDrawn = false; // the text starts at x = 68
    // Any pixel darker than mid-grey counts as text.
    for (int y = 0; y < 32 && !textDrawn; ++y)
        for (int x = 68; x < 180 && !textDrawn; ++x)
            textDrawn = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(textDrawn);
}

} // namespace

// Undo and redo in the main window: every family of commands that changes the frames is taken
// back and done again exactly (pixels, delays, transparency, names, order and the frame size);
// the history is bounded by memory; "changed since saved" follows the history. Range operations
// on several selected frames at once: delay, transparency, delete (with the Delete key's
// question), duplicate and move.

#include "editor/controls/tab_bar.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/frames/frame_thumbnails.h"
#include "editor/main_window.h"
#include "platform/bitmap.h"
#include "tests/support/frame_strip_probe.h"
#include "tests/support/scripted_main_window_test.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

Bitmap gradient(int w, int h, int shift)
{
    Bitmap b(w, h, pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rgbColor(std::uint8_t(x * 7 + shift), std::uint8_t(y * 13), std::uint8_t(x * y + shift)));
    return b;
}

// Everything undo must give back, compared exactly.
struct FramesSeen {
    QStringList lines;
    std::vector<bool> transparent;
    std::vector<Bitmap> pictures;
    int width = 0;
    int height = 0;

    static FramesSeen of(const TZoetraF& window)
    {
        FramesSeen seen;
        for (int i = 0; i < window.frameCount(); ++i) {
            seen.lines << window.frames().lineText(i);
            seen.transparent.push_back(window.frames().transparent(i));
            seen.pictures.push_back(window.frames().picture(i));
        }
        seen.width = window.FrameWidth;
        seen.height = window.FrameHeight;
        return seen;
    }
    bool operator==(const FramesSeen& other) const
    {
        if (lines != other.lines || transparent != other.transparent || width != other.width ||
            height != other.height || pictures.size() != other.pictures.size())
            return false;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (!pictures[i].samePixels(other.pictures[i]))
                return false;
        return true;
    }
};

std::ostream& operator<<(std::ostream& out, const FramesSeen& seen)
{
    return out << seen.lines.join(" ").toStdString() << " (" << seen.width << "x" << seen.height << ")";
}

class FrameUndoTest : public ScriptedMainWindowTest {
protected:
    // Three frames of 24 x 12 with different pictures and delays, the first one current.
    void makeFrames()
    {
        window_->Append(gradient(24, 12, 0));
        window_->Append(gradient(24, 12, 60));
        window_->Append(gradient(24, 12, 120));
        // Frame 1 gets the delay text "050" and frame 2 the transparency flag. The three frames
        // then differ in pixels, delay and flag, so a command that loses any of these shows up in
        // the snapshot comparison.
        window_->frames().setDelayText({1}, "050", "Delay");
        window_->frames().setTransparent({2}, true, "Transparent");
        // Frame 0 is made current before each case, so commands that act on the current frame
        // start from the same place every time.
        window_->frames().setCurrentIndex(0, true);
    }

    // Runs command; the frames must change, undo must give back exactly what was before, and
    // redo exactly what the command made.
    void expectUndoAndRedoRestore(const char* what, const std::function<void()>& command)
    {
        // One loop drives every case through this helper, so each failure below is labelled with
        // the command family.
        SCOPED_TRACE(what);
        const FramesSeen before = FramesSeen::of(*window_);
        command();
        const FramesSeen after = FramesSeen::of(*window_);
        // ASSERT stops here when the command changed nothing. Otherwise the undo checks would pass
        // trivially by comparing two equal snapshots.
        ASSERT_FALSE(after == before) << "the command changed nothing";
        EXPECT_TRUE(window_->Undo1->isEnabled());
        window_->Undo1->trigger();
        EXPECT_EQ(FramesSeen::of(*window_), before);
        EXPECT_TRUE(window_->Redo1->isEnabled());
        window_->Redo1->trigger();
        EXPECT_EQ(FramesSeen::of(*window_), after);
        // A second undo after the redo checks that redo left a working undo step behind, not just
        // the right pictures.
        window_->Undo1->trigger();
        EXPECT_EQ(FramesSeen::of(*window_), before);
    }
};

TEST_F(FrameUndoTest, UndoAndRedoRestoreTheExactFramesOfEveryCommandFamily)
{
    // The file is written to disk first so that the add case has a real file to load. Its 30 x 30
    // size differs from the frames' 24 x 12.
    const QString picture = dir_.filePath("added.bmp");
    gradient(30, 30, 9).saveToFile(picture.toStdString());
    // This is only a path here. The file is written inside the loop, just before the "open an
    // animation" case runs.
    const QString animation = dir_.filePath("opened.gif");

    struct Case {
        const char* family;
        std::function<void()> command;
    };
    // Each lambda captures by reference, so answers_, window_ and the paths are read when the case
    // runs, after the loop has rebuilt the frames.
    const Case cases[] = {
        {"add a picture file", [&] { window_->AddImageFile(picture); }},
        {"new blank frame", [&] { window_->goNewClick(); }},
        {"duplicate", [&] { window_->DuplicateFrame(); }},
        {"delete", [&] { window_->frames().setSelected(1, true); window_->Delete1Click(); }},
        {"move by drag", [&] { window_->ListDragDrop(2); }},
        {"blur", [&] { window_->Blur2Click(); }},
        {"trace", [&] { window_->Trace2Click(); }},
        {"flip", [&] { window_->FlipLeftRight1Click(); }},
        {"rotate", [&] { window_->Rotate1Click(); }},
        {"scroll", [&] { window_->Left1Click(); }},
        {"overlay", [&] { window_->N50Opaque1Click(); }},
        {"delay", [&] { answers_ = {"77"}; window_->Delay1Click(); }},
        {"transparency", [&] { popupOnStripFrame(*window_, 0); window_->framepop->hide(); window_->Transparent1->trigger(); }},
        {"hand-off from a tool window",
         [&] { window_->takeFramePicture(window_->frames().frame(1).id, gradient(24, 12, 200), "Draw"); }},
        {"wizard insertion", [&] {
             // The helper triggers Undo once and expects the state from before all three calls. So
             // setting the count, running the wizard from frame 0 and inserting its frames must
             // come back as a single step.
             window_->WizardFrameCount = 4;
             window_->RunWizard(0);
             window_->InsertWizardFrames();
         }},
        {"open an animation", [&] { window_->OpenGIF(animation); }},
        {"new animation", [&] { window_->New2Click(); }},
        {"append from the effects window", [&] { window_->Append(gradient(10, 10, 3)); }},
        {"resize the animation", [&] { answers_ = {"12x30"}; window_->ResizeAnimation1Click(); }},
        {"crop the animation", [&] { answers_ = {"2,3,10x5"}; window_->CropAnimation1Click(); }},
        {"reverse the animation", [&] { window_->ReverseAnimation1Click(); }},
        {"change the speed", [&] { answers_ = {"0.5"}; window_->SpeedAnimation1Click(); }},
        {"remove duplicate frames", [&] { window_->RemoveDuplicates1Click(); }},
    };
    // Every case starts from the same three frames, cleared and rebuilt, so no case sees frames
    // left by an earlier one.
    for (const Case& c : cases) {
        window_->ClearFrames();
        makeFrames();
        // Opening needs an existing file that differs from what is shown. The three frames are
        // saved to the animation path, then replaced by a single 10 x 20 frame, so opening must
        // bring back something different.
        if (std::string(c.family) == "open an animation") {
            window_->Create1Click();
            window_->SavePreview(animation);
            window_->ClearFrames();
            window_->Append(gradient(10, 20, 5));
        }
        // Removing duplicates needs neighbours that are equal. Copies land after the last selected
        // frame, so A B C becomes A B A B C and then A A B A B C, giving at least one run to
        // merge.
        if (std::string(c.family) == "remove duplicate frames") {
            window_->frames().duplicateFrames({0, 1}, "Duplicate");
            window_->frames().duplicateFrames({0}, "Duplicate");
        }
        expectUndoAndRedoRestore(c.family, c.command);
    }
    // No case may have shown a message. The joined text names any that did.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(FrameUndoTest, WholeAnimationCommandsChangeEveryFrame)
{
    makeFrames(); // 24 x 12, delays 10, 050, 10
    // The "12 x 6" answer, with spaces around the x, is accepted just like "12x30" above, and it
    // halves both sides of 24 x 12.
    answers_ = {"12 x 6"};
    window_->ResizeAnimation1Click();
    EXPECT_EQ(window_->FrameWidth, 12);
    EXPECT_EQ(window_->frames().picture(2).width(), 12);
    EXPECT_EQ(window_->frames().picture(2).height(), 6);
    answers_ = {"4,2,100x100"}; // clipped to the frames
    window_->CropAnimation1Click();
    // The 100 x 100 crop from (4,2) is clipped to the 12 x 6 frames, which leaves 12 - 4 = 8 by 6
    // - 2 = 4.
    EXPECT_EQ(window_->FrameWidth, 8);
    EXPECT_EQ(window_->FrameHeight, 4);
    // A speed factor of 2 doubles every delay: frame 2's 050 becomes 100, and the 10s become 20,
    // as the reversed first line shows.
    answers_ = {"2"};
    window_->SpeedAnimation1Click();
    EXPECT_EQ(window_->frames().lineText(1), "Frame2=100");
    // After reversing, the third frame comes first and keeps its name Frame3. Names follow the
    // frames and are not renumbered by position.
    window_->ReverseAnimation1Click();
    EXPECT_EQ(window_->frames().lineText(0), "Frame3=20");
    // Non-numeric text and a zero width are both refused. Together with the -1 speed below, that
    // makes three warnings, and the width stays 8.
    for (const char* refused : {"abc", "0x5"}) {
        answers_ = {refused};
        window_->ResizeAnimation1Click();
    }
    answers_ = {"-1"};
    window_->SpeedAnimation1Click();
    EXPECT_EQ(warnings_.size(), 3);
    EXPECT_EQ(window_->FrameWidth, 8);
}

TEST_F(FrameUndoTest, DuplicateNeighboursBecomeOneFrameWithTheDelaysAdded)
{
    makeFrames();                                     // A=10, B=050, C=10 transparent
    window_->frames().duplicateFrames({1}, "Dup");    // A B B2 C
    window_->frames().duplicateFrames({1, 2}, "Dup"); // A B B2 B3 B4 C
    // A different delay inside the run does not break it. Delays are summed when the run is
    // merged.
    window_->frames().setDelayText({2}, "200", "Delay");
    // A copy with another transparency flag breaks a run.
    window_->frames().duplicateFrames({5}, "Dup"); // ... C C2
    window_->frames().setTransparent({6}, false, "Flag");
    // Expected result: A, one frame for the four-frame B run, C (transparent), and C2 (not
    // transparent), which makes four frames.
    window_->RemoveDuplicates1Click();
    EXPECT_EQ(window_->frameCount(), 4);
    EXPECT_EQ(window_->frames().lineText(1), "Frame2=350"); // 50 + 200 + 50 + 50
    // C keeps its own name. The merged run keeps the name of its first frame, Frame2.
    EXPECT_EQ(window_->frames().lineText(2), "Frame3=10");
    EXPECT_TRUE(window_->frames().transparent(2));
    EXPECT_FALSE(window_->frames().transparent(3));
}

TEST_F(FrameUndoTest, UndoOfTheFirstFrameGivesBackAnEmptyListAndItsSize)
{
    answers_ = {"30", "20"};
    window_->goNewClick();
    ASSERT_EQ(window_->frameCount(), 1);
    // Undoing the only frame empties the list and leaves nothing more to undo.
    window_->Undo1->trigger();
    EXPECT_EQ(window_->frameCount(), 0);
    EXPECT_FALSE(window_->Undo1->isEnabled());
    // Redo gives back the same frame, with its name Frame1 and its delay of 10.
    window_->Redo1->trigger();
    EXPECT_EQ(window_->frames().lineText(0), "Frame1=10");
    // Undone names are not given again while their frames may come back.
    window_->Undo1->trigger();
    window_->Redo1->trigger();
    // After the last redo Frame1 exists again, so the next new frame gets Frame2.
    window_->goNewClick();
    EXPECT_EQ(window_->frames().lineText(1), "Frame2=10");
}

TEST_F(FrameUndoTest, UndoKeysAndCaptionsNameTheStep)
{
    makeFrames();
    window_->Blur2Click();
    // The caption names the last step and keeps the & accelerator on the U.
    EXPECT_EQ(window_->Undo1->text(), "&Undo Blur");
    EXPECT_EQ(window_->Undo1->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Redo has two shortcuts, in this order: Ctrl+Shift+Z, then Ctrl+Y.
    EXPECT_EQ(window_->Redo1->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    window_->Undo1->trigger();
    EXPECT_EQ(window_->Redo1->text(), "&Redo Blur");
}

TEST_F(FrameUndoTest, UndoHistoryIsBoundedByMemoryOldestFirst)
{
    makeFrames();
    FrameDocument& document = window_->frames();
    // Each blur keeps its old picture only in the history.
    document.setHistoryBudget(1);
    for (int i = 0; i < 5; ++i)
        window_->Blur2Click();
    EXPECT_EQ(document.historySteps(), 1); // the newest stays, whatever it costs
    // 64 << 20 is 67108864 bytes, enough to hold the five traces. The snapshot taken after this
    // point already includes the surviving blur.
    document.setHistoryBudget(std::int64_t(64) << 20);
    const FramesSeen start = FramesSeen::of(*window_);
    for (int i = 0; i < 5; ++i)
        window_->Trace2Click();
    // The 6 steps are the 1 blur that was kept plus the 5 traces.
    EXPECT_EQ(document.historySteps(), 6);
    // Despite its name, this total covers the one kept blur step as well as the five trace steps.
    const std::int64_t five = document.historyBytes();
    EXPECT_GT(five, 0);
    // A budget for about three of them drops the two oldest.
    document.setHistoryBudget(five * 3 / 5 + 1);
    EXPECT_LE(document.historySteps(), 4);
    EXPECT_LE(document.historyBytes(), five * 3 / 5 + 1);
    while (window_->Undo1->isEnabled())
        window_->Undo1->trigger();
    EXPECT_FALSE(FramesSeen::of(*window_) == start); // the oldest steps are gone
}

TEST_F(FrameUndoTest, ChangedSinceSavedFollowsTheUndoHistory)
{
    makeFrames();
    // The spy records every framesChangedSinceSaved emission together with its bool argument.
    QSignalSpy spy(window_.get(), &TZoetraF::framesChangedSinceSaved);
    window_->markFramesSaved();
    EXPECT_FALSE(window_->framesChanged());
    window_->Blur2Click();
    EXPECT_TRUE(window_->framesChanged());
    window_->Undo1->trigger();
    EXPECT_FALSE(window_->framesChanged());
    window_->Redo1->trigger();
    EXPECT_TRUE(window_->framesChanged());
    ASSERT_EQ(spy.count(), 4); // saved, changed, back, changed again
    EXPECT_EQ(spy.at(0).at(0).toBool(), false);
    EXPECT_EQ(spy.at(3).at(0).toBool(), true);
    // A new step after undoing past the saved one leaves it out of reach.
    window_->markFramesSaved();
    window_->Undo1->trigger();
    window_->Trace2Click();
    window_->Undo1->trigger();
    EXPECT_TRUE(window_->framesChanged());
}

class FrameRangeTest : public FrameUndoTest {
protected:
    // Five frames, shown, the strip at their own size.
    void SetUp() override
    {
        // The base SetUp runs first so that window_ exists before frames are appended.
        FrameUndoTest::SetUp();
        for (int i = 0; i < 5; ++i)
            window_->Append(gradient(24, 12, i * 40));
        // The strip is set to the frames' own size before showing, so the clicks below hit frames
        // at a known size.
        window_->ScrollBoxSource->setZoom(TFrameStrip::kOwnSize);
        window_->show();
        // ASSERT waits until the window is exposed, so clicks, keys and repaints reach a visible
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    QStringList lines() const
    {
        QStringList result;
        for (int i = 0; i < window_->frameCount(); ++i)
            result << window_->frames().lineText(i);
        return result;
    }
};

TEST_F(FrameRangeTest, ShiftAndCtrlClicksInTheStripSelectRangesCtrlASelectsAll)
{
    // A plain click on frame 1 sets the anchor, and the Shift-click on 3 selects 1 through 3. The
    // Ctrl-click on 2 then toggles it off.
    clickStripFrame(*window_, 1);
    clickStripFrame(*window_, 3, QPoint(3, 3), Qt::ShiftModifier);
    EXPECT_EQ(window_->frames().selectedIndexes(), (std::vector<int>{1, 2, 3}));
    clickStripFrame(*window_, 2, QPoint(3, 3), Qt::ControlModifier);
    EXPECT_EQ(window_->frames().selectedIndexes(), (std::vector<int>{1, 3}));
    // The same selection shows in List.
    EXPECT_TRUE(window_->List->selectionModel()->isRowSelected(3, QModelIndex()));
    window_->SelectAll1->trigger();
    EXPECT_EQ(window_->frames().selectedIndexes().size(), 5u);
}

TEST_F(FrameRangeTest, ShiftAndCtrlClicksInListSelectRangesTheStripShowsThem)
{
    // This clicks the centre of a row's rectangle in List's viewport, the way a user would.
    const auto clickLine = [&](int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect line = window_->List->visualRect(window_->frames().index(row));
        QTest::mouseClick(window_->List->viewport(), Qt::LeftButton, modifiers, line.center());
    };
    window_->velTabBar1->setActiveSection(window_->velTabSection1); // the "Frames" page
    clickLine(0);
    clickLine(2, Qt::ShiftModifier);
    EXPECT_EQ(window_->frames().selectedIndexes(), (std::vector<int>{0, 1, 2}));
    // Ctrl-click on 4 adds it to the selection. Ctrl-click on 1 removes it from the selection but
    // makes it the current frame, as the check on currentIndex shows.
    clickLine(4, Qt::ControlModifier);
    clickLine(1, Qt::ControlModifier);
    EXPECT_EQ(window_->frames().selectedIndexes(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(window_->frames().currentIndex(), 1);
    // The strip draws what List selected, and Delete takes all three as one step.
    EXPECT_TRUE(window_->ScrollBoxSource->selectionModel()->isRowSelected(4, QModelIndex()));
    // Only the selected frames 0, 2 and 4 are deleted. The current frame 1 is not selected and
    // stays.
    window_->Delete1Click();
    EXPECT_EQ(lines(), (QStringList{"Frame2=10", "Frame4=10"}));
    window_->Undo1->trigger();
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame2=10", "Frame3=10", "Frame4=10", "Frame5=10"}));
    // Undo also restores the selection, not just the frames.
    EXPECT_EQ(window_->frames().selectedIndexes(), (std::vector<int>{0, 2, 4}));
}

TEST_F(FrameRangeTest, DelayAndTransparencyGoToEverySelectedFrameAsOneStep)
{
    clickStripFrame(*window_, 1);
    clickStripFrame(*window_, 3, QPoint(3, 3), Qt::ShiftModifier);
    answers_ = {"40"};
    window_->Delay1Click();
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame2=40", "Frame3=40", "Frame4=40", "Frame5=10"}));
    // The menu is opened on frame 2, inside the selection, and hidden before Transparent1 is
    // triggered. The flag then goes to all of frames 1 through 3.
    popupOnStripFrame(*window_, 2);
    window_->framepop->hide();
    window_->Transparent1->trigger();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window_->frames().transparent(i), i >= 1 && i <= 3) << i;
    // Two undos, one for each command, since each command is one step.
    window_->Undo1->trigger();
    window_->Undo1->trigger();
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame2=10", "Frame3=10", "Frame4=10", "Frame5=10"}));
    EXPECT_FALSE(window_->frames().transparent(2));
}

TEST_F(FrameRangeTest, TheDeleteKeyAsksThenDeletesTheSelectedFrames)
{
    bool answer = false;
    QString asked;
    // A window whose question is answered by the test.
    TZoetraF::Hooks hooks = scriptedHooks();
    hooks.confirm = [&](const QString&, const QString& question) {
        asked = question;
        return answer;
    };
    // The old window is destroyed before the new one is made with these hooks on the same ini
    // path.
    window_.reset();
    window_ = std::make_unique<TZoetraF>(dir_.filePath("zoetra.ini"), hooks);
    for (int i = 0; i < 5; ++i)
        window_->Append(gradient(24, 12, i * 40));
    window_->frames().setCurrentIndex(1, true);
    // Current frame 1 plus selected frame 3 makes the two frames the question counts.
    window_->frames().setSelected(3, true);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->ScrollBoxSource->setFocus();
    QTest::keyClick(window_->ScrollBoxSource, Qt::Key_Delete);
    EXPECT_EQ(asked, "Do you want to delete the 2 selected Frame(s)?");
    EXPECT_EQ(window_->frameCount(), 5); // answered no
    answer = true;
    // This time the answer is yes, so frames 1 and 3 go and Frame2 and Frame4 disappear.
    QTest::keyClick(window_->ScrollBoxSource, Qt::Key_Delete);
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame3=10", "Frame5=10"}));
    window_->Undo1->trigger();
    EXPECT_EQ(window_->frameCount(), 5);
}

TEST_F(FrameRangeTest, DuplicateAndMoveTakeTheSelectedFramesTogether)
{
    window_->frames().setCurrentIndex(1, true);
    window_->frames().setSelected(2, true);
    window_->frames().setDelayText({2}, "70", "Delay");
    // Copies of frames 1 and 2 are inserted after the last selected frame. They are named Frame6
    // and Frame7 because Frame1 to Frame5 are taken.
    window_->DuplicateFrame();
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame2=10", "Frame3=70", "Frame6=10", "Frame7=70", "Frame4=10",
                                    "Frame5=10"}));
    EXPECT_TRUE(window_->frames().picture(3).samePixels(window_->frames().picture(1)));
    // The current frame is one of the selected ones: they move together.
    window_->ListDragDrop(4);
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame6=10", "Frame7=70", "Frame4=10", "Frame2=10", "Frame3=70",
                                    "Frame5=10"}));
    window_->Undo1->trigger();
    // Two undos take back the move and then the duplicate.
    window_->Undo1->trigger();
    EXPECT_EQ(lines(), (QStringList{"Frame1=10", "Frame2=10", "Frame3=70", "Frame4=10", "Frame5=10"}));
}

TEST_F(FrameRangeTest, TheStripMakesThumbnailsOncePerChangeOfAFrame)
{
    // At zoom 50 the five frames are small enough that all of them fit in view.
    window_->ScrollBoxSource->setZoom(50);
    QApplication::processEvents();
    window_->ScrollBoxSource->viewport()->repaint();
    // made() counts the thumbnails built so far. It is the baseline for the checks below.
    const std::int64_t shown = window_->thumbnails().made();
    EXPECT_GE(shown, 5); // every frame is in view
    // Repeated repaints and a change of current frame must reuse the thumbnails already made.
    for (int i = 0; i < 3; ++i)
        window_->ScrollBoxSource->viewport()->repaint();
    window_->frames().setCurrentIndex(2, true);
    window_->ScrollBoxSource->viewport()->repaint();
    EXPECT_EQ(window_->thumbnails().made(), shown);
    // The blur changes one frame, so it costs exactly one new thumbnail, even across two repaints.
    window_->Blur2Click(); // frame 2 changes
    window_->ScrollBoxSource->viewport()->repaint();
    window_->ScrollBoxSource->viewport()->repaint();
    EXPECT_EQ(window_->thumbnails().made(), shown + 1);
}

TEST_F(FrameRangeTest, AnEmptyStripSaysHowToAddPictures)
{
    window_->ClearFrames();
    const QImage shot = window_->ScrollBoxSource->viewport()->grab().toImage();
    bool drawn = false;
    // Pixel (1,1) is taken as the background. Any pixel of another colour means something was
    // drawn on the empty strip.
    const QRgb background = shot.pixel(1, 1);
    for (int y = 0; y < shot.height() && !drawn; ++y)
        for (int x = 0; x < shot.width() && !drawn; ++x)
            drawn = shot.pixel(x, y) != background;
    EXPECT_TRUE(drawn);
}

} // namespace

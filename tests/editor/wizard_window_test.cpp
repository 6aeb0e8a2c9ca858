// The wizards and frame commands in the main window: running from the menu, progress and
// Abort, the preview, insertion, the frame count and text settings prompts, and the commands of
// the Image menu and the frame-effects drop-down on the current frame.

#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/templates_window.h"
#include "editor/wizards/wizard_messages.h"
#include "platform/bitmap.h"
#include "tests/support/frame_strip_probe.h"
#include "tests/support/scripted_main_window_test.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A w by h 24-bit frame filled with one colour.
Bitmap solid(int w, int h, TColor color)
{
    Bitmap b(w, h, pf24bit);
    b.fill(color);
    return b;
}

class WizardWindowTest : public ScriptedMainWindowTest {
protected:
    // count frames of w by h, frame i filled with colours[i], the first one current.
    void makeFrames(const std::vector<TColor>& colours, int w = 20, int h = 10)
    {
        // Appends the frames in order and makes frame 0 current, so a transition then takes frame
        // 0 as S and frame 1 as T.
        for (TColor c : colours)
            window_->Append(solid(w, h, c));
        window_->frames().setCurrentIndex(0);
    }
    // Reads pixel (x, y) of frame index from the window's frame list.
    TColor framePixel(int index, int x = 0, int y = 0) { return window_->frames().picture(index).pixel(x, y); }
};

TEST_F(WizardWindowTest, MenuItemRunsTheWizardPreviewsAndInsertsBetweenTheTwoFrames)
{
    makeFrames({clRed, clBlue, clLime});
    // WizardFrameCount sets the number of steps a wizard makes; here Wipe Right makes four.
    window_->WizardFrameCount = 4;
    QAction* wipeRight = window_->wizardItem(5);
    ASSERT_NE(wipeRight, nullptr);
    EXPECT_EQ(wipeRight->text(), "Right");
    EXPECT_EQ(wipeRight->parent()->objectName(), "wizWipe");
    // trigger returns with the run finished. wizlist holds the four frames and the preview is
    // animating, but nothing joins the frame list until btnwizinsert is clicked.
    wipeRight->trigger();
    ASSERT_EQ(window_->wizlist.size(), 4u);
    EXPECT_EQ(window_->previewState(), PreviewState::Animating);
    ASSERT_NE(window_->previewGIF(), nullptr);
    EXPECT_EQ(window_->frameCount(), 3); // nothing inserted yet

    // Insertion puts the four frames after the current frame 0: indices 1 to 4 are wizard frames,
    // and blue and lime move to 5 and 6. Step 1 of a wipe on a 20-wide frame shows T on columns 0
    // and 1, so x = 0 is blue and x = 19 still red; step 4 is all blue.
    window_->btnwizinsert->click();
    ASSERT_EQ(window_->frameCount(), 7);
    EXPECT_EQ(framePixel(0), clRed);
    EXPECT_EQ(framePixel(1, 0), clBlue); // wipe right at k = 1: T on the left
    EXPECT_EQ(framePixel(1, 19), clRed);
    EXPECT_EQ(framePixel(4, 19), clBlue);
    EXPECT_EQ(framePixel(5), clBlue);
    // After insertion, the last inserted frame is current, and exactly the inserted frames are
    // selected.
    EXPECT_EQ(window_->frames().currentIndex(), 4); // the last inserted frame
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window_->frames().isSelected(i), i >= 1 && i <= 4) << i;
    // The frames stay for another insertion.
    EXPECT_EQ(window_->wizlist.size(), 4u);
}

TEST_F(WizardWindowTest, OnTheLastFrameTransitionsSaySoAndTheOtherWizardsRun)
{
    makeFrames({clRed, clBlue});
    window_->WizardFrameCount = 4;
    // A first run from frame 0 fills wizlist; then the last frame becomes current.
    window_->RunWizard(0);
    ASSERT_EQ(window_->wizlist.size(), 4u);
    window_->frames().setCurrentIndex(1);
    warnings_.clear();
    // A transition needs the frame after the current one: said, and the frames made before stay.
    window_->RunWizard(0);
    EXPECT_EQ(warnings_, QStringList{editormsg::WizardNeedsNextFrame});
    EXPECT_EQ(window_->wizlist.size(), 4u);

    // Effect and text wizards make their frames from the current frame alone.
    const struct {
        const char* name;
        int number;
    } cases[] = {{"Effects, Light, Brightness", 49}, {"Text, Type", 87}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        // Each case starts from the last frame. The run must send no message, and insertion must
        // add its four frames after that frame.
        window_->frames().setCurrentIndex(window_->frameCount() - 1);
        const int before = window_->frameCount();
        window_->RunWizard(c.number);
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("; ").toStdString();
        ASSERT_EQ(window_->wizlist.size(), 4u);
        EXPECT_EQ(window_->previewState(), PreviewState::Animating);
        window_->InsertWizardFrames();
        EXPECT_EQ(window_->frameCount(), before + 4); // after the last frame
    }
}

TEST_F(WizardWindowTest, ClearingTheFramesDropsWizardFramesOfTheOldSize)
{
    makeFrames({clRed, clBlue});
    window_->WizardFrameCount = 4;
    // Wizard 3 on the 20 by 10 frames fills wizlist.
    window_->RunWizard(3);
    ASSERT_FALSE(window_->wizlist.empty());
    window_->ClearFrames();
    EXPECT_TRUE(window_->wizlist.empty());
    // Frames of another size made after deleting every frame are not mixed with them either.
    makeFrames({clRed, clBlue});
    window_->RunWizard(3);
    window_->frames().selectAll();
    // Deleting every frame through the selection must also empty wizlist. Otherwise the 20 by 10
    // frames would be inserted next to a 30 by 30 frame; instead the count stays 1.
    window_->Delete1Click();
    makeFrames({clRed}, 30, 30);
    window_->InsertWizardFrames();
    EXPECT_EQ(window_->frameCount(), 1);
}

TEST_F(WizardWindowTest, WhileAWizardRunsCommandsAreDisabledAndAbortStopsIt)
{
    makeFrames({clRed, clBlue});
    // With 50 steps the run lasts long enough for the zero-delay timer to fire while RunWizard is
    // still processing events.
    window_->WizardFrameCount = 50;
    // A command that was disabled before the wizard (as a command not built yet is) stays so.
    window_->Backgrounds1->setEnabled(false);
    bool checked = false;
    QTimer::singleShot(0, window_.get(), [&] {
        checked = true;
        EXPECT_TRUE(window_->wizardRunning());
        EXPECT_FALSE(window_->New2->isEnabled());
        EXPECT_FALSE(window_->Blur2->isEnabled());
        EXPECT_FALSE(window_->ToolBar1->isEnabled());
        EXPECT_FALSE(window_->List->isEnabled());
        // The progress bar must be visible unless the window itself is not shown. Its value must
        // be above 0 and its maximum must equal the 50 steps.
        EXPECT_TRUE(window_->WizardProgress->isVisible() || !window_->isVisible());
        EXPECT_GT(window_->WizardProgress->value(), 0);
        EXPECT_EQ(window_->WizardProgress->maximum(), 50);
        // A second wizard does nothing while the first runs.
        window_->RunWizard(5);
        window_->btnwizabort->click();
    });
    window_->RunWizard(0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(window_->wizardRunning());
    // An aborted run leaves wizlist empty, resets the preview to Start, re-enables the commands
    // and hides the abort button.
    EXPECT_TRUE(window_->wizlist.empty()); // aborted: nothing to insert
    EXPECT_EQ(window_->previewState(), PreviewState::Start);
    EXPECT_TRUE(window_->New2->isEnabled());
    EXPECT_TRUE(window_->Blur2->isEnabled());
    EXPECT_TRUE(window_->ToolBar1->isEnabled());
    EXPECT_TRUE(window_->List->isEnabled());
    EXPECT_FALSE(window_->Backgrounds1->isEnabled()); // disabled before the wizard: stays disabled
    EXPECT_FALSE(window_->btnwizabort->isVisible());
}

TEST_F(WizardWindowTest, ClosingTheWindowAbortsARunningWizard)
{
    makeFrames({clRed, clBlue});
    window_->WizardFrameCount = 50;
    // Closing during the run must stop it: fewer than 50 frames are kept, and no run is left
    // going.
    QTimer::singleShot(0, window_.get(), [&] { window_->close(); });
    window_->RunWizard(0);
    EXPECT_LT(window_->wizlist.size(), 50u);
    EXPECT_FALSE(window_->wizardRunning());
}

TEST_F(WizardWindowTest, AnEmptyTextIsReportedAndNothingIsPreviewed)
{
    makeFrames({clRed, clBlue});
    // With no text lines, wizard 87 gives one NoTextLine warning, fills no wizlist and leaves the
    // preview at Start.
    window_->TextWizardLines.clear();
    window_->RunWizard(87);
    ASSERT_EQ(warnings_.size(), 1);
    EXPECT_EQ(warnings_[0], wizardmsg::NoTextLine);
    EXPECT_TRUE(window_->wizlist.empty());
    EXPECT_EQ(window_->previewState(), PreviewState::Start);
}

TEST_F(WizardWindowTest, SetFramesTakesFourToFiftyAndTenForANonNumber)
{
    struct Case {
        const char* answer;
        int frames;
    };
    // "3" is raised to 4, "60" lowered to 50, "abc" becomes 10 and " 7 " is read as 7. The first
    // prompt joins title, question and the default 10 with "|".
    const Case cases[] = {{"20", 20}, {"3", 4}, {"60", 50}, {"abc", 10}, {" 7 ", 7}};
    for (const Case& c : cases) {
        answers_.push_back(c.answer);
        window_->SetFrames1->trigger();
        EXPECT_EQ(window_->WizardFrameCount, c.frames) << c.answer;
    }
    EXPECT_EQ(prompts_[0], "Zoetra Transitions|Enter number of frames (4..50):|10");
}

TEST_F(WizardWindowTest, TextSettingsComeFromTheirDialogs)
{
    // modal_ receives each dialog the window opens and returns its result. This one fills the
    // templates editor with two lines, sets the colour dialog to (0, 128, 255) and accepts.
    modal_ = [](QDialog* dialog) {
        if (auto* templates = qobject_cast<TTemplatesF*>(dialog))
            templates->editor->setPlainText("first\nsecond");
        if (auto* colours = qobject_cast<QColorDialog*>(dialog))
            colours->setCurrentColor(QColor(0, 128, 255));
        return int(QDialog::Accepted);
    };
    window_->TextWizardText1->trigger();
    // The text is split into one entry per line.
    EXPECT_EQ(window_->TextWizardLines, (QStringList{"first", "second"}));
    window_->TextWizardColor1->trigger();
    EXPECT_EQ(window_->TextWizardFont.color, rgbColor(0, 128, 255));
    window_->AccentColor1->trigger();
    EXPECT_EQ(window_->AccentColor, rgbColor(0, 128, 255));
    // A rejected text dialog leaves the lines as they were.
    modal_ = [](QDialog*) { return int(QDialog::Rejected); };
    window_->TextWizardText1->trigger();
    EXPECT_EQ(window_->TextWizardLines, (QStringList{"first", "second"}));
}

TEST_F(WizardWindowTest, FontDialogSetsFaceSizeAndStyleButKeepsTheColour)
{
    window_->TextWizardFont.color = clBlue;
    QString offered;
    modal_ = [&](QDialog* dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(dialog);
        if (fonts == nullptr)
            return int(QDialog::Rejected);
        // Records the family and point size the dialog opens with; the size must be 12.
        offered = fonts->currentFont().family() + " " + QString::number(fonts->currentFont().pointSize());
        QFont chosen("Liberation Serif");
        chosen.setPointSize(20);
        chosen.setBold(true);
        fonts->setCurrentFont(chosen);
        return int(QDialog::Accepted);
    };
    window_->TextWizardFont1->trigger();
    EXPECT_TRUE(offered.endsWith(" 12")) << offered.toStdString();
    EXPECT_EQ(window_->TextWizardFont.size, 20);
    EXPECT_TRUE(window_->TextWizardFont.style.bold);
    EXPECT_FALSE(window_->TextWizardFont.style.italic);
    // An accepted font dialog changes face, size and style, while TextWizardFont.color stays blue.
    EXPECT_EQ(window_->TextWizardFont.color, clBlue);
}

TEST_F(WizardWindowTest, MarkPositionIsWhereThePopupOpenedOnAFramePicture)
{
    makeFrames({clRed, clBlue});
    // At kOwnSize the popup point maps one-to-one onto picture pixels, so opening at (7, 3) on
    // frame 1 gives MarkPosition (7, 3).
    window_->ScrollBoxSource->setZoom(TFrameStrip::kOwnSize);
    popupOnStripFrame(*window_, 1, QPoint(7, 3));
    window_->framepop->hide();
    window_->MarkTextPosition1->trigger();
    EXPECT_EQ(window_->MarkPosition, (Point{7, 3}));
    // Opened on the list: nothing changes.
    emit window_->List->customContextMenuRequested(QPoint(2, 2));
    window_->framepop->hide();
    window_->MarkTextPosition1->trigger();
    EXPECT_EQ(window_->MarkPosition, (Point{7, 3}));
}

// ---- Frame commands ----

TEST_F(WizardWindowTest, FrameCommandsChangeTheCurrentFrameOnly)
{
    makeFrames({clRed, clBlue});
    Bitmap first(3, 1, pf24bit);
    first.setPixel(0, 0, clRed);
    first.setPixel(1, 0, clLime);
    first.setPixel(2, 0, clBlue);
    // ClearFrames removes the two made frames; a 3 by 1 red, lime, blue row and a black row take
    // their place.
    window_->ClearFrames();
    window_->Append(first);
    window_->Append(solid(3, 1, clBlack));
    window_->frames().setCurrentIndex(0);
    // Left1 scrolls the row left with wrap, giving lime, blue, red. Right1 twice gives red, lime,
    // blue and then blue, red, lime.
    window_->Left1->trigger();
    EXPECT_EQ(framePixel(0, 0), clLime);
    EXPECT_EQ(framePixel(0, 2), clRed);
    window_->Right1->trigger();
    window_->Right1->trigger();
    EXPECT_EQ(framePixel(0, 0), clBlue);
    EXPECT_EQ(framePixel(0, 1), clRed);
    // Inverting blue (0, 0, 255) gives (255, 255, 0).
    window_->Invert1->trigger();
    EXPECT_EQ(framePixel(0, 0), rgbColor(255, 255, 0));
    EXPECT_EQ(framePixel(1, 0), clBlack); // the next frame is untouched
}

TEST_F(WizardWindowTest, OverlayDrawsTheNextFrameOverTheCurrentAndNothingOnTheLast)
{
    makeFrames({clWhite, clBlack});
    // The 50% overlay of black over white keeps white where x + y is even, (0, 0), and takes black
    // where it is odd, (1, 0).
    window_->N50Opaque1->trigger();
    EXPECT_EQ(framePixel(0, 0, 0), clWhite);
    EXPECT_EQ(framePixel(0, 1, 0), clBlack);
    EXPECT_EQ(framePixel(1, 0, 0), clBlack);
    // On the last frame there is no next frame, so neither overlay changes it.
    window_->frames().setCurrentIndex(1);
    const Bitmap last = window_->frames().picture(1);
    window_->N50Opaque1->trigger();
    window_->N25Opaque1->trigger();
    EXPECT_TRUE(window_->frames().picture(1).samePixels(last));
}

TEST_F(WizardWindowTest, RotationAngleTakesAnyIntegerAndNinetyForANonNumber)
{
    // Any integer is kept, negatives included, and a non-number gives 90. The first prompt offers
    // 90 as the default.
    for (const auto& [answer, angle] : std::vector<std::pair<QString, int>>{{"45", 45}, {"-30", -30}, {"x", 90}}) {
        answers_.push_back(answer);
        window_->RotationAngle2->trigger();
        EXPECT_EQ(window_->RotationAngle, angle) << answer.toStdString();
    }
    EXPECT_EQ(prompts_[0], "Zoetra Frame Rotation|Enter Angle|90");
}

TEST_F(WizardWindowTest, SaveAsWritesABmpFileWhateverTheChosenExtension)
{
    makeFrames({clRed, clBlue});
    // A .png name is chosen, yet the file is written as frame.bmp, the dialog's suffix is bmp, and
    // no .png file appears.
    chosenFile_ = dir_.filePath("frame.png");
    window_->frames().setCurrentIndex(1);
    // The popup is opened on List before SaveAs2, and the current frame 1 is saved, so pixel (3,
    // 3) is blue.
    emit window_->List->customContextMenuRequested(QPoint(2, 2));
    window_->framepop->hide();
    window_->SaveAs2->trigger();
    EXPECT_EQ(dialogSuffix_, "bmp");
    Bitmap written;
    written.loadFromFile(dir_.filePath("frame.bmp").toStdString());
    EXPECT_EQ(written.pixel(3, 3), clBlue);
    EXPECT_FALSE(QFile::exists(dir_.filePath("frame.png")));
    // A folder that does not exist: a warning naming the file, nothing else written.
    chosenFile_ = dir_.filePath("missing/frame.bmp");
    window_->SaveAs2->trigger();
    ASSERT_EQ(warnings_.size(), 1);
    EXPECT_TRUE(warnings_[0].contains("frame.bmp"));
}

} // namespace

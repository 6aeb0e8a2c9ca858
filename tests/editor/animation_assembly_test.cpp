/*
 * Drives the main window's animation assembly through a scripted fixture: each frame is written as
 * a BMP file into the temporary folder and added to the window, delays and loop counts are given
 * as queued answers to input boxes, and Create or Create Selection builds the preview GIF. The
 * preview, or a saved file read back, is checked for image count, looping extension, delays,
 * transparency indices and pixels, and one test compares its bytes with the command line's
 * assemble. Other tests cover Stop, cancelling, save-dialog folders, a failed save, and the
 * reduction window's ReduceFrame and Convert. SetUp hands the reduction window to the main window,
 * and TearDown destroys the main window before it.
 */
#include "color/window/color_reduction_window.h"
#include "editor/assembly/animation_assembly.h"
#include "gif/gif_frame_bitmaps.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/main_window.h"
#include "tests/support/cli_run.h"
#include "tests/support/scripted_main_window_test.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/bmp_file.h"
#include "platform/stream.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>

namespace {

// The loop count and the delays of a GIF, as the extensions of its images carry them.
struct Timing {
    // Number of images in the GIF; both vectors below hold this many entries.
    int images = 0;
    std::vector<int> loopCountOnImage; // per image: loop count, -1 without a looping extension
    std::vector<int> delays;           // per image: delay of the last graphic control extension
};

// Walks every extension of every image and tests each one against both extension types, so an
// image with several of one kind reports the last. An image with no graphic control extension
// reports a delay of -1.
Timing timingOf(TGIFImage& gif)
{
    Timing t;
    t.images = gif.Images().Count();
    for (int i = 0; i < t.images; ++i) {
        TGIFSubImage& image = gif.Images().Items(i);
        int loops = -1;
        int delay = -1;
        for (int e = 0; e < image.Extensions().Count(); ++e) {
            auto& extension = image.Extensions().Items(e);
            if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(&extension))
                loops = loop->Loops;
            if (auto* control = dynamic_cast<TGIFGraphicControlExtension*>(&extension))
                delay = control->Delay();
        }
        t.loopCountOnImage.push_back(loops);
        t.delays.push_back(delay);
    }
    return t;
}

// Returned on the heap so the caller owns the decoded GIF; the file stream lives only for the
// load.
std::unique_ptr<TGIFImage> readGIF(const QString& path)
{
    auto gif = std::make_unique<TGIFImage>();
    FileStream stream(path.toStdString(), FileStream::Mode::Read);
    gif->LoadFromStream(stream);
    return gif;
}

// Adds a reduction window and a counter for frame file names to the scripted main-window fixture,
// whose answers, warnings, progress and chosen file the tests set and read.
class AnimationAssemblyTest : public ScriptedMainWindowTest {
protected:
    void SetUp() override
    {
        ScriptedMainWindowTest::SetUp();
        // When the base SetUp failed fatally, the window may not exist, so the reduction window is
        // not installed.
        if (HasFatalFailure())
            return;
        reduce_ = std::make_unique<TPainterReduceF>();
        window_->setReduceWindow(reduce_.get());
    }

    // A frame of one colour with a differently coloured bottom-left pixel.
    void addFrame(TColor color, int width = 20, int height = 10, TColor corner = clNone)
    {
        // Corner clNone means no corner pixel is set: the frame is one colour throughout.
        Bitmap bitmap(width, height, pf24bit);
        bitmap.fill(color);
        if (corner != clNone)
            bitmap.setPixel(0, height - 1, corner);
        // The counter is pre-incremented, so a test's files are frame1.bmp, frame2.bmp and so on,
        // never overwriting one another.
        const QString path = dir_.filePath(QStringLiteral("frame%1.bmp").arg(++files_));
        bitmap.saveToFile(path.toStdString());
        window_->AddImageFile(path);
    }

    // Selects the row first because Delay1Click works on the current frame; answers_ is replaced,
    // so this one answer is what the delay box receives.
    void setDelay(int row, const QString& delay)
    {
        window_->frames().setCurrentIndex(row);
        answers_ = {delay};
        window_->Delay1Click();
    }

    // The window points at reduce_; it goes first.
    void TearDown() override { window_.reset(); }

    // Owned here rather than by the window; TearDown therefore resets the window before this is
    // destroyed.
    std::unique_ptr<TPainterReduceF> reduce_;
    int files_ = 0;
};

TEST_F(AnimationAssemblyTest, ThreeFramesCarryTheirDelaysAndTheLoopOnTheFirst)
{
    addFrame(clRed);
    addFrame(clLime);
    addFrame(clBlue);
    // Only the middle frame gets 50; the others keep 10, giving the delays {10, 50, 10} checked
    // below.
    setDelay(1, "50");
    window_->Create1->trigger();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(window_->previewState(), PreviewState::Animating);
    EXPECT_EQ(window_->SaveAs1->text(), "Save GIF &As...");
    EXPECT_TRUE(window_->SaveAs1->isEnabled());
    EXPECT_EQ(window_->btnsaveani->text(), "GIF");
    EXPECT_TRUE(window_->Stop1->isEnabled());
    EXPECT_TRUE(window_->btnstop->isEnabled());

    chosenFile_ = dir_.filePath("three.gif");
    window_->ButtonSaveClick();
    EXPECT_EQ(dialogSuffix_, "gif");
    ASSERT_TRUE(QFile::exists(chosenFile_));
    EXPECT_EQ(window_->anisize->text(), QString::number(QFileInfo(chosenFile_).size()));

    auto gif = readGIF(chosenFile_);
    const Timing t = timingOf(*gif);
    EXPECT_EQ(t.images, 3);
    // The loop extension is written on the first image only, with the default count of 0.
    EXPECT_EQ(t.loopCountOnImage, (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(t.delays, (std::vector<int>{10, 50, 10}));
    // The looping extension comes before the graphic control extension.
    EXPECT_NE(dynamic_cast<TGIFAppExtNSLoop*>(&gif->Images().Items(0).Extensions().Items(0)), nullptr);
    const Bitmap second = frameBitmap(*gif, 1);
    EXPECT_EQ(second.pixel(5, 5), clLime);
}

TEST_F(AnimationAssemblyTest, CreateSelectionTakesTheSelectedFramesInListOrder)
{
    for (TColor color : {clRed, clLime, clBlue, clYellow, clBlack})
        addFrame(color);
    // Rows 1 and 3 are lime and yellow, so two images in that order show the selection is taken in
    // list order.
    window_->frames().setSelected(1, true);
    window_->frames().setSelected(3, true);
    window_->CreateSelection1->trigger();
    ASSERT_NE(window_->previewGIF(), nullptr);
    TGIFImage& gif = const_cast<TGIFImage&>(*window_->previewGIF());
    const Timing t = timingOf(gif);
    EXPECT_EQ(t.images, 2);
    EXPECT_EQ(t.loopCountOnImage, (std::vector<int>{0, -1}));
    EXPECT_EQ(frameBitmap(gif, 0).pixel(3, 3), clLime);
    EXPECT_EQ(frameBitmap(gif, 1).pixel(3, 3), clYellow);
}

TEST_F(AnimationAssemblyTest, TransparentFramesUseTheirBottomLeftIndex)
{
    // The check box is read as each frame is added: the first frame is transparent, the second,
    // added after unchecking, is not.
    window_->DefTrans->setChecked(true);
    addFrame(clRed, 20, 10, clBlue); // bottom-left blue
    window_->DefTrans->setChecked(false);
    addFrame(clLime, 20, 10, clBlue);
    window_->Create1->trigger();
    ASSERT_NE(window_->previewGIF(), nullptr);
    TGIFImage& gif = const_cast<TGIFImage&>(*window_->previewGIF());
    TGIFSubImage& first = gif.Images().Items(0);
    ASSERT_NE(first.GraphicControl, nullptr);
    EXPECT_TRUE(first.GraphicControl->Transparent());
    EXPECT_EQ(int(first.GraphicControl->TransparentColorIndex()), BottomLeftIndex(first));
    // (0, 9) is the bottom-left pixel of the 20 x 10 frame, the blue corner; (5, 5) is red body.
    EXPECT_EQ(int(first.Pixels(0, 9)), BottomLeftIndex(first));
    EXPECT_NE(int(first.Pixels(5, 5)), BottomLeftIndex(first));
    TGIFSubImage& second = gif.Images().Items(1);
    ASSERT_NE(second.GraphicControl, nullptr);
    EXPECT_FALSE(second.GraphicControl->Transparent());
}

// Transparent frames with genuine black pixels: "Create" and zoetra-cli assemble --transparent
// write the same bytes, one graphic control extension per image, and the black stays opaque.
TEST_F(AnimationAssemblyTest, CreateWritesTheSameTransparentFramesAsTheCommandLine)
{
    constexpr TColor key = 0x00FF00FF;
    std::string files;
    window_->DefTrans->setChecked(true);
    // Two gradient frames, each with a black 6 x 5 block shifted right by k and a 5 x 4 block of
    // the key colour in the bottom-left corner, which names the transparent colour.
    for (int k = 0; k < 2; ++k) {
        Bitmap bitmap(24, 16, pf24bit);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                bitmap.setPixel(x, y, rgbColor(std::uint8_t(x * 10 + k * 40), std::uint8_t(y * 15), 90));
        for (int y = 3; y < 8; ++y)
            for (int x = 6 + k; x < 12 + k; ++x)
                bitmap.setPixel(x, y, clBlack);
        for (int y = 12; y < 16; ++y)
            for (int x = 0; x < 5; ++x)
                bitmap.setPixel(x, y, key);
        const QString path = dir_.filePath(QStringLiteral("keyed%1.bmp").arg(k));
        bitmap.saveToFile(path.toStdString());
        window_->AddImageFile(path);
        // Each path is prefixed with a space so the string can be appended directly to the command
        // line.
        files += " " + path.toStdString();
    }
    // The palette and dithering chosen here are the ones the command line below asks for, so both
    // paths reduce the frames alike and can be compared byte for byte.
    reduce_->MenuPaletteOptimizedWindows256->setChecked(true);
    reduce_->MenuDitheringFloydSteinberg->setChecked(true);
    window_->Create1->trigger();
    ASSERT_NE(window_->previewGIF(), nullptr);
    MemoryStream created;
    window_->previewGIF()->SaveToStream(created);

    const QString out = dir_.filePath("cli.gif");
    const CliRun run = runCli("assemble -o " + out.toStdString() +
                              " --transparent --palette quantizewindows --dither floydsteinberg" + files);
    ASSERT_EQ(run.status, 0) << run.out;
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Equal sizes are asserted first so the memcmp below never reads past the shorter buffer.
    ASSERT_EQ(std::int64_t(bytes.size()), created.size());
    EXPECT_EQ(std::memcmp(bytes.constData(), created.memory(), std::size_t(bytes.size())), 0);

    std::unique_ptr<TGIFImage> gif = readGIF(out);
    ASSERT_EQ(gif->Images().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        TGIFSubImage& image = gif->Images().Items(i);
        int controls = 0;
        for (int e = 0; e < image.Extensions().Count(); ++e)
            controls += dynamic_cast<TGIFGraphicControlExtension*>(&image.Extensions().Items(e)) != nullptr;
        EXPECT_EQ(controls, 1);
        ASSERT_TRUE(image.Transparent);
        const int t = image.GraphicControl->TransparentColorIndex();
        // (2, 14) lies inside the key block, so it must carry the transparent index.
        EXPECT_EQ(int(image.Pixels(2, 14)), t);
        for (int y = 3; y < 8; ++y)
            for (int x = 6 + i; x < 12 + i; ++x)
                EXPECT_NE(int(image.Pixels(x, y)), t) << "black pixel " << x << "," << y << " of image " << i;
    }
}

TEST_F(AnimationAssemblyTest, LoopCountsTheLoopingExtensionCannotHoldAreRefused)
{
    // The cases run in order and each refusal keeps the previous count: after "3" is accepted,
    // each refused answer leaves 3, then "65535" is taken, and " 0 " is taken with its spaces
    // ignored, giving 0.
    struct Case {
        QString answer;
        int loops; // written into the looping extension
        bool refused;
    };
    const Case cases[] = {
        {"3", 3, false},      {"70000", 3, true}, {"65536", 3, true}, {"-1", 3, true},
        {"forever", 3, true}, {"2.5", 3, true},   {"65535", 65535, false}, {" 0 ", 0, false},
    };
    addFrame(clRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        warnings_.clear();
        answers_ = {c.answer};
        window_->SetLoops1Click();
        EXPECT_EQ(warnings_, c.refused ? QStringList{"The number of loops must be a whole number from 0 to 65535."}
                                       : QStringList{});
        EXPECT_EQ(window_->LoopCount, c.loops);
        // Assembling after each answer shows the count that LoopCount holds is what the looping
        // extension of the first image carries.
        window_->Create1Click();
        ASSERT_NE(window_->previewGIF(), nullptr);
        EXPECT_EQ(timingOf(const_cast<TGIFImage&>(*window_->previewGIF())).loopCountOnImage.front(), c.loops);
    }
    answers_.clear(); // a cancelled box keeps the count and says nothing
    warnings_.clear();
    window_->LoopCount = 7;
    window_->SetLoops1Click();
    EXPECT_EQ(window_->LoopCount, 7);
    EXPECT_TRUE(warnings_.isEmpty());
}

// Cancel in the assembly's progress stops it after that frame; the preview keeps the animation
// it played before, and nothing is said.
TEST_F(AnimationAssemblyTest, CancelledAssemblyKeepsThePreviewBefore)
{
    addFrame(clRed);
    addFrame(clLime);
    window_->Create1Click();
    // The pointer is kept to show later that the cancelled run leaves the very same GIF object in
    // the preview.
    const TGIFImage* before = window_->previewGIF();
    ASSERT_NE(before, nullptr);
    // Each progress entry is the label and the step over the total, separated by a bar.
    EXPECT_EQ(progress_, (QStringList{"Creating the animation...|1/2", "Creating the animation...|2/2"}));
    addFrame(clBlue);
    progress_.clear();
    // Cancelling at step 2 of 3 stops after the second frame, so exactly two progress entries are
    // recorded.
    cancelAtStep_ = 2;
    window_->Create1Click();
    EXPECT_EQ(progress_, (QStringList{"Creating the animation...|1/3", "Creating the animation...|2/3"}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(window_->previewState(), PreviewState::Animating);
    EXPECT_EQ(window_->previewGIF(), before);
    EXPECT_FALSE(window_->AssemblyProgress->isVisible());
}

TEST_F(AnimationAssemblyTest, StopShowsTheLastFrameAndSavesItAsBMP)
{
    addFrame(clRed);
    addFrame(clBlue);
    window_->Create1Click();
    window_->Stop1->trigger();
    EXPECT_EQ(window_->previewState(), PreviewState::Stopped);
    EXPECT_EQ(window_->SaveAs1->text(), "Save BMP &As...");
    EXPECT_EQ(window_->btnsaveani->text(), "BMP");
    EXPECT_TRUE(window_->SaveAs1->isEnabled());
    EXPECT_FALSE(window_->Stop1->isEnabled());
    EXPECT_FALSE(window_->btnstop->isEnabled());
    // Once stopped, there is no preview GIF; what is shown and saved is a still bitmap, hence the
    // BMP save.
    EXPECT_EQ(window_->previewGIF(), nullptr);

    chosenFile_ = dir_.filePath("still.bmp");
    window_->btnsaveani->click();
    EXPECT_EQ(dialogSuffix_, "bmp");
    ASSERT_TRUE(QFile::exists(chosenFile_)) << messages_.join("\n").toStdString();
    Bitmap saved;
    saved.loadFromFile(chosenFile_.toStdString());
    EXPECT_EQ(saved.width(), 20);
    EXPECT_EQ(saved.pixel(4, 4), clBlue); // the last frame as reduced
}

// The save dialogs open in the folder the person last saved in (the animation's and a frame's
// alike), proposing the name alone, and that folder is the settings' "Save" folder.
TEST_F(AnimationAssemblyTest, SaveDialogsFollowTheFolderLastSavedIn)
{
    addFrame(clRed);
    addFrame(clBlue);
    window_->Create1->trigger();
    // Two distinct folders, so each move of the dialogs' folder can be told apart.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("first") && QDir(dir_.path()).mkpath("second"));
    const QString first = QDir(dir_.filePath("first")).absolutePath();
    const QString second = QDir(dir_.filePath("second")).absolutePath();

    chosenFile_ = first + "/anim.gif";
    window_->ButtonSaveClick();
    ASSERT_TRUE(QFile::exists(chosenFile_));
    EXPECT_EQ(window_->SaveDialog1InitialDir, first);
    chosenFile_.clear(); // cancelled: the dialog was shown in the last folder
    window_->ButtonSaveClick();
    EXPECT_EQ(window_->SaveDialog->directory().absolutePath(), first);
    // The proposed file lies in the same folder: only the name is carried over, not an older path.
    EXPECT_EQ(QFileInfo(window_->SaveDialog->selectedFiles().value(0)).absolutePath(), first);

    // A frame saved elsewhere moves both dialogs there.
    window_->frames().setCurrentIndex(0);
    // The context-menu signal is emitted to open the frame menu on the current frame; the menu is
    // hidden again and its Save As action triggered directly.
    emit window_->List->customContextMenuRequested(QPoint(2, 2));
    window_->framepop->hide();
    chosenFile_ = second + "/frame.bmp";
    window_->SaveAs2->trigger();
    ASSERT_TRUE(QFile::exists(chosenFile_)) << messages_.join("; ").toStdString();
    EXPECT_EQ(window_->SaveDialog1InitialDir, second);
    chosenFile_.clear();
    window_->ButtonSaveClick();
    EXPECT_EQ(window_->SaveDialog->directory().absolutePath(), second);
}

TEST_F(AnimationAssemblyTest, AFailedSaveKeepsTheOldFile)
{
    addFrame(clRed);
    window_->Create1Click();
    // The target is a folder: the finished temporary file cannot replace it.
    chosenFile_ = dir_.filePath("taken");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("taken"));
    QFile keep(dir_.filePath("taken/old.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    // A folder of that name with a file inside stands in the way of the replacement.
    window_->ButtonSaveClick();
    // A warning that names the file.
    ASSERT_EQ(warnings_.size(), 1);
    // The warning is the only message shown.
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_TRUE(warnings_[0].startsWith("The file \"" + QDir::toNativeSeparators(chosenFile_) + "\" could not be saved."))
        << warnings_[0].toStdString();
    EXPECT_TRUE(QFileInfo(chosenFile_).isDir());
    EXPECT_TRUE(QFile::exists(dir_.filePath("taken/old.txt")));
    // Neither a GIF nor a temporary file named after the target is left in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).filter(".gif").size(), 0); // no leftovers
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).filter("taken").size(), 0);
}

TEST_F(AnimationAssemblyTest, ReduceFrameAppliesTheStartUpChoice)
{
    // Pixel x, y gets red x*8 and green y*12 with a fixed blue, so 30 x 20 = 600 distinct colours:
    // more than 256, forcing a reduction to an 8-bit palette.
    Bitmap bitmap(30, 20, pf24bit);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            bitmap.setPixel(x, y, TColor(x * 8 | (y * 12) << 8 | 0x400000));
    reduce_->ReduceFrame(bitmap);
    // With no choice made, ReduceFrame uses the start-up defaults, and the chosen method records
    // them.
    EXPECT_EQ(DefaultReductionMethod, rdQuantizeWindows);
    EXPECT_EQ(DefaultReductionBits, 8);
    EXPECT_EQ(DefaultDitherMethod, dtFloydSteinberg);
    EXPECT_EQ(ChosenPaletteMethod, rdQuantizeWindows);
    EXPECT_EQ(ChosenDitherMethod, dtFloydSteinberg);
    EXPECT_EQ(bitmap.pixelFormat(), pf8bit);
    EXPECT_EQ(bitmap.palette().count(), 256);
    EXPECT_EQ(bitmap.width(), 30);

    // A frame of 256 colours or fewer keeps its colours; a true-colour one takes the new choice.
    Bitmap photo(30, 20, pf24bit);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            photo.setPixel(x, y, TColor(x * 8 | (y * 12) << 8 | 0x400000));
    // Choosing Monochrome in the menu changes both the chosen and the default method, so later
    // frames follow it.
    reduce_->MenuPaletteMonochrome->trigger();
    reduce_->ReduceFrame(photo);
    EXPECT_EQ(ChosenPaletteMethod, rdMonochrome);
    EXPECT_EQ(DefaultReductionMethod, rdMonochrome);
    // Every pixel of a middle row must now be black or white.
    for (int x = 0; x < 30; ++x) {
        const TColor c = photo.pixel(x, 10);
        EXPECT_TRUE(c == clBlack || c == clWhite) << std::hex << c;
    }
}

TEST_F(AnimationAssemblyTest, ConvertShowsTheSizeOfTheGIF)
{
    // One colour over 100 x 100, so Convert needs no colour reduction and the size can be
    // predicted.
    Bitmap bitmap(100, 100, pf24bit);
    bitmap.fill(clRed);
    reduce_->setSourcePicture(bitmap);
    reduce_->ButtonConvertClick();
    ASSERT_TRUE(reduce_->convertedPicture().has_value());
    // The expected size comes from adding the same bitmap to a fresh GIF and saving it to memory.
    TGIFImage gif;
    gif.Add(bitmap);
    MemoryStream stream;
    gif.SaveToStream(stream);
    EXPECT_EQ(reduce_->sizecap->text(), QStringLiteral("Size= %1 bytes").arg(stream.size()));
    EXPECT_TRUE(reduce_->ButtonConvert->isEnabled());
    // After the conversion the button is enabled again and the progress bar is back at 0.
    EXPECT_EQ(reduce_->ProgressBar->value(), 0);
}

} // namespace

// Opening an animation as frames: every image becomes the picture the animation shows at it,
// composited exactly as zoetra-cli render plays it, with the image's own delay; the same frames
// reach zoetra-cli assemble; damaged files and errors are reported once, naming the file.

#include "editor/assembly/frame_source.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/main_window.h"
#include "gif/gif_animation_render.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "tests/support/cli_run.h"
#include "tests/support/frame_strip_probe.h"
#include "tests/support/scripted_main_window_test.h"

#include <QAction>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One image of a test animation: its place, its local colours, its pixels (all 0 when
// empty) and its graphic control extension.
struct TestImage {
    int left, top, width, height;
    std::vector<TColor> colors;
    std::vector<std::uint8_t> pixels;
    int delay;
    int disposal;
    int transparentIndex = -1;
};

std::vector<std::uint8_t> animationBytes(const std::vector<TestImage>& images)
{
    TGIFImage gif;
    for (const TestImage& image : images) {
        auto frame = std::make_unique<TGIFSubImage>(&gif);
        frame->SetBounds(image.left, image.top, image.width, image.height);
        for (TColor color : image.colors)
            frame->ColorMap().Add(color);
        if (!image.pixels.empty())
            frame->Data() = image.pixels;
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame.get());
        control->SetDelay(std::uint16_t(image.delay));
        control->SetDisposal(image.disposal);
        if (image.transparentIndex >= 0) {
            control->SetTransparent(true);
            control->SetTransparentColorIndex(image.transparentIndex);
        }
        frame->Extensions().Add(std::move(control));
        gif.Add(std::move(frame));
    }
    MemoryStream stream;
    gif.SaveToStream(stream);
    return stream.takeData();
}

// An 8 x 6 animation of partial images over one full image, using every disposal: red screen
// (leave); a 3 x 2 lime patch at 2,2 with a transparent top-left pixel (restore background);
// a 2 x 2 blue patch at 0,0 (restore previous); a 2 x 2 yellow patch at 6,4 (leave).
// Delays 0, 500, 20 and 7 (kept as stored).
const std::vector<TestImage> kPartialImages{
    {0, 0, 8, 6, {clRed}, {}, 0, 1},
    {2, 2, 3, 2, {clLime, clBlack}, {1, 0, 0, 0, 0, 0}, 500, 2, 1},
    {0, 0, 2, 2, {clBlue}, {}, 20, 3},
    {6, 4, 2, 2, {clYellow}, {}, 7, 1},
};

// What the animation shows after each image, worked out by hand (the background is white:
// the file has no global colour table).
struct ShownPixel {
    int frame, x, y;
    TColor color;
};
const ShownPixel kShownPixels[] = {
    {0, 3, 3, clRed},   {1, 2, 2, clRed},   {1, 3, 2, clLime}, {1, 4, 3, clLime},  {1, 5, 3, clRed},
    {2, 0, 0, clBlue},  {2, 1, 1, clBlue},  {2, 3, 3, clWhite}, {2, 2, 2, clWhite}, {2, 5, 5, clRed},
    {3, 0, 0, clRed},   {3, 3, 3, clWhite}, {3, 7, 5, clYellow}, {3, 5, 3, clRed},
};

// The screens zoetra-cli render writes for these bytes (the same pass, in this process).
std::vector<TGIFRenderedFrame> renderedFrames(const std::vector<std::uint8_t>& bytes)
{
    TGIFImage gif;
    MemoryStream stream(bytes);
    gif.LoadFromStream(stream);
    return RenderAnimation(gif).frames;
}

void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    writeFileAtomically(path.toStdString(), bytes.data(), bytes.size());
}

class OpenAnimationTest : public ScriptedMainWindowTest {
protected:
    // The frames must be the rendered screens pixel for pixel, with the images' delays.
    void expectFramesAre(const std::vector<TGIFRenderedFrame>& rendered)
    {
        ASSERT_EQ(window_->frameCount(), int(rendered.size()));
        for (std::size_t i = 0; i < rendered.size(); ++i) {
            const int row = int(i);
            ASSERT_NE(window_->FrameImage(row), nullptr);
            const Bitmap& picture = window_->frames().picture(row);
            EXPECT_TRUE(picture.samePixels(rendered[i].screen)) << "frame " << i;
            EXPECT_FALSE(picture.transparent()) << "frame " << i;
            EXPECT_EQ(window_->GetFrameDelay(row), rendered[i].delay) << "frame " << i;
        }
    }

};

TEST_F(OpenAnimationTest, EveryImageOpensAsThePictureTheAnimationShows)
{
    window_->AddImageFile([&] {
        const QString path = dir_.filePath("old.bmp");
        Bitmap old(20, 10, pf24bit);
        old.saveToFile(path.toStdString());
        return path;
    }()); // replaced by the opened file
    const std::vector<std::uint8_t> bytes = animationBytes(kPartialImages);
    chosenFile_ = dir_.filePath("partial.gif");
    writeBytes(chosenFile_, bytes);
    window_->Open2->trigger();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(dialogFilters_, QStringList{"GIF Files (*.gif)"});
    EXPECT_EQ(window_->OpenDialog1InitialDir, dir_.path());

    ASSERT_EQ(window_->frameCount(), 4);
    EXPECT_EQ(window_->FrameWidth, 8);
    EXPECT_EQ(window_->FrameHeight, 6);
    const QStringList lines{"Frame1=0", "Frame2=500", "Frame3=20", "Frame4=7"};
    window_->ScrollBoxSource->setZoom(TFrameStrip::kOwnSize);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(window_->frames().lineText(i), lines[i]);
        EXPECT_EQ(stripFramePos(*window_, i), QPoint(i * 13, 0));
    }
    for (const ShownPixel& p : kShownPixels)
        EXPECT_EQ(window_->frames().picture(p.frame).pixel(p.x, p.y), p.color)
            << "frame " << p.frame << " at " << p.x << "," << p.y;
    expectFramesAre(renderedFrames(bytes));
    // The pointer shows no line of the frames that are gone: the current frame's, or nothing.
    const int current = window_->frames().currentIndex();
    EXPECT_EQ(window_->FramePointer->text(), current < 0 ? QString() : window_->frames().lineText(current));
}

TEST_F(OpenAnimationTest, TheOptimizedSampleOpensWithAllItsFramesAsRenderShowsThem)
{
    const std::string sample = std::string(ZOETRA_SAMPLE_DIR) + "/gifplayer-muybridge.gif";
    const std::vector<std::uint8_t> bytes = readFileBytes(sample);
    const std::vector<TGIFRenderedFrame> rendered = renderedFrames(bytes);
    ASSERT_EQ(rendered.size(), 380u);
    const QString report = window_->OpenGIF(QString::fromStdString(sample));
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
    expectFramesAre(rendered);
    EXPECT_EQ(window_->FrameWidth, 472);
    EXPECT_EQ(window_->FrameHeight, 298);
}

TEST_F(OpenAnimationTest, AddGIFFrameAppendsTheShownPictureFittedToTheFrames)
{
    const std::vector<std::uint8_t> bytes = animationBytes(kPartialImages);
    TGIFImage gif;
    MemoryStream stream(bytes);
    gif.LoadFromStream(stream);
    window_->AddGIFFrame(gif, 3);
    ASSERT_EQ(window_->frameCount(), 1);
    EXPECT_EQ(window_->frames().lineText(0), "Frame1=7");
    EXPECT_TRUE(window_->frames().picture(0).samePixels(renderedFrames(bytes)[3].screen));

    // A frame of twice the size: the picture is stretched into it.
    window_->ClearFrames();
    answers_ = {"16", "12"};
    window_->goNewClick();
    ASSERT_EQ(window_->frameCount(), 1);
    window_->AddGIFFrame(gif, 2);
    window_->AddGIFFrame(gif, 4); // no such image: nothing
    ASSERT_EQ(window_->frameCount(), 2);
    const Bitmap& fitted = window_->frames().picture(1);
    EXPECT_EQ(fitted.width(), 16);
    EXPECT_EQ(fitted.pixel(1, 1), clBlue);
    EXPECT_EQ(fitted.pixel(6, 6), clWhite);
    EXPECT_EQ(window_->GetFrameDelay(1), 20);
}

TEST_F(OpenAnimationTest, AddingAGIFFileAppendsEveryFrameAndPngIsComposedOverWhite)
{
    QImage png(8, 6, QImage::Format_ARGB32);
    png.fill(qRgba(0, 0, 0, 0));
    png.setPixel(1, 1, qRgba(0, 0, 255, 255));
    const QString pngPath = dir_.filePath("picture.png");
    ASSERT_TRUE(png.save(pngPath, "PNG"));
    const QString gifPath = dir_.filePath("partial.GIF");
    writeBytes(gifPath, animationBytes(kPartialImages));

    EXPECT_TRUE(window_->AddImageFile(pngPath).isEmpty());
    EXPECT_TRUE(window_->AddImageFile(gifPath).isEmpty());
    ASSERT_EQ(window_->frameCount(), 5);
    EXPECT_EQ(window_->frames().picture(0).pixel(1, 1), clBlue);
    EXPECT_EQ(window_->frames().picture(0).pixel(4, 4), clWhite);
    EXPECT_EQ(window_->frames().lineText(0), "Frame1=10"); // the default delay
    EXPECT_EQ(window_->frames().lineText(2), "Frame3=500");
    window_->ScrollBoxSource->setZoom(TFrameStrip::kOwnSize);
    EXPECT_EQ(stripFramePos(*window_, 4), QPoint(4 * 13, 0));
    for (const ShownPixel& p : kShownPixels)
        EXPECT_EQ(window_->frames().picture(1 + p.frame).pixel(p.x, p.y), p.color)
            << "frame " << p.frame << " at " << p.x << "," << p.y;
}

TEST_F(OpenAnimationTest, ADamagedFileOpensWithOneWarningBoxNamingIt)
{
    std::vector<std::uint8_t> bytes = animationBytes(kPartialImages);
    bytes.resize(bytes.size() - 4); // the trailer and the end of the last image's data
    chosenFile_ = dir_.filePath("damaged.gif");
    writeBytes(chosenFile_, bytes);
    window_->Open2->trigger();
    ASSERT_EQ(warnings_.size(), 1) << messages_.join("\n").toStdString();
    EXPECT_EQ(messages_.size(), 1);
    const QString report = warnings_.front();
    EXPECT_TRUE(report.startsWith("The file \"" + chosenFile_ + "\" was read with warnings:")) << report.toStdString();
    EXPECT_TRUE(report.contains(gifmsg::PrematureEnd)) << report.toStdString();
    EXPECT_GE(window_->frameCount(), 3);
    EXPECT_EQ(window_->frames().lineText(1), "Frame2=500");
}

TEST_F(OpenAnimationTest, FilesThatCannotBeReadAreNamedInAWarningAndLeaveTheFrames)
{
    const QString kept = dir_.filePath("kept.bmp");
    Bitmap(20, 10, pf24bit).saveToFile(kept.toStdString());
    window_->AddImageFile(kept);
    const QString damaged = dir_.filePath("damaged.gif");
    writeBytes(damaged, {'G', 'I', 'F', '8', '9', 'a', 0x10, 0x00});
    const QString brokenPng = dir_.filePath("broken.png");
    writeBytes(brokenPng, {0x89, 'P', 'N', 'G', 1, 2, 3});
    const QString missing = dir_.filePath("missing.gif");

    for (const QString& file : {damaged, missing}) {
        chosenFile_ = file;
        warnings_.clear();
        messages_.clear();
        window_->Open2Click();
        ASSERT_EQ(warnings_.size(), 1) << file.toStdString();
        EXPECT_EQ(messages_.size(), 1);
        EXPECT_TRUE(warnings_.front().contains("\"" + file + "\"")) << warnings_.front().toStdString();
        EXPECT_EQ(window_->frameCount(), 1);
    }
    for (const QString& file : {damaged, brokenPng}) {
        try {
            window_->AddImageFile(file);
            ADD_FAILURE() << file.toStdString() << ": no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + file.toStdString() + "\""), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(window_->frameCount(), 1);
}

// Opening reports its progress frame by frame; a cancelled open leaves the frames, their
// history and "changed since saved" as they were, and stores nothing.
TEST(OpenAnimationProgress, ProgressCountsEveryFrameAndCancelLeavesTheFrames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("partial.gif");
    writeBytes(path, animationBytes(kPartialImages));
    for (const int cancelAt : {0, 2, 4}) { // 0: never
        SCOPED_TRACE(cancelAt);
        std::vector<std::pair<int, int>> steps;
        TZoetraF::Hooks hooks;
        hooks.progress = [&](const QString& what, int done, int total) {
            EXPECT_EQ(what, "Opening partial.gif...");
            steps.emplace_back(done, total);
            return done != cancelAt;
        };
        TZoetraF window(dir.filePath("zoetra.ini"), hooks);
        window.Append(Bitmap(20, 10, pf24bit));
        window.frames().markSaved();
        const std::int64_t stored = window.frames().store().statistics().pictures;
        EXPECT_TRUE(window.OpenGIF(path).isEmpty());
        const std::vector<std::pair<int, int>> all{{1, 4}, {2, 4}, {3, 4}, {4, 4}};
        const std::vector<std::pair<int, int>> expected(all.begin(), cancelAt == 0 ? all.end() : all.begin() + cancelAt);
        EXPECT_EQ(steps, expected);
        if (cancelAt == 0) {
            EXPECT_EQ(window.frameCount(), 4);
            EXPECT_TRUE(window.frames().isModified());
            continue;
        }
        EXPECT_EQ(window.frameCount(), 1);
        EXPECT_EQ(window.frames().lineText(0), "Frame1=10");
        EXPECT_EQ(window.FrameWidth, 20);
        EXPECT_FALSE(window.frames().isModified());
        EXPECT_EQ(window.frames().historySteps(), 1); // the Append only
        EXPECT_EQ(window.frames().store().statistics().pictures, stored);
    }
}

TEST(AnimationFrames, FramesBeyondTheLimitTogetherAreRefusedBeforeAnyIsMade)
{
    // Five 1 x 1 images on a logical screen of 16384 x 16384: five frames of 256 Mi pixels
    // (750 MiB each) would be made.
    TGIFImage gif;
    for (int i = 0; i < 5; ++i) {
        auto frame = std::make_unique<TGIFSubImage>(&gif);
        frame->SetBounds(i, 0, 1, 1);
        frame->ColorMap().Add(clRed);
        gif.Add(std::move(frame));
    }
    gif.SetWidth(16384);
    gif.SetHeight(16384);
    try {
        animationFrames(gif);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string(gifmsg::TooManyFramePixels) + " (5 frames of 16384 x 16384 pixels)");
    }
}

TEST(FileWarnings, EachTextOnceWithItsCountInTheOrderFirstReported)
{
    FileWarnings warnings;
    EXPECT_TRUE(warnings.empty());
    const FileWarningSink sink = warnings.sink();
    for (const char* text : {"Premature end of data", "Invalid color index", "Premature end of data",
                             "Premature end of data"})
        sink(text);
    EXPECT_EQ(warnings.report("/a/b.gif"), "The file \"/a/b.gif\" was read with warnings:\n"
                                           "Premature end of data (3 times)\n"
                                           "Invalid color index");
    EXPECT_EQ(fileErrorText("/a/b.gif", "Invalid GIF signature"), "Cannot read the file \"/a/b.gif\": Invalid GIF signature");
    const std::string naming = "Cannot open file \"/a/b.gif\". No such file or directory";
    EXPECT_EQ(fileErrorText("/a/b.gif", naming), naming);
}

// zoetra-cli assemble takes every frame of a GIF input the same way, so re-encoding an
// animation of partial images keeps what it shows and its delays.
TEST(AssembleCommand, AGIFInputGivesEveryShownFrameWithItsDelay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<std::uint8_t> bytes = animationBytes(kPartialImages);
    const QString input = dir.filePath("partial.gif");
    writeBytes(input, bytes);
    const std::string out = dir.filePath("out.gif").toStdString();
    const CliRun run = runCli("assemble -o " + out + " " + input.toStdString(), CliStderr::Merge);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("4 frames"), std::string::npos) << run.out;

    const std::vector<TGIFRenderedFrame> original = renderedFrames(bytes);
    const std::vector<TGIFRenderedFrame> reencoded = renderedFrames(readFileBytes(out));
    ASSERT_EQ(reencoded.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_TRUE(reencoded[i].screen.samePixels(original[i].screen)) << "frame " << i;
        EXPECT_EQ(reencoded[i].delay, original[i].delay) << "frame " << i;
    }

    // --delay sets every frame's delay; a damaged input still gives its frames and warnings
    // naming it, as every subcommand prints them.
    std::vector<std::uint8_t> damaged = bytes;
    damaged.resize(damaged.size() - 4);
    const QString damagedInput = dir.filePath("damaged.gif");
    writeBytes(damagedInput, damaged);
    const CliRun second =
        runCli("assemble --delay 33 -o " + out + " " + damagedInput.toStdString(), CliStderr::Merge);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("warning: " + damagedInput.toStdString() + ": "), std::string::npos)
        << second.out;
    for (const TGIFRenderedFrame& frame : renderedFrames(readFileBytes(out)))
        EXPECT_EQ(frame.delay, 33);
}

} // namespace

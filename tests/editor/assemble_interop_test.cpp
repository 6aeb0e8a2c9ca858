// zoetra-cli assemble on the sample photos; giflib reads the result back.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gif_lib.h>
#include "tests/support/cli_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the command with stderr merged into stdout, appends that text to out so the caller can
// print it on failure, and returns the exit status.
int runCli(const std::string& arguments, std::string& out)
{
    const CliRun run = ::runCli(arguments, CliStderr::Merge);
    out += run.out;
    return run.status;
}

// The loop count of the NETSCAPE2.0 extension in front of the first image; -1 without one.
int loopCountOf(const SavedImage& image)
{
    // Stops one short of the last block because the loop count sits in the data block that follows
    // the NETSCAPE2.0 header block.
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0") {
            const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
            // The sub-block must start with 1 and holds the count little-endian in its next two
            // bytes, so bytes {1, 0xFF, 0xFF} give 65535.
            if (data.ByteCount >= 3 && data.Bytes[0] == 1)
                return data.Bytes[1] | data.Bytes[2] << 8;
        }
    }
    return -1;
}

TEST(AssembleInterop, GiflibReadsTheFramesDelaysAndLoopCountOfPhotos)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir samples(QStringLiteral(ZOETRA_SAMPLE_DIR));
    // The photos as BMP and JPEG files, and one GIF photo as it is.
    const std::pair<const char*, const char*> photos[] = {
        {"hat.png", "hat.bmp"}, {"bricks-color.png", "bricks.jpg"}, {"hibiscus.regular.png", "hibiscus.bmp"}};
    std::string files;
    for (const auto& [png, copy] : photos) {
        const QImage image(samples.filePath(png));
        ASSERT_FALSE(image.isNull()) << png;
        const QString path = dir.filePath(copy);
        ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888).save(path));
        files += " " + path.toStdString();
    }
    // The dithered GIF is passed unconverted as the fourth input, so every run expects 4 frames.
    files += " " + samples.filePath("bricks-dither.gif").toStdString();
    // The assembled screen size is expected to equal this first photo's size.
    const QImage first(samples.filePath("hat.png"));

    // The GIF's image keeps its own delay (0, as stored) unless --delay sets every frame's.
    struct Case {
        std::string options;
        int delay, gifDelay, loops;
    };
    // With no options, the converted photos get a delay of 10 and the loop count is 0.
    const Case cases[] = {
        {"", 10, 0, 0},
        {"--delay 25 --loop 3 --merge --crop", 25, 25, 3},
        {"--delay=7 --loop=65535 --palette quantize --bits 4 --dither nearest --transparent", 7, 7, 65535},
    };
    for (const Case& c : cases) {
        // Each case writes the same path, overwriting the previous run's file.
        const std::string out = dir.filePath("photos.gif").toStdString();
        std::string output;
        ASSERT_EQ(runCli("assemble -o " + out + " " + c.options + files, output), 0) << output;
        EXPECT_NE(output.find(" bytes, 4 frames"), std::string::npos) << output;

        int error = 0;
        GifFileType* gif = DGifOpenFileName(out.c_str(), &error);
        ASSERT_NE(gif, nullptr) << GifErrorString(error);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
        EXPECT_EQ(gif->ImageCount, 4) << c.options;
        EXPECT_EQ(gif->SWidth, first.width());
        EXPECT_EQ(gif->SHeight, first.height());
        // Only the first image carries the loop extension; later images are checked for -1 below.
        EXPECT_EQ(loopCountOf(gif->SavedImages[0]), c.loops) << c.options;
        for (int i = 0; i < gif->ImageCount; ++i) {
            GraphicsControlBlock control;
            ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK) << i;
            // Image 3 comes from the GIF input, which keeps its stored delay unless --delay is
            // given.
            EXPECT_EQ(control.DelayTime, i == 3 ? c.gifDelay : c.delay) << c.options << " image " << i;
            if (i > 0) {
                EXPECT_EQ(loopCountOf(gif->SavedImages[i]), -1);
            }
        }
        DGifCloseFile(gif, &error);
    }
}

} // namespace

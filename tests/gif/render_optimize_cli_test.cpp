// zoetra-cli render and optimize, run as a program on crafted files.

#include "gif_test_support.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "platform/stream.h"

#include <QImage>
#include "tests/support/cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace giftest;

namespace {

// 2x1 screen, global table (i, 2i, 3i): image 0 fills it with index 1 and restores to the
// background, image 1 draws index 2 at x = 1 only; loop extension 3, delays 0 and 1.
Bytes twoFrames()
{
    return screen(2, 1, 2) + appExtension("NETSCAPE2.0", {Bytes{1, 3, 0}}) + gce(0, 2) + descriptor(0, 0, 2, 1) +
           literalImageData({1, 1}, 2) + gce(1, 1) + descriptor(1, 0, 1, 1) + literalImageData({2}, 2) + Bytes{0x3B};
}

// Two 16x16 frames of noise, each with a local table of its own 4 colours: one merged table of 8
// colours needs a wider code for every pixel, so merging makes the file larger.
Bytes twoDisjointLocalTables()
{
    TGIFImage image;
    std::uint32_t seed = 12345;
    for (int f = 0; f < 2; ++f) {
        auto frame = std::make_unique<TGIFSubImage>(&image);
        frame->SetBounds(0, 0, 16, 16);
        for (int i = 0; i < 4; ++i)
            frame->ColorMap().Add(rgbColor(std::uint8_t(40 * i + 100 * f), std::uint8_t(f * 200), std::uint8_t(i * 9)));
        for (auto& pixel : frame->Data()) {
            seed = seed * 1103515245u + 12345u;
            pixel = std::uint8_t((seed >> 16) & 3);
        }
        image.Add(std::move(frame));
    }
    return writeGif(image);
}

// Sets an environment variable for the life of the object (unset when value is null).
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(RenderCommand, WritesTheScreenAfterEachFrameAndTheWaits)
{
    const auto dir = tempDir("render");
    const Bytes file = twoFrames();
    writeFileAtomically(dir / "a.gif", file.data(), file.size());
    const CliRun run = runCli("render --background 0a0b0c " + (dir / "a.gif").string() + " " + (dir / "out").string());
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "000: image 0, delay 10 (100 ms)\n001: image 1, delay 3 (30 ms)\nloops: 3, from image 0\n");
    QImage first((dir / "out" / "000.png").c_str());
    QImage second((dir / "out" / "001.png").c_str());
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(first.pixel(1, 0), qRgb(1, 2, 3));
    // Image 0 was restored to the background before image 1.
    EXPECT_EQ(second.pixel(0, 0), qRgb(10, 11, 12));
    EXPECT_EQ(second.pixel(1, 0), qRgb(2, 4, 6));

    EXPECT_EQ(runCli("render " + (dir / "a.gif").string()).status, 2);
    EXPECT_EQ(runCli("render --background red a b").status, 2);
    EXPECT_EQ(runCli("render " + (dir / "missing.gif").string() + " " + (dir / "x").string()).status, 1);
}

// A file that can show nothing is an error naming it, not an empty folder and status 0.
TEST(RenderCommand, RefusesAFileThatShowsNothing)
{
    const auto dir = tempDir("render-nothing");
    const Bytes pixel = descriptor(0, 0, 1, 1) + literalImageData({1}, 2);
    const struct {
        const char* name;
        Bytes bytes;
        const char* error; // after the quoted file name
    } cases[] = {
        {"zero.gif", screen(0, 0, 1) + pixel + Bytes{0x3B}, " has a logical screen of 0 x 0 pixels: no frame can be shown"},
        {"flat.gif", screen(3, 0, 1) + pixel + Bytes{0x3B}, " has a logical screen of 3 x 0 pixels: no frame can be shown"},
        {"none.gif", screen(2, 2, 1) + Bytes{0x3B}, " holds no image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileAtomically(dir / c.name, c.bytes.data(), c.bytes.size());
        const std::string file = (dir / c.name).string();
        const CliRun run = runCli("render " + file + " " + (dir / "out").string(), CliStderr::Only);
        EXPECT_EQ(run.status, 1);
        const std::string error = "error: \"" + file + "\"" + c.error + "\n";
        ASSERT_GE(run.out.size(), error.size()) << run.out;
        EXPECT_EQ(run.out.substr(run.out.size() - error.size()), error) << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "000.png"));
    }
}

TEST(OptimizeCommand, WritesTheOptimizedFileAndReportsSizes)
{
    const auto dir = tempDir("optimize");
    // Two identical full frames: merging and cropping removes the second.
    const Bytes file = screen(2, 1, 2) + gce(5, 1) + descriptor(0, 0, 2, 1) + literalImageData({1, 2}, 2) + gce(5, 1) +
                       descriptor(0, 0, 2, 1) + literalImageData({1, 2}, 2) + Bytes{0x3B};
    writeFileAtomically(dir / "a.gif", file.data(), file.size());
    const CliRun run = runCli("optimize --merge --crop " + (dir / "a.gif").string() + " " + (dir / "b.gif").string());
    ASSERT_EQ(run.status, 0);
    const Bytes out = readFileBytes(dir / "b.gif");
    EXPECT_EQ(run.out, "before: " + std::to_string(file.size()) + " bytes\nafter: " + std::to_string(out.size()) + " bytes\n");
    const ReadResult read = readGif(out);
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.image->Images().Count(), 1);

    EXPECT_EQ(runCli("optimize --bogus a b").status, 2);
    EXPECT_EQ(runCli("optimize " + (dir / "a.gif").string()).status, 2);
}

// Comments are data: a zero byte inside one is kept with everything after it, unless --cleanup
// drops the comment.
TEST(OptimizeCommand, KeepsEveryByteOfComments)
{
    const auto dir = tempDir("optimize-comment");
    // 74 bytes with a zero byte after the first 54.
    const Bytes comment = text(std::string(54, 'c')) + Bytes{0} + text(std::string(19, 'd'));
    const Bytes frame = gce(5, 1) + descriptor(0, 0, 2, 1) + literalImageData({1, 2}, 2);
    const Bytes file = screen(2, 1, 2) + Bytes{0x21, 0xFE} + subBlocks(comment) + frame + frame + Bytes{0x3B};
    writeFileAtomically(dir / "a.gif", file.data(), file.size());
    const Bytes block = Bytes{0x21, 0xFE, 74} + comment + Bytes{0};
    for (const bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup);
        const std::string options = cleanup ? "--merge --crop --cleanup " : "--merge --crop ";
        const CliRun run = runCli("optimize " + options + (dir / "a.gif").string() + " " + (dir / "b.gif").string());
        ASSERT_EQ(run.status, 0);
        const Bytes out = readFileBytes(dir / "b.gif");
        ASSERT_LT(out.size(), file.size()); // the optimized file, not the input's bytes
        const bool kept = std::search(out.begin(), out.end(), block.begin(), block.end()) != out.end();
        EXPECT_EQ(kept, !cleanup);
    }
}

// A file without an image that has pixels, or one that --crop leaves nothing of, says so (it
// said "Unsupported GIF version").
TEST(OptimizeCommand, SaysWhatIsWrongWithAFileThatShowsNothing)
{
    const auto dir = tempDir("optimize-nothing");
    const struct {
        const char* name;
        Bytes bytes;
        const char* options;
        const char* error; // after the quoted file name
    } cases[] = {
        {"empty.gif", screen(2, 2, 1) + Bytes{0x3B}, "", " holds no image"},
        {"comment.gif", screen(2, 2, 1) + Bytes{0x21, 0xFE} + subBlocks(text("hi")) + Bytes{0x3B}, "--cleanup ",
         " holds no image"},
        {"clear.gif", screen(2, 1, 1) + gce(5, 0, 0) + descriptor(0, 0, 2, 1) + literalImageData({0, 0}, 2) + Bytes{0x3B},
         "--crop ", " shows nothing: every frame is transparent and --crop removes them all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileAtomically(dir / c.name, c.bytes.data(), c.bytes.size());
        const std::string file = (dir / c.name).string();
        const CliRun run =
            runCli(std::string("optimize ") + c.options + file + " " + (dir / "out.gif").string(), CliStderr::Only);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "error: \"" + file + "\"" + c.error + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.gif"));
    }
}

TEST(OptimizeCommand, NeverWritesAFileLargerThanItsInput)
{
    const auto dir = tempDir("optimize-larger");
    const Bytes file = twoDisjointLocalTables();
    writeFileAtomically(dir / "a.gif", file.data(), file.size());
    // OUT exists already: it is replaced by the input's bytes.
    const Bytes old = {'o', 'l', 'd'};
    writeFileAtomically(dir / "b.gif", old.data(), old.size());
    const CliRun run = runCli("optimize " + (dir / "a.gif").string() + " " + (dir / "b.gif").string(), CliStderr::Merge);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(readFileBytes(dir / "b.gif"), file);
    const std::string size = std::to_string(file.size());
    const std::string expectedStart = "before: " + size + " bytes\nafter: " + size + " bytes\nnot smaller when optimized (";
    ASSERT_EQ(run.out.substr(0, expectedStart.size()), expectedStart) << run.out;
    // The size the optimized file would have had is larger.
    EXPECT_GT(std::stoul(run.out.substr(expectedStart.size())), file.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 31), "bytes): kept the input's bytes\n") << run.out;
}

TEST(CliHelp, EachSubcommandPrintsItsOwnUsage)
{
    for (const char* command : {"info", "frames", "reduce", "assemble", "render", "optimize"}) {
        SCOPED_TRACE(command);
        const CliRun run = runCli(std::string(command) + " --help", CliStderr::Merge);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("Usage: zoetra-cli " + std::string(command) + " ", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("Commands:"), std::string::npos) << run.out; // not the whole tool's help
        EXPECT_EQ(runCli(std::string("help ") + command).out, run.out);
    }
    // After "--" it is a file name.
    EXPECT_EQ(runCli("optimize -- --help").status, 2);
    EXPECT_EQ(runCli("help nosuchcommand").status, 2);
}

TEST(CliDiagnostics, PaintingWithoutARuntimeFolderPrintsNoQtWarnings)
{
    const auto dir = tempDir("render-quiet");
    const Bytes file = twoFrames();
    writeFileAtomically(dir / "a.gif", file.data(), file.size());
    const ScopedEnvironment noRuntimeDir("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnvironment platform("QT_QPA_PLATFORM", nullptr); // the tool picks its own
    const CliRun run = runCli("render " + (dir / "a.gif").string() + " " + (dir / "out").string(), CliStderr::Merge);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "000: image 0, delay 10 (100 ms)\n001: image 1, delay 3 (30 ms)\nloops: 3, from image 0\n");
}

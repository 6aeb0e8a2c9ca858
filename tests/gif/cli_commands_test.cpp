// zoetra-cli info and frames, run as a program on sample and crafted files.

#include "gif_test_support.h"
#include "platform/stream.h"

#include <QImage>
#include <gif_lib.h>
#include "tests/support/cli_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace giftest;

namespace {

// Writes the crafted bytes through writeFileAtomically.
void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    writeFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace

TEST(CliCommands, InfoListsBlocksWarningsAndErrors)
{
    const auto dir = tempDir("info");
    const Bytes file = screen(4, 2, 1, "89a", 1, 0) + appExtension("NETSCAPE2.0", {Bytes{1, 3, 0}}) + gce(12, 2, 1) +
                       Bytes{0x21, 0xFE} + subBlocks(text("hi \"there\"") + Bytes{0xE9, 0x01}) + descriptor(0, 0, 4, 2, 0, true) +
                       literalImageData({0, 1, 0, 1, 1, 0, 1, 0}, 2) + appExtension("XMP DataXMP", {Bytes{1, 2}, Bytes{3}}) +
                       Bytes{0x3B};
    writeFile(dir / "a.gif", file);
    const CliRun listing = runCli("info " + (dir / "a.gif").string());
    EXPECT_EQ(listing.status, 0);
    // Extensions are listed under the image that follows them. The XMP block before the trailer
    // therefore belongs to an empty image 1 of size 0 × 0.
    EXPECT_EQ(listing.out, "version: 89a\n"
                        "logical screen: width 4, height 2, packed fields 0xF0, background index 1, aspect ratio 0\n"
                        "global colors: 2\n"
                        "image 0: left 0, top 0, width 4, height 2, interlaced yes, local colors 0, empty no\n"
                        "  loop: identifier \"NETSCAPE2.0\", loops 3\n"
                        "  graphic control: delay 12, disposal 2, user input no, transparent yes, transparent index 1\n"
                        "  comment: [\"hi \\\"there\\\"\\xe9\\x01\"]\n"
                        "image 1: left 0, top 0, width 0, height 0, interlaced no, local colors 0, empty yes\n"
                        "  application: identifier \"XMP DataXMP\", block sizes [2, 1]\n");

    // Only fragments are checked, so key order and spacing in the JSON are free.
    const CliRun json = runCli("info --json " + (dir / "a.gif").string());
    EXPECT_EQ(json.status, 0);
    for (const char* key : {"\"version\": \"89a\"", "\"width\": 4", "\"height\": 2", "\"background_index\": 1",
                            "\"aspect_ratio\": 0", "\"global_colors\": 2", "\"interlaced\": true", "\"local_colors\": 0",
                            "\"empty\": true", "\"type\": \"loop\"", "\"loops\": 3", "\"transparent_index\": 1",
                            "\"lines\": [\"hi \\\"there\\\"\\u00e9\\u0001\"]", "\"block_sizes\": [2, 1]",
                            "\"warnings\": []", "\"error\": null"})
        EXPECT_NE(json.out.find(key), std::string::npos) << key << "\n" << json.out;

    // Warnings in the order they were reported.
    writeFile(dir / "c.gif", screen(2, 2, 1) + descriptor(0, 0, 2, 2) + literalImageData({0, 1, 1, 0}, 2) + Bytes{0x3C});
    // 0x3C is not a block label. It yields an unknown-block warning, then a trailer warning, in
    // that order.
    const CliRun warned = runCli("info " + (dir / "c.gif").string());
    EXPECT_EQ(warned.status, 0);
    EXPECT_NE(warned.out.find("warning: Unknown GIF block type\nwarning: Invalid Image trailer\n"), std::string::npos)
        << warned.out;
    const CliRun warnedJson = runCli("info --json " + (dir / "c.gif").string());
    EXPECT_NE(warnedJson.out.find("\"warnings\": [\"Unknown GIF block type\", \"Invalid Image trailer\"]"),
              std::string::npos)
        << warnedJson.out;

    // A fatal error: what was read is still printed, the error under "error", status 1.
    writeFile(dir / "b.gif", screen(2, 2, 1) + descriptor(0, 0, 2, 2) + literalImageData({0, 1, 1, 0}, 2) +
                                 Bytes{0x21, 0x01, 12, 0, 0});
    // The extension declares a 12-byte block but only two bytes follow. Reading fails after the
    // frame, which is still reported with status 1.
    const CliRun bad = runCli("info --json " + (dir / "b.gif").string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("\"error\": \"Premature end of data\""), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("\"width\": 2, \"height\": 2"), std::string::npos) << bad.out;

    // Usage errors (no file, unknown option) exit with status 2, while an unreadable file exits
    // with 1.
    EXPECT_EQ(runCli("info").status, 2);
    EXPECT_EQ(runCli("info --bogus x.gif").status, 2);
    EXPECT_EQ(runCli("info " + (dir / "missing.gif").string()).status, 1);
}

TEST(CliCommands, EverySubcommandReadingAGifPrintsItsWarningsOnStandardError)
{
    const auto dir = tempDir("warnings");
    // render starts Qt, which otherwise reports its missing runtime folder on standard error.
    const auto runtime = dir / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // The last argument 0 keeps any XDG_RUNTIME_DIR already set.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
    const Bytes frame = descriptor(0, 0, 2, 2) + literalImageData({0, 1, 1, 0}, 2);
    // Two frames and one graphic control block with nothing unusual, so no command may warn.
    writeFile(dir / "sound.gif", screen(2, 2, 1) + gce(5, 0) + frame + frame + Bytes{0x3B});
    // An extension of a label no one reads, and an image descriptor without image data.
    writeFile(dir / "damaged.gif", screen(2, 2, 1) + Bytes{0x21, 0x44, 0} + frame + descriptor(0, 0, 2, 2) + Bytes{0x3B});
    const std::string damaged = (dir / "damaged.gif").string();
    const std::string warnings = "warning: " + damaged + ": Unknown extension type skipped\n" + "warning: " + damaged +
                                 ": Missing image data\n";
    const struct {
        const char* name;
        std::string arguments; // FILE stands for the file read
    } commands[] = {
        {"info", "info FILE"},
        {"info --json", "info --json FILE"},
        {"frames", "frames FILE " + (dir / "frames").string()},
        {"render", "render FILE " + (dir / "render").string()},
        {"optimize", "optimize FILE " + (dir / "optimized.gif").string()},
    };
    for (const auto& c : commands) {
        for (const char* name : {"sound.gif", "damaged.gif"}) {
            std::string arguments = c.arguments;
            const std::string path = (dir / name).string();
            // Substitutes the file's path for the FILE placeholder.
            arguments.replace(arguments.find("FILE"), 4, path);
            // Here run.out holds standard error only, so any stray output would break the exact
            // comparison.
            const CliRun run = runCli(arguments, CliStderr::Only);
            EXPECT_EQ(run.status, 0) << c.name << " " << name;
            EXPECT_EQ(run.out, path == damaged ? warnings : "") << c.name << " " << name;
        }
    }
    // A read error still follows the warnings before it.
    writeFile(dir / "broken.gif", screen(2, 2, 1) + descriptor(0, 0, 2, 2) + Bytes{0x21, 0x01, 12});
    // A descriptor without data followed by a truncated extension: one warning, then the read
    // error, both naming the file.
    const std::string broken = (dir / "broken.gif").string();
    for (const char* command : {"frames", "render", "optimize"}) {
        const CliRun run = runCli(std::string(command) + " " + broken + " " + (dir / "out").string(), CliStderr::Only);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.out, "warning: " + broken + ": Missing image data\nerror: Cannot read the file \"" + broken +
                               "\": Premature end of data\n")
            << command;
    }
}

// Every subcommand that reads a GIF names the file in its error, whatever the library says.
TEST(CliCommands, EveryErrorAboutAGifNamesTheFile)
{
    const auto dir = tempDir("errors");
    // Truncated inside an extension; signature.gif instead fails on its signature.
    writeFile(dir / "cut.gif", screen(2, 2, 1) + descriptor(0, 0, 2, 2) + Bytes{0x21, 0x01, 12});
    writeFile(dir / "signature.gif", text("PNG89a") + screen(2, 2, 1));
    const std::string out = (dir / "out").string();
    const std::string commands[] = {"info FILE",       "info --json FILE",        "frames FILE " + out,
                                    "explore FILE",    "render FILE " + out,      "optimize FILE " + out + ".gif",
                                    "gif2avi FILE " + out + ".avi", "assemble -o " + out + ".gif FILE"};
    for (const char* name : {"cut.gif", "signature.gif"}) {
        const std::string file = (dir / name).string();
        for (std::string arguments : commands) {
            arguments.replace(arguments.find("FILE"), 4, file);
            SCOPED_TRACE(arguments);
            const CliRun run = runCli(arguments, CliStderr::Only);
            EXPECT_EQ(run.status, 1);
            const std::size_t error = run.out.find("error: ");
            ASSERT_NE(error, std::string::npos) << run.out;
            // The quoted path must appear after "error: ", not merely in an earlier warning.
            EXPECT_NE(run.out.find("\"" + file + "\"", error), std::string::npos) << run.out;
        }
    }
}

TEST(CliCommands, FramesMatchGiflibImageForImage)
{
    for (const char* name : {"gifplayer-muybridge.gif", "bricks-dither.gif", "hibiscus.regular.gif"}) {
        const std::string path = std::string(ZOETRA_SAMPLE_DIR) + "/" + name;
        const auto dir = tempDir(std::string("frames-") + name);
        const CliRun run = runCli("frames " + path + " " + dir.string(), CliStderr::Merge);
        ASSERT_EQ(run.status, 0) << name << "\n" << run.out;

        int error = 0;
        // giflib decodes the same file independently as the reference.
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        ASSERT_TRUE(gif);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            // A frame uses its local colour map if it has one, otherwise the global map.
            const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            GraphicsControlBlock gcb{};
            // Frames without a graphic control block then count as fully opaque.
            gcb.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &gcb);
            char file[16];
            std::snprintf(file, sizeof file, "%03d.png", i); // these files have no image-less blocks
            QImage png(QString::fromStdString((dir / file).string()));
            ASSERT_FALSE(png.isNull()) << name << " " << file;
            // After conversion each pixel reads as bytes R, G, B, A.
            png = png.convertToFormat(QImage::Format_RGBA8888);
            ASSERT_EQ(png.width(), image.ImageDesc.Width);
            ASSERT_EQ(png.height(), image.ImageDesc.Height);
            int mismatches = 0;
            for (int y = 0; y < png.height(); ++y)
                for (int x = 0; x < png.width(); ++x) {
                    const int index = image.RasterBits[y * image.ImageDesc.Width + x];
                    const GifColorType c = map->Colors[index];
                    const std::uint8_t* p = png.constScanLine(y) + x * 4;
                    // Transparent pixels need alpha 0 and any colour. Opaque pixels need alpha 255
                    // and the exact map colour.
                    const int alpha = index == gcb.TransparentColor ? 0 : 255;
                    if (p[3] != alpha || (alpha && (p[0] != c.Red || p[1] != c.Green || p[2] != c.Blue)))
                        ++mismatches;
                }
            ASSERT_EQ(mismatches, 0) << name << " image " << i;
        }
        // No file past the last frame: frames writes exactly one PNG per image.
        EXPECT_FALSE(std::filesystem::exists(dir / (std::to_string(gif->ImageCount) + ".png")));
        DGifCloseFile(gif, &error);
    }
    // A missing output directory argument is a usage error.
    EXPECT_EQ(runCli("frames onlyone").status, 2);
}

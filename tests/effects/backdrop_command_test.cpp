// Runs zoetra-cli backdrop: the formula list, backdrops from options and from presets files, the
// byte each option drives, and wrong usage.

#include "effect_test_images.h"
#include "effects/model/quick_back.h"
#include "tests/support/cli_run.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test writes its picture to out.bmp inside its own ScratchDir, and result() reads that file
// back.
class BackdropCommand : public testing::Test {
protected:
    fs::path out() const { return dir_ / "out.bmp"; }

    // Loads whatever the last run wrote. EXPECT rather than ASSERT lets the caller still compare
    // pixels after a format mismatch.
    Bitmap result() const
    {
        Bitmap b;
        b.loadFromFile(out());
        EXPECT_EQ(b.pixelFormat(), pf24bit);
        return b;
    }

    ScratchDir dir_{"backdrop"};
};

TEST_F(BackdropCommand, ListsTheFormulasInIndexOrder)
{
    // --list prints one formula name per line, each ending in a newline, in index order from 0 to
    // kQuickBackFormulaCount - 1.
    const CliRun run = runCli("backdrop --list");
    ASSERT_EQ(run.status, 0);
    std::string expected;
    for (int index = 0; index < kQuickBackFormulaCount; ++index)
        expected += quickBackFormulaName(index) + "\n";
    EXPECT_EQ(run.out, expected);
}

TEST_F(BackdropCommand, RendersTheSettingsGiven)
{
    // With no options, the summary line shows the defaults: formulas 0,0,0, offsets 0,0,0 and
    // factor 255. Since every channel has the same formula and offset, the sampled pixel is grey.
    const CliRun plain = runCli("backdrop 4x4 " + out().string());
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_EQ(plain.out, out().string() + ": 4 x 4, 24 bits per pixel (backdrop formulas 0,0,0, offsets 0,0,0, factor 255)\n");
    EXPECT_EQ(bgrAt(result(), 3, 2), (Bgr{6, 6, 6}));

    // "red" is the first byte (blue in the file): Outer + 1 there, Inner + 2 in green, Sub in red.
    ASSERT_EQ(runCli("backdrop --formulas 18,17,Sub --offsets 1,2,0 --factor=16 20x10 " + out().string()).status, 0);
    const Bitmap b = result();
    EXPECT_EQ(b.width(), 20);
    EXPECT_EQ(bgrAt(b, 7, 3), (Bgr{8, 5, 4}));
    // A negative result wraps into the byte: -2 is stored as 256 - 2 = 254.
    EXPECT_EQ(bgrAt(b, 1, 3), (Bgr{2, 5, 254})); // (1 - 3) mod 16 = -2
    TQuickBackSettings settings;
    // The name Sub on the command line must give the same picture as formula index 2.
    settings.formulas = {18, 17, 2};
    settings.offsets = {1, 2, 0};
    settings.factor = 16;
    // The whole written picture must match renderQuickBack with the same settings, so the command
    // adds nothing of its own to the pixels.
    EXPECT_TRUE(b.samePixels(renderQuickBack(20, 10, settings)));
}

TEST_F(BackdropCommand, TakesAPresetOfAPresetsFile)
{
    const fs::path presets = dir_ / "PainterQB.txt";
    // Each preset is NAME= followed by seven numbers: three formulas, three offsets, then the
    // factor. Broken has only two numbers, and Zero has factor 0, below the allowed 16.
    std::ofstream(presets) << "Tiles=3,3,28,0,64,128,32\nBroken=1,2\nZero=1,2,3,0,0,0,0\n";
    ASSERT_EQ(runCli("backdrop --preset Tiles --presets " + presets.string() + " 33x21 " + out().string()).status, 0);
    TQuickBackSettings tiles;
    tiles.formulas = {3, 3, 28};
    tiles.offsets = {0, 64, 128};
    tiles.factor = 32;
    EXPECT_TRUE(result().samePixels(renderQuickBack(33, 21, tiles)));
    // Options beside the preset replace its values.
    ASSERT_EQ(runCli("backdrop --preset Tiles --presets " + presets.string() + " --factor 200 33x21 " + out().string()).status, 0);
    tiles.factor = 200;
    EXPECT_TRUE(result().samePixels(renderQuickBack(33, 21, tiles)));

    // Bad and missing presets are read errors naming the file; nothing is written.
    fs::remove(out());
    for (const char* name : {"Broken", "Zero", "Missing"}) {
        const CliRun run = runCli("backdrop --preset " + std::string(name) + " --presets " + presets.string() + " 4x4 " +
                                      out().string(),
                                  CliStderr::Only);
        // Failures while reading a presets file exit with status 1. Usage mistakes exit with
        // status 2.
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_NE(run.out.find(presets.string()), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string(name) == "Missing" ? "no preset named" : "Error in Presets"), std::string::npos)
            << run.out;
        EXPECT_FALSE(fs::exists(out())) << name;
    }
}

// Each case is a usage mistake. The run must exit with status 2, its captured error text must
// contain the listed message, and no file may be written.
TEST_F(BackdropCommand, WrongUsageIsStatusTwoWithAMessage)
{
    const std::string o = out().string();
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"backdrop --formulas 0,0,41 4x4 " + o, "--formulas takes R,G,B"},
        {"backdrop --formulas 0,0 4x4 " + o, "--formulas takes R,G,B"},
        {"backdrop --formulas 0,0,0,0 4x4 " + o, "--formulas takes R,G,B"},
        {"backdrop --formulas Prod,Nope,Sum 4x4 " + o, "--formulas takes R,G,B"},
        {"backdrop --offsets 0,256,0 4x4 " + o, "--offsets takes R,G,B, each from 0 to 255"},
        {"backdrop --offsets -1,0,0 4x4 " + o, "--offsets takes R,G,B"},
        {"backdrop --factor 15 4x4 " + o, "--factor takes a number from 16 to 255"},
        {"backdrop --factor 0 4x4 " + o, "--factor takes a number from 16 to 255"},
        {"backdrop --preset Tiles 4x4 " + o, "--preset NAME and --presets FILE go together"},
        {"backdrop --factor", "--factor needs a value"},
        {"backdrop --colour 1 4x4 " + o, "unknown option '--colour'"},
        {"backdrop 0x4 " + o, "the size must be WxH"},
        {"backdrop 70000x4 " + o, "the size must be WxH"},
        {"backdrop 4x4", "expected WxH OUT.bmp"},
        {"backdrop --list 4x4", "--list takes no other arguments"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments, CliStderr::Only);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.arguments << "\n" << run.out;
        // No earlier run in this test creates out.bmp, so a file here means a failing run wrote
        // output anyway.
        EXPECT_FALSE(fs::exists(out())) << c.arguments;
    }
}

} // namespace

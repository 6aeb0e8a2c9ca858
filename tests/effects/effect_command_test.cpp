// Runs zoetra-cli effect on pictures written by the test.

#include "effect_test_images.h"
#include "tests/support/cli_run.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture whose SetUp writes a fixed 2 x 2 picture to IN. The test runs the
// command on files() and reads OUT back through result(), so every test starts from the same
// input.
class EffectCommand : public testing::Test {
protected:
    void SetUp() override
    {
        // The four pixels are (blue, green, red) and differ in every channel, so each worked
        // result below can be checked channel by channel.
        bgrBitmap(2, 2, {{0, 100, 255}, {50, 128, 200}, {255, 0, 10}, {30, 60, 90}}).saveToFile(in());
    }

    fs::path in() const { return dir_ / "in.bmp"; }
    fs::path out() const { return dir_ / "out.bmp"; }
    // IN and OUT joined by one space, given last on every command line, after the method name and
    // its arguments.
    std::string files() const { return in().string() + " " + out().string(); }

    // Loads OUT and also expects it to be 24-bit; EXPECT_EQ does not stop the test, so the pixels
    // are still returned and compared when the format is wrong.
    std::vector<Bgr> result() const
    {
        Bitmap b;
        b.loadFromFile(out());
        EXPECT_EQ(b.pixelFormat(), pf24bit);
        return bgrPixels(b);
    }

    ScratchDir dir_{"effect"};
};

TEST_F(EffectCommand, ListsEveryMethodWithItsArguments)
{
    // Each entry need only occur somewhere in the listing's output, in any order; the argument
    // strings show the name:kind form and the choices spelled out with "|".
    const CliRun run = runCli("effect --list");
    ASSERT_EQ(run.status, 0);
    for (const char* line : {"ColorNoise", "amount:integer", "KeepBlue", "factor:real", "FilterGreen",
                             "lo:integer hi:integer", "Invert", "SplitLight", "count:integer", "GaussianBlur",
                             "band:integer amount:integer", "ShadowDownRight",
                             "SpotLight", "amount:integer left:integer top:integer right:integer bottom:integer",
                             "Resample", "filter:Box|Triangle|Hermite|Bell|B-Spline|Lanczos3|Mitchell support:real",
                             "shape:sqHorizontal|sqTop|sqBottom|sqDiamond|sqWaste|sqRound|sqRoundDouble", "Fold"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
}

TEST_F(EffectCommand, RunsOneMethodNamedInAnyCase)
{
    // The lower-case name resolves to KeepRed, as the summary line shows. Blue and green are
    // cleared and red halved with halves to even: 255 * 0.5 = 127.5 gives 128, 200 gives 100, 10
    // gives 5 and 90 gives 45.
    const CliRun run = runCli("effect keepred 0.5 " + files());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, out().string() + ": 2 x 2, 24 bits per pixel (effect KeepRed 0.5)\n");
    EXPECT_EQ(result(), (std::vector<Bgr>{{0, 0, 128}, {0, 0, 100}, {0, 0, 5}, {0, 0, 45}}));

    // Blue is kept only strictly between 0 and 255, as 255: the blues 0 and 255 fail and give
    // black, while 50 and 30 pass; green and red are cleared either way.
    ASSERT_EQ(runCli("effect FilterBlue 0 255 " + files()).status, 0);
    EXPECT_EQ(result(), (std::vector<Bgr>{{0, 0, 0}, {255, 0, 0}, {0, 0, 0}, {255, 0, 0}}));

    // OUT is written again from the same IN, so each run's result stands alone; -255 brings every
    // channel to 127.
    ASSERT_EQ(runCli("effect Contrast -255 " + files()).status, 0);
    EXPECT_EQ(result(), (std::vector<Bgr>{{127, 127, 127}, {127, 127, 127}, {127, 127, 127}, {127, 127, 127}}));
}

TEST_F(EffectCommand, SourceAndDestinationMethods)
{
    // Without --size the destination is a copy of IN: resampling to its own size keeps it.
    const CliRun same = runCli("effect resample triangle 1 " + files());
    ASSERT_EQ(same.status, 0) << same.out;
    // Triangle resampling with support 1 onto a destination of the same size gives back the input
    // exactly.
    EXPECT_EQ(result(), (std::vector<Bgr>{{0, 100, 255}, {50, 128, 200}, {255, 0, 10}, {30, 60, 90}}));

    // --size: Box resampling to 4 x 1 of the 2 x 2 picture (s = 3, rows at scale 1/2).
    const CliRun sized = runCli("effect --size 4x1 Resample box 0.5 " + files());
    ASSERT_EQ(sized.status, 0) << sized.out;
    // The output size comes from --size, and the choice argument is echoed as typed ("box"), not
    // as its listed spelling.
    EXPECT_EQ(sized.out, out().string() + ": 4 x 1, 24 bits per pixel (effect Resample box 0.5)\n");
    // Only the pixel count is checked here: 4 x 1 gives four pixels.
    EXPECT_EQ(result().size(), 4u);

    // --size as the background: ZoomOnto at scale 0.5 of a black 4 x 4 puts a 2 x 2 picture at (1, 1).
    ASSERT_EQ(runCli("effect --size=4x4 ZoomOnto 0.5 1 1 " + files()).status, 0);
    const std::vector<Bgr> zoomed = result();
    ASSERT_EQ(zoomed.size(), 16u);
    // In row order, index 0 is (0, 0) and 15 is (3, 3), both outside the placed 2 x 2 picture;
    // index 5 is (1, 1), inside it.
    EXPECT_EQ(zoomed[0], (Bgr{0, 0, 0}));
    EXPECT_NE(zoomed[5], (Bgr{0, 0, 0}));
    EXPECT_EQ(zoomed[15], (Bgr{0, 0, 0}));

    // Choice names match in any case: SQROUND selects sqRound. Only the status is checked.
    ASSERT_EQ(runCli("effect Squeeze 1 SQROUND " + files()).status, 0);
}

TEST_F(EffectCommand, BitmapEffectsOperationsAreListedAndRun)
{
    // The second table's operations appear in the same listing, with their own argument kinds and
    // choices.
    const CliRun list = runCli("effect --list");
    ASSERT_EQ(list.status, 0);
    for (const char* line : {"AntiAliasRect", "x1:integer y1:integer x2:integer y2:integer", "Seamless",
                             "divisor:integer", "style:wvNormal|wvExtra|wvInference", "WingsFlipover",
                             "amplitude:real period:integer", "set:Julia|Mandelbrot", "Smooth"})
        EXPECT_NE(list.out.find(line), std::string::npos) << line;

    // MandelFlex paints every pixel of IN: the one pixel at (0, 0) never escapes, black; (2, 0)
    // escapes at once, navy.
    ASSERT_EQ(runCli("effect mandelflex 16 0 0 1 1 mandelbrot " + files()).status, 0);
    EXPECT_EQ(result()[0], (Bgr{0, 0, 0}));
    ASSERT_EQ(runCli("effect MandelFlex 16 2 0 3 1 Mandelbrot " + files()).status, 0);
    // result()[0] is pixel (0, 0); navy is blue 128 with green and red 0.
    EXPECT_EQ(result()[0], (Bgr{128, 0, 0}));
    // Seamless with 1 on 2 x 2: row 0 becomes row 1, then every pixel its row's first.
    const CliRun seamless = runCli("effect Seamless 1 " + files());
    ASSERT_EQ(seamless.status, 0);
    EXPECT_EQ(seamless.out, out().string() + ": 2 x 2, 24 bits per pixel (effect Seamless 1)\n");
    // The first pixel of row 1 is (255, 0, 10); after both steps all four pixels hold it.
    EXPECT_EQ(result(), (std::vector<Bgr>{{255, 0, 10}, {255, 0, 10}, {255, 0, 10}, {255, 0, 10}}));
    // A wings variant of amplitude 0 leaves the copy; Smooth keeps the picture.
    for (const char* run : {"effect WingsFlyer 0 10 ", "effect Smooth 5 "}) {
        ASSERT_EQ(runCli(run + files()).status, 0) << run;
        EXPECT_EQ(result(), (std::vector<Bgr>{{0, 100, 255}, {50, 128, 200}, {255, 0, 10}, {30, 60, 90}})) << run;
    }
    // wvSideways is not among the style choices, so the command treats it as wrong usage and ends
    // with status 2.
    EXPECT_EQ(runCli("effect Wave 1 0 wvSideways " + files(), CliStderr::Only).status, 2);
}

TEST_F(EffectCommand, IndexedInputBecomesA24BitResult)
{
    // A 3 x 1 indexed picture with one pixel set to index 5 is written as IN.
    Bitmap indexed(3, 1, pf8bit);
    indexed.setPixelIndex(1, 0, 5);
    indexed.saveToFile(in());
    ASSERT_EQ(runCli("effect Invert " + files()).status, 0);
    // The expected colours come from converting the same bitmap to 24 bits, so the check does not
    // depend on which colours the palette holds.
    Bitmap expected = indexed;
    expected.setPixelFormat(pf24bit);
    const std::vector<Bgr> before = bgrPixels(expected);
    const std::vector<Bgr> after = result();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(after[i][std::size_t(c)], 255 - before[i][std::size_t(c)]);
}

TEST_F(EffectCommand, SeedRepeatsTheNoise)
{
    std::vector<std::vector<Bgr>> runs;
    // The two spellings of seed 5 must repeat the same noise, while seed 6 must give different
    // pixels.
    for (const char* seed : {"--seed 5", "--seed=5", "--seed 6"}) {
        ASSERT_EQ(runCli(std::string("effect ") + seed + " ColorNoise 200 " + files()).status, 0) << seed;
        runs.push_back(result());
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST_F(EffectCommand, WrongUsageIsStatusTwoWithAMessage)
{
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"effect Sharpen 3 " + files(), "unknown method 'Sharpen'"},
        {"effect Contrast " + files(), "Contrast takes amount:integer, then IN and OUT"},
        {"effect Invert 3 " + files(), "Invert takes no arguments, then IN and OUT"},
        {"effect Contrast 1.5 " + files(), "amount must be an integer, not '1.5'"},
        {"effect Contrast 99999999999 " + files(), "amount must be an integer"},
        {"effect KeepRed nan " + files(), "factor must be a finite real number, not 'nan'"},
        {"effect KeepRed inf " + files(), "factor must be a finite real number"},
        {"effect KeepRed half " + files(), "factor must be a finite real number"},
        {"effect --seed -1 Invert " + files(), "--seed takes a number"},
        {"effect --seed", "--seed needs a value"},
        {"effect --bogus Invert " + files(), "unknown option '--bogus'"},
        {"effect --list Invert", "--list takes no other arguments"},
        {"effect Resample Gauss 2 " + files(), "filter must be one of Box Triangle Hermite Bell B-Spline Lanczos3 Mitchell, not 'Gauss'"},
        {"effect Squeeze 3 7 " + files(), "shape must be one of sqHorizontal"},
        {"effect --size 4x4 Invert " + files(), "Invert changes IN itself; --size is for methods with a source and a destination"},
        {"effect --size 0x4 FishEye 1 " + files(), "--size takes WxH, each from 1 to 65535 and at most 268435456 pixels in all, not '0x4'"},
        {"effect --size 4 FishEye 1 " + files(), "--size takes WxH"},
        {"effect --size 20000x20000 FishEye 1 " + files(), "--size takes WxH"},
        {"effect --size", "--size needs a value"},
        {"effect", "expected NAME [ARG...] IN OUT"},
    };
    // Each case must end with status 2, print its message (matched as a substring) and leave OUT
    // unwritten. So usage is checked before anything is written; 20000 x 20000 is 400000000
    // pixels, over the limit of 268435456.
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments, CliStderr::Only);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.arguments << "\n" << run.out;
        EXPECT_FALSE(fs::exists(out())) << c.arguments;
    }
}

TEST_F(EffectCommand, UnreadableInputIsStatusOneNamingTheFile)
{
    const CliRun run = runCli("effect Invert " + (dir_ / "missing.bmp").string() + " " + out().string(), CliStderr::Only);
    // A missing input gives status 1, unlike wrong usage's 2. The message names the file and OUT
    // is not created.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("missing.bmp"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(out()));
}

} // namespace

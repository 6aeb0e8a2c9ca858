// Runs zoetra-cli reduce on pictures written by the test.

#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "test_images.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Each test starts from the 2 x 2 picture that SetUp writes and runs the command-line tool on it,
// with every file kept in the fixture's scratch directory.
class ReduceCommand : public testing::Test {
protected:
    void SetUp() override
    {
        // Colour 2y + x goes to pixel (x, y): red and green on the top row, blue and white below.
        const Rgb colors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        makeBitmap(2, 2, [&](int x, int y) { return colors[2 * y + x]; }).saveToFile(in());
    }

    fs::path in() const { return dir_ / "in.bmp"; }
    fs::path out() const { return dir_ / "out.bmp"; }

    int run(const std::string& arguments) const
    {
        // Standard output and error go to files in the scratch directory so that errors() can
        // report what the tool wrote.
        const std::string command = std::string(ZOETRA_CLI_PATH) + " reduce " + arguments + " >" +
                                    (dir_ / "stdout").string() + " 2>" + (dir_ / "stderr").string();
        const int status = std::system(command.c_str());
        // The result is the tool's exit code, or -1 when it did not exit normally, for example
        // when stopped by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors() const
    {
        Bitmap dummy;
        std::string text;
        // A missing stderr file yields an empty string.
        if (FILE* f = std::fopen((dir_ / "stderr").c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, f))
                text += buffer;
            std::fclose(f);
        }
        return text;
    }

    ScratchDir dir_{"reduce"};
};

TEST_F(ReduceCommand, DefaultsToTheWebPaletteWithNearestColour)
{
    ASSERT_EQ(run(in().string() + " " + out().string()), 0) << errors();
    Bitmap result;
    result.loadFromFile(out());
    ASSERT_EQ(result.pixelFormat(), pf8bit);
    EXPECT_EQ(result.palette().count(), 256);
    // Each expected index is the one the default palette gives the colour SetUp put at that pixel.
    EXPECT_EQ(result.pixelIndex(0, 0), 180);
    EXPECT_EQ(result.pixelIndex(1, 0), 30);
    EXPECT_EQ(result.pixelIndex(0, 1), 5);
    EXPECT_EQ(result.pixelIndex(1, 1), 215);
}

TEST_F(ReduceCommand, OptionsChoosePaletteAndDither)
{
    // Options are accepted both as "--name value" and as "--name=value".
    ASSERT_EQ(run("--palette monochrome --dither=floydsteinberg " + in().string() + " " + out().string()), 0)
        << errors();
    Bitmap mono;
    mono.loadFromFile(out());
    ASSERT_EQ(mono.pixelFormat(), pf8bit);
    EXPECT_EQ(mono.palette()[1].color(), clWhite);
    // The white pixel at (1, 1) maps to entry 1, which is white.
    EXPECT_EQ(mono.pixelIndex(1, 1), 1);

    // Each run overwrites out.bmp. With one bit, only indexes 0 and 1 may appear.
    ASSERT_EQ(run("--palette=quantize --bits 1 " + in().string() + " " + out().string()), 0) << errors();
    Bitmap quantized;
    quantized.loadFromFile(out());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_LT(quantized.pixelIndex(x, y), 2);

    ASSERT_EQ(run("--palette none " + in().string() + " " + out().string()), 0) << errors();
    Bitmap copy;
    copy.loadFromFile(out());
    // Without a palette the picture stays at 24 bits, and red comes back unchanged.
    EXPECT_EQ(copy.pixelFormat(), pf24bit);
    EXPECT_EQ(copy.pixel(0, 0), clRed);
}

TEST_F(ReduceCommand, AbandonedRunIsAnErrorAndWritesNothing)
{
    // The tool exits with 1, prints an error on stderr and leaves no output file.
    EXPECT_EQ(run("--palette palette " + in().string() + " " + out().string()), 1);
    EXPECT_NE(errors().find("error: "), std::string::npos);
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(ReduceCommand, UsageAndUnreadableInput)
{
    struct Case {
        const char* arguments;
        int status;
    };
    const std::string files = " " + in().string() + " " + out().string();
    // Status 2 marks a usage error and 0 success. "IN OUT" is replaced by both file names, and a
    // lone "IN" by the input alone.
    const Case cases[] = {
        {"", 2},
        {"--palette", 2},
        {"--palette octree IN OUT", 2},
        {"--dither random IN OUT", 2},
        {"--bits 9 IN OUT", 2},
        {"--bits 0 IN OUT", 2},
        {"--bits x IN OUT", 2},
        {"--colour 3 IN OUT", 2},
        {"IN", 2},
        {"IN OUT --", 0},
        {"-- IN OUT", 0},
        {"-- --bits 3 IN OUT", 2}, // after "--" every argument is a file name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string arguments = c.arguments;
        const auto at = arguments.find("IN OUT");
        if (at != std::string::npos)
            arguments.replace(at, 6, files);
        else if (arguments == "IN")
            arguments = in().string();
        EXPECT_EQ(run(arguments), c.status);
    }
    // Earlier successful cases wrote out.bmp, so it is removed before checking that a missing
    // input leaves none behind.
    fs::remove(out());
    EXPECT_EQ(run((dir_ / "missing.bmp").string() + " " + out().string()), 1);
    EXPECT_NE(errors().find("error: "), std::string::npos);
    EXPECT_FALSE(fs::exists(out()));
}

} // namespace

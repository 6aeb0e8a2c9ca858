// Every option of every zoetra-cli subcommand, run through the built program in each form the
// scanner accepts: "--option VALUE", "--option=VALUE" and after the operands. An accepted option
// lets the subcommand go on to its files (here a missing input: exit status 1 naming it; shape
// reads none and writes its picture); a wrong value is wrong usage naming the option.

#include "platform/bitmap.h"
#include "tests/support/cli_run.h"
#include "tests/support/scratch_dir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row tests one option of one subcommand: its accepted forms, an optional refused value, and,
// for a switch, its refusal of "=1".
struct OptionCase {
    const char* command;  // the subcommand and the options every run of it needs
    const char* operands; // IN stands for a missing input, DIR for the scratch folder
    const char* option;
    const char* value;    // nullptr for an option without a value
    const char* wrong;    // a value refused, or nullptr
};

// Status 0 for shape and backdrop without a presets file (they read nothing), 1 for the others
// (their input, or the presets file, is missing).
const OptionCase kOptions[] = {
    {"info", "IN", "--json", nullptr, nullptr},
    {"explore", "IN", "--previews", nullptr, nullptr},
    {"reduce", "IN DIR/out.bmp", "--palette", "quantize", "octree"},
    {"reduce", "IN DIR/out.bmp", "--bits", "4", "9"},
    {"reduce", "IN DIR/out.bmp", "--dither", "stucki", "random"},
    {"assemble", "IN", "--output", "DIR/out.gif", nullptr},
    {"assemble -o DIR/out.gif", "IN", "--delay", "5", "-1"},
    {"assemble -o DIR/out.gif", "IN", "--loop", "2", "x"},
    {"assemble -o DIR/out.gif", "IN", "--transparent", nullptr, nullptr},
    {"assemble -o DIR/out.gif", "IN", "--palette", "animation", "palette"},
    {"assemble -o DIR/out.gif", "IN", "--bits", "3", "0"},
    {"assemble -o DIR/out.gif", "IN", "--dither", "sierra", "random"},
    {"assemble -o DIR/out.gif --palette animation", "IN", "--stable", nullptr, nullptr},
    {"assemble -o DIR/out.gif", "IN", "--merge", nullptr, nullptr},
    {"assemble -o DIR/out.gif", "IN", "--crop", nullptr, nullptr},
    {"render", "IN DIR/frames", "--background", "FFFFFF", "white"},
    {"optimize", "IN DIR/out.gif", "--merge", nullptr, nullptr},
    {"optimize", "IN DIR/out.gif", "--crop", nullptr, nullptr},
    {"optimize", "IN DIR/out.gif", "--cleanup", nullptr, nullptr},
    {"optimize", "IN DIR/out.gif", "--sort", nullptr, nullptr},
    {"effect", "Invert IN DIR/out.bmp", "--seed", "7", "-1"},
    {"effect", "FishEye 1 IN DIR/out.bmp", "--size", "4x3", "0x3"},
    {"backdrop", "8x6 DIR/out.bmp", "--formulas", "3,Xor,28", "3,3"},
    {"backdrop", "8x6 DIR/out.bmp", "--offsets", "0,64,128", "0,256,0"},
    {"backdrop", "8x6 DIR/out.bmp", "--factor", "32", "15"},
    {"backdrop --presets IN", "8x6 DIR/out.bmp", "--preset", "Tiles", nullptr},
    {"backdrop --preset Tiles", "8x6 DIR/out.bmp", "--presets", "IN", nullptr},
    {"backdrop", "", "--list", nullptr, nullptr},
    {"shape", "vstSquare 8x6 DIR/out.bmp", "--fill", "vgdUp", "Up"},
    {"shape", "vstSquare 8x6 DIR/out.bmp", "--colors", "FF0000,00FF00", "FF0000"},
    {"shape", "vstSquare 8x6 DIR/out.bmp", "--pen", "3", "101"},
    {"shape", "vstSquare 8x6 DIR/out.bmp", "--caption", "Hi", nullptr},
    {"shape", "vstSquare 8x6 DIR/out.bmp", "--angle", "90", "361"},
    {"wizard", "5 IN IN DIR/frames", "--frames", "5", "3"},
    {"wizard", "5 IN IN DIR/frames", "--text", "Hi", nullptr},
    {"wizard", "5 IN IN DIR/frames", "--font", "Arial,10", "Arial"},
    {"wizard", "5 IN IN DIR/frames", "--color", "112233", "red"},
    {"wizard", "5 IN IN DIR/frames", "--accent", "445566", "blue"},
    {"wizard", "5 IN IN DIR/frames", "--mark", "1,2", "1"},
    {"wizard", "5 IN IN DIR/frames", "--seed", "3", "4294967296"},
    {"wizard", "5 IN IN DIR/frames", "--gif", "DIR/out.gif", nullptr},
    {"frame", "rotate IN DIR/out.bmp", "--angle", "90", "right"},
    {"frame", "overlay-50 IN DIR/out.bmp", "--next", "IN", nullptr},
    {"edit", "IN DIR/out.gif", "--crop", "1,2,3x4", "1,2"},
    {"edit", "IN DIR/out.gif", "--resize", "8x6", "0x6"},
    {"edit", "IN DIR/out.gif", "--remove-duplicates", nullptr, nullptr},
    {"edit", "IN DIR/out.gif", "--reverse", nullptr, nullptr},
    {"edit", "IN DIR/out.gif", "--delay-factor", "0.5", "0"},
    {"video2gif", "IN DIR/out.gif", "--optimize", nullptr, nullptr},
    {"video2gif", "IN DIR/out.gif", "--palette", "quantize", "palette"},
    {"video2gif", "IN DIR/out.gif", "--dither", "nearest", "random"},
    {"video2gif", "IN DIR/out.gif", "--bits", "4", "9"},
    {"video2gif", "IN DIR/out.gif", "--start", "1.5", "-1"},
    {"video2gif", "IN DIR/out.gif", "--duration", "2", "0"},
    {"video2gif", "IN DIR/out.gif", "--fps", "5", "0"},
    {"video2gif", "IN DIR/out.gif", "--width", "32", "0"},
};

// Each test gets its own scratch folder; IN expands to a file inside it that is never created, so
// the subcommands stop at their input.
class SubcommandOptions : public ::testing::Test {
protected:
    ScratchDir dir_{"cli-options"};

    // The text with IN and DIR replaced.
    std::string expand(std::string text) const
    {
        // IN is replaced before DIR, and each search resumes after the inserted path, so the same
        // mark is not matched again inside its own replacement.
        for (const auto& [mark, path] : {std::pair<std::string, std::string>{"IN", (dir_ / "missing.bmp").string()},
                                         std::pair<std::string, std::string>{"DIR", dir_.path().string()}})
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size()))
                text.replace(at, mark.size(), path);
        return text;
    }
};

TEST_F(SubcommandOptions, EveryOptionInEveryForm)
{
    for (const OptionCase& c : kOptions) {
        const std::string command = expand(c.command), operands = expand(c.operands);
        const std::string value = c.value ? expand(c.value) : "";
        std::vector<std::string> forms;
        // A valued option has three forms; a switch has only two, because "--switch=1" is tested
        // as a mistake further down.
        if (c.value) {
            forms = {command + " " + c.option + " " + value + " " + operands,
                     command + " " + c.option + "=" + value + " " + operands,
                     command + " " + operands + " " + c.option + " " + value};
        } else {
            forms = {command + " " + c.option + " " + operands, command + " " + operands + " " + c.option};
        }
        // The whole command string is compared, so the two backdrop rows with a presets option do
        // not count as writing: they expect status 1 and a message naming missing.bmp.
        const bool writes = std::string(c.command) == "shape" || std::string(c.command) == "backdrop";
        for (const std::string& arguments : forms) {
            SCOPED_TRACE(arguments);
            // Only standard error is captured, because that is where the missing input must be
            // named.
            const CliRun run = runCli(arguments, CliStderr::Only);
            EXPECT_EQ(run.status, writes ? 0 : 1) << run.out;
            if (!writes) {
                EXPECT_NE(run.out.find("missing.bmp"), std::string::npos) << run.out;
            }
        }
        // The first word of the command, e.g. "assemble" from "assemble -o DIR/out.gif", builds
        // the expected prefix "zoetra-cli: assemble: --delay takes ".
        const std::string name = std::string(command).substr(0, std::string(command).find(' '));
        if (c.wrong) {
            // A refused value is tried only in the '=' form; status 2 marks wrong usage, distinct
            // from the status 1 of a missing input.
            const std::string arguments = command + " " + c.option + "=" + c.wrong + " " + operands;
            SCOPED_TRACE(arguments);
            const CliRun run = runCli(arguments, CliStderr::Only);
            EXPECT_EQ(run.status, 2);
            // rfind at position 0 tests whether the output begins with the prefix.
            EXPECT_EQ(run.out.rfind("zoetra-cli: " + name + ": " + c.option + " takes ", 0), 0u) << run.out;
        }
        if (!c.value) {
            SCOPED_TRACE(c.option);
            // Giving a switch a value must be wrong usage that names the switch.
            const CliRun run = runCli(command + " " + c.option + "=1 " + operands, CliStderr::Only);
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.out.find(std::string(c.option) + " takes no value"), std::string::npos) << run.out;
        }
    }
}

// This also covers frames and gif2avi, which have no rows in kOptions.
TEST_F(SubcommandOptions, EverySubcommandSharesTheRulesOfUnknownOptionsDashesAndHelp)
{
    const char* commands[] = {"info", "frames", "explore", "reduce", "assemble", "render", "optimize",
                              "effect", "backdrop", "shape", "wizard", "frame", "video2gif", "gif2avi"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const std::string name = command;
        CliRun run = runCli(name + " --bogus=1 a b", CliStderr::Only);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "zoetra-cli: " + name + ": unknown option '--bogus'\nTry 'zoetra-cli " + name +
                               " --help'.\n");
        // An unknown single-dash option is wrong usage as well.
        EXPECT_EQ(runCli(name + " -q a b").status, 2);
        // --help wins over a mistake; after "--" it is an operand.
        run = runCli(name + " --bogus --help");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("Usage: zoetra-cli " + name, 0), 0u) << run.out;
        EXPECT_NE(run.out.find("'--' ends the options"), std::string::npos) << run.out;
        // -h must print exactly what --help printed.
        EXPECT_EQ(runCli(name + " -h").out, run.out);
        // After "--", "--help" is an operand treated as a file name, so the run fails; only a
        // nonzero status is checked.
        EXPECT_NE(runCli(name + " -- --help").status, 0);
    }
}

TEST_F(SubcommandOptions, OperandsAfterTheEndOfOptionsMayBeginWithADash)
{
    // A picture named "-dash.bmp" reaches frame (which refused "--" before) and reduce.
    Bitmap picture(3, 2, pf24bit);
    picture.fill(clRed);
    picture.saveToFile(dir_ / "-dash.bmp");
    const std::string folder = dir_.path().string();
    // "--" works both before the operation word of frame and after it; each run uses the scratch
    // folder as its working directory, so the relative names resolve there.
    for (const std::string& arguments : {std::string("frame --angle 180 -- rotate -dash.bmp out.bmp"),
                                         std::string("frame rotate -- -dash.bmp out.bmp"),
                                         std::string("reduce -- -dash.bmp out.bmp")}) {
        SCOPED_TRACE(arguments);
        // Standard error is merged in, so a failure shows everything the program wrote.
        const CliRun run = runCliIn(folder, arguments, CliStderr::Merge);
        EXPECT_EQ(run.status, 0) << run.out;
    }
    // Without "--" it is an unknown option.
    const CliRun run = runCliIn(folder, "frame rotate -dash.bmp out.bmp", CliStderr::Only);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("unknown option '-dash.bmp'"), std::string::npos) << run.out;
}

// The forms the tool refused before: "--option=VALUE" gives what "--option VALUE" gives.
TEST_F(SubcommandOptions, BothFormsOfAValueMakeTheSameFile)
{
    Bitmap picture(5, 4, pf24bit);
    // Every pixel differs in red or green, so a change in how either form is read shows up in the
    // output.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, rgbColor(std::uint8_t(50 * x), std::uint8_t(60 * y), 90));
    const std::string in = (dir_ / "in.bmp").string();
    picture.saveToFile(in);
    // The bottom-left colour is transparent, so the background shows in what render writes.
    const std::string gif = (dir_ / "in.gif").string();
    ASSERT_EQ(runCli("assemble --transparent -o " + gif + " " + in).status, 0);
    const struct {
        std::string spaced, joined;
        const char* made; // OUT followed by this is the file compared
    } cases[] = {
        {"shape vstEllipse --fill vgdUp 12x9 OUT.bmp", "shape vstEllipse --fill=vgdUp 12x9 OUT.bmp", ".bmp"},
        {"frame --angle 30 rotate " + in + " OUT.bmp", "frame --angle=30 rotate " + in + " OUT.bmp", ".bmp"},
        {"reduce --bits 2 --palette quantize " + in + " OUT.bmp",
         "reduce --bits=2 --palette=quantize " + in + " OUT.bmp", ".bmp"},
        {"render --background 00FF00 " + gif + " OUT", "render --background=00FF00 " + gif + " OUT", "/000.png"},
    };
    int runs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined);
        std::vector<QImage> made;
        for (std::string arguments : {c.spaced, c.joined}) {
            // Each run writes to its own path, so the second form cannot pass by finding the first
            // form's file.
            const std::string out = (dir_ / ("run" + std::to_string(runs++))).string();
            arguments.replace(arguments.find("OUT"), 3, out);
            ASSERT_EQ(runCli(arguments).status, 0) << arguments;
            // render writes a folder of frames, so its first frame, 000.png, is compared; the
            // others write a single bitmap.
            made.emplace_back(QString::fromStdString(out + c.made));
            ASSERT_FALSE(made.back().isNull());
        }
        // QImage equality compares size, format and pixels, so both forms must give the same
        // picture.
        EXPECT_EQ(made[0], made[1]);
    }
}

} // namespace

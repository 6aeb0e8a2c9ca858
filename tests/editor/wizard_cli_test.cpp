// zoetra-cli wizard through the built program: every wizard number on two small pictures, the
// list, and the refusals.

#include "editor/wizards/wizard_catalogue.h"
#include "editor/wizards/wizard_engine.h"
#include "platform/bitmap.h"
#include "tests/support/cli_run.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Builds a 24-bit picture whose channels depend on x, y and salt, so two salts give two pictures
// that differ pixel by pixel. The uint8_t casts wrap: at x = 31 and salt = 50, red is 31 × 8 + 50
// = 298, stored as 42.
Bitmap picture(int w, int h, int salt)
{
    Bitmap b(w, h, pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rgbColor(std::uint8_t(x * 8 + salt), std::uint8_t(y * 10), std::uint8_t(salt * 3 + x + y)));
    return b;
}

// Counts every entry directly inside folder, without descending into subfolders, so a run's output
// folder can be checked against the expected frame total. directory_iterator throws if the folder
// cannot be opened, so a run that made no folder fails the test.
std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(WizardCli, EveryWizardNumberWritesItsFrames)
{
    const ScratchDir dir("wizard-cli");
    const std::string first = (dir / "first.bmp").string(), second = (dir / "second.bmp").string();
    picture(32, 24, 1).saveToFile(first);
    picture(32, 24, 50).saveToFile(second);
    // Each wizard number from 0 through kLastWizardNumber runs once, each into its own out folder,
    // so one run's files never add to another's count.
    for (int number = 0; number <= kLastWizardNumber; ++number) {
        SCOPED_TRACE(number);
        const std::filesystem::path out = dir / ("out" + std::to_string(number));
        // Every number gets the same arguments, including --text and --mark, and every run must
        // exit with status 0 with them.
        const CliRun run = runCli("wizard " + std::to_string(number) + " --frames 4 --text Zo --mark 1,1 " + first +
                                      " " + second + " " + out.string(),
                                  CliStderr::Merge);
        ASSERT_EQ(run.status, 0) << run.out;
        // The expected count comes from the engine's own wizardFrameTotal for four steps, so the
        // program must write exactly as many files as the engine makes.
        const std::size_t total = std::size_t(wizardFrameTotal(number, 4));
        ASSERT_EQ(filesIn(out), total);
        Bitmap last;
        // Files are named with three digits from 001. A total of 8 ends at 008.bmp; any other
        // total is taken to end at 004.bmp.
        last.loadFromFile(out / (total == 8 ? "008.bmp" : "004.bmp"));
        EXPECT_EQ(last.width(), 32);
        EXPECT_EQ(last.height(), 24);
        EXPECT_EQ(last.pixelFormat(), pf24bit);
    }
}

// Runs wizard 0 for four steps through the program, then again in-process with runWizard on the
// same two pictures, and compares the two frame by frame; --gif must also write the preview file.
TEST(WizardCli, SameFramesAsTheEngineAndThePreviewAnimation)
{
    const ScratchDir dir("wizard-cli-engine");
    const std::string first = (dir / "a.bmp").string(), second = (dir / "b.bmp").string();
    const Bitmap S = picture(16, 8, 3), T = picture(16, 8, 90);
    S.saveToFile(first);
    T.saveToFile(second);
    const CliRun run = runCli("wizard 0 --frames 4 --gif " + (dir / "p.gif").string() + " " + first + " " + second +
                                  " " + (dir / "out").string(),
                              CliStderr::Merge);
    ASSERT_EQ(run.status, 0) << run.out;
    // The program's summary line gives the frame count, the size, the wizard number and its
    // caption.
    EXPECT_NE(run.out.find("4 frames of 16 x 8 (wizard 0, Transition)"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "p.gif"));
    Bitmap O;
    WizardSettings settings;
    settings.frameCount = 4;
    int k = 0;
    // The sink is called once per frame in order. ++k names file 00k.bmp, which holds while k
    // stays below 10, as it does for four frames. Returning true lets the run continue.
    runWizard(0, S, T, O, settings, [&](const Bitmap& frame, int, int) {
        Bitmap written;
        written.loadFromFile(dir / "out" / ("00" + std::to_string(++k) + ".bmp"));
        EXPECT_TRUE(written.samePixels(frame)) << k;
        return true;
    });
}

TEST(WizardCli, ListAndRefusals)
{
    const CliRun list = runCli("wizard --list");
    ASSERT_EQ(list.status, 0);
    // The list puts the number right-aligned in three columns, then two spaces and the caption.
    // Each actor entry of the catalogue is checked in that same format.
    EXPECT_NE(list.out.find("  5  Wipe, Right\n"), std::string::npos);
    for (const WizardEntry& entry : wizardCatalogue()) {
        if (entry.kind != WizardKind::Actor)
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "%3d  Actor, %s\n", entry.number, std::string(entry.caption).c_str());
        EXPECT_NE(list.out.find(line), std::string::npos) << line;
    }
    // No entry of the list may be marked "not available".
    EXPECT_EQ(list.out.find("not available"), std::string::npos);
    // Each argument set must be refused with status 2: out-of-range or non-numeric numbers,
    // --frames 3, a --color option, only two paths, a --path with a bad or empty point, and a
    // --mark with one coordinate.
    for (const char* arguments : {"wizard 105 a b c", "wizard 200 a b c", "wizard -1 a b c", "wizard x a b c",
                                  "wizard 5 --frames 3 a b c", "wizard 5 --color red a b c", "wizard 5 a b",
                                  "wizard 98 --path '1,2;x' a b c", "wizard 98 --path '1,2;' a b c",
                                  "wizard 94 --mark 1 a b c"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runCli(arguments).status, 2);
    }
    // A missing input file gives status 1, not the 2 of refused arguments, and stderr names the
    // file.
    const CliRun missing = runCli("wizard 5 /nonexistent/a.bmp /nonexistent/b.bmp /tmp/x", CliStderr::Only);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("/nonexistent/a.bmp"), std::string::npos) << missing.out;
}

// The actor wizards take actor 1 from --actor, ActorPath from --path and MarkPosition from
// --mark, as the Draw window and the main window give them.
TEST(WizardCli, ActorWizardsMoveTheActorFile)
{
    const ScratchDir dir("wizard-cli-actor");
    const std::string first = (dir / "first.bmp").string(), actor = (dir / "actor.bmp").string();
    // A white frame serves as both S and T, so any non-white pixel in the output comes from the
    // actor.
    Bitmap frame(100, 20, pf24bit);
    frame.fill(clWhite);
    frame.saveToFile(first);
    Bitmap picture(3, 3, pf24bit);
    picture.fill(clRed);
    // A red 3 by 3 actor with one blue pixel at its bottom-left corner.
    picture.setPixel(0, 2, clBlue); // its transparent colour
    picture.saveToFile(actor);

    // No --frames is given, yet the test reads ten files, 001.bmp through 010.bmp.
    const CliRun right = runCli("wizard 94 --actor " + actor + " --mark 0,0 " + first + " " + first + " " +
                                    (dir / "right").string(),
                                CliStderr::Merge);
    ASSERT_EQ(right.status, 0) << right.out;
    for (int k = 1; k <= 10; ++k) {
        Bitmap written;
        written.loadFromFile(dir / "right" / (k < 10 ? "00" + std::to_string(k) + ".bmp" : "010.bmp"));
        // left becomes the first red column of row 0, or stays -1 when the row has none. At k = 3
        // it is expected at 30, the actor moving 10 columns per step.
        int left = -1;
        for (int x = 0; x < 100 && left < 0; ++x)
            if (written.pixel(x, 0) == clRed)
                left = x;
        EXPECT_EQ(left, k < 10 ? 10 * k : -1) << k; // at k = 10 the actor is past the right edge
        if (k < 10) {
            // The actor's top-left is at x = 10k, so its blue pixel lands at (10k, 2). That pixel
            // must show the white frame, not blue.
            EXPECT_EQ(written.pixel(10 * k, 2), clWhite) << k; // its blue corner is left out
        }
    }

    // Wizard 98 over four steps with two path points: step 1 puts the actor's top-left at (5, 6),
    // step 2 at (40, 1), and step 3 shows the frame alone.
    const CliRun path = runCli("wizard 98 --frames 4 --actor " + actor + " --path '5,6;40,1' " + first + " " + first +
                                   " " + (dir / "path").string(),
                               CliStderr::Merge);
    ASSERT_EQ(path.status, 0) << path.out;
    const std::pair<const char*, Point> steps[] = {{"001.bmp", {5, 6}}, {"002.bmp", {40, 1}}};
    for (const auto& [name, place] : steps) {
        Bitmap written;
        written.loadFromFile(dir / "path" / name);
        EXPECT_EQ(written.pixel(place.x, place.y), clRed) << name;
        // The pixel just left of each point stays white, so the actor starts exactly at the point.
        // For (5, 6), pixel (4, 6) is white and (5, 6) is red.
        EXPECT_EQ(written.pixel(place.x - 1, place.y), clWhite) << name;
    }
    Bitmap third;
    third.loadFromFile(dir / "path" / "003.bmp");
    EXPECT_TRUE(third.samePixels(frame)); // past the last place: the frame alone

    // Writes an empty file, one that exists but is not a picture.
    const std::string notes = (dir / "notes.txt").string();
    std::FILE* f = std::fopen(notes.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // A missing file and a non-picture file given as --actor both give status 1, and stderr names
    // the file.
    for (const std::string& file : {(dir / "missing.bmp").string(), notes}) {
        const CliRun refused = runCli("wizard 99 --actor " + file + " " + first + " " + first + " " +
                                          (dir / "no").string(),
                                      CliStderr::Only);
        EXPECT_EQ(refused.status, 1) << file;
        EXPECT_NE(refused.out.find(file), std::string::npos) << refused.out;
    }
}

TEST(FrameCli, RunsTheFrameOperationsOnAPicture)
{
    const ScratchDir dir("frame-cli");
    Bitmap row(3, 1, pf24bit);
    row.setPixel(0, 0, clRed);
    row.setPixel(1, 0, clLime);
    row.setPixel(2, 0, clBlue);
    const std::string in = (dir / "in.bmp").string(), out = (dir / "out.bmp").string();
    row.saveToFile(in);
    // scroll-left moves each pixel one column left, wrapping the first column to the end: red,
    // lime, blue becomes lime, blue, red.
    ASSERT_EQ(runCli("frame scroll-left " + in + " " + out).status, 0);
    Bitmap result;
    result.loadFromFile(out);
    EXPECT_EQ(result.pixel(0, 0), clLime);
    EXPECT_EQ(result.pixel(2, 0), clRed);

    Bitmap black(3, 1, pf24bit);
    black.fill(clBlack);
    const std::string next = (dir / "next.bmp").string();
    black.saveToFile(next);
    // overlay-50 keeps the picture's pixel where x + y is even and takes the --next picture's
    // pixel where it is odd.
    ASSERT_EQ(runCli("frame --next " + next + " overlay-50 " + in + " " + out).status, 0);
    result.loadFromFile(out);
    EXPECT_EQ(result.pixel(0, 0), clRed);   // even x + y: kept
    EXPECT_EQ(result.pixel(1, 0), clBlack); // odd x + y: the next frame
    // Each must exit with status 2: the operation spin, overlay-25 given no --next, a non-numeric
    // --angle, and rotate with no output path.
    for (const std::string& arguments : {"frame spin " + in + " " + out, "frame overlay-25 " + in + " " + out,
                                        "frame --angle x rotate " + in + " " + out, "frame rotate " + in}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runCli(arguments).status, 2);
    }
}

} // namespace

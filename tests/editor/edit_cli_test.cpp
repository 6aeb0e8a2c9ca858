// zoetra-cli edit, run as a program: the whole-animation commands on a GIF, in their order.

#include "editor/assembly/frame_source.h"
#include "platform/bitmap.h"
#include "tests/support/cli_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Writes a 16 x 12 bitmap of one colour into dir and returns its path.
std::string writeSolid(const QTemporaryDir& dir, const char* name, TColor color)
{
    Bitmap bitmap(16, 12, pf24bit);
    bitmap.fill(color);
    const std::string path = dir.filePath(name).toStdString();
    bitmap.saveToFile(path);
    return path;
}

TEST(EditCommand, CropsResizesRemovesDuplicatesReversesAndScalesDelays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string red = writeSolid(dir, "red.bmp", clRed);
    const std::string blue = writeSolid(dir, "blue.bmp", clBlue);
    const std::string in = dir.filePath("in.gif").toStdString();
    const std::string out = dir.filePath("out.gif").toStdString();
    // Input frames red, red, blue, each with delay 10.
    ASSERT_EQ(runCli("assemble -o " + in + " --delay 10 " + red + " " + red + " " + blue).status, 0);

    // The crop takes the 12 x 8 centre and the resize scales it to 6 x 4. The second red merges
    // into the first, which sums the delays to 20. The reverse puts blue first, and the delays are
    // then scaled by 1.5.
    const CliRun run = runCli("edit --crop 2,2,12x8 --resize 6x4 --remove-duplicates --reverse --delay-factor 1.5 " +
                              in + " " + out);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("2 frames (3 before, 1 duplicates removed), 6 x 4"), std::string::npos) << run.out;
    const std::vector<SourceFrame> frames = readAnimationFrames(out);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].picture.width(), 6);
    EXPECT_EQ(frames[0].picture.height(), 4);
    // Point (3, 2) lies inside the 6 x 4 result, so it shows the frame's solid colour.
    EXPECT_EQ(frames[0].picture.pixel(3, 2), clBlue);
    EXPECT_EQ(frames[1].picture.pixel(3, 2), clRed);
    EXPECT_EQ(frames[0].delay, 15); // 10 x 1.5
    EXPECT_EQ(frames[1].delay, 30); // (10 + 10) x 1.5

    // A crop outside the frames is an error that leaves no file.
    const std::string none = dir.filePath("none.gif").toStdString();
    // The crop origin (40, 40) lies past the 16 x 12 frames, so the command must exit with status
    // 1.
    EXPECT_EQ(runCli("edit --crop 40,40,2x2 " + in + " " + none).status, 1);
    EXPECT_FALSE(std::filesystem::exists(none));
}

} // namespace

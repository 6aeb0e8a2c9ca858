// zoetra-cli video2gif and gif2avi through the built program.

#include "cli_run.h"
#include "gif/gif_file_load.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "platform/stream.h"
#include "scratch_dir.h"
#include "test_video.h"
#include "video/conversion/video_reader.h"

#include <gtest/gtest.h>

// Help exits with 0 and wrong usage with 2. output only needs to appear somewhere in the text
// printed.
TEST(VideoCli, UsageHelpAndWrongOptions)
{
    const struct {
        const char* arguments;
        int status;
        const char* output; // part of what is printed
    } cases[] = {
        {"video2gif --help", 0, "--palette"},
        {"gif2avi --help", 0, "rate 65"},
        {"--help", 0, "video2gif [--optimize]"},
        {"video2gif --palette fancy a.avi b.gif", 2, "--palette takes one of windows20, "},
        {"video2gif --palette palette a.avi b.gif", 2, "--palette takes one of windows20, "},
        // A GIF needs a palette: wrong usage, not a failure to read the video.
        {"video2gif --palette none a.avi b.gif", 2,
         "zoetra-cli: video2gif: --palette none keeps every colour, and a GIF holds at most 256: choose one of "
         "windows20, "},
        {"video2gif --fps 0 a.avi b.gif", 2, "--fps takes a number above 0"},
        {"video2gif --start -1 a.avi b.gif", 2, "--start takes a number of seconds, 0 or more"},
        {"video2gif --width 0 a.avi b.gif", 2, "--width"},
        {"video2gif a.avi", 2, "expected IN and OUT.gif"},
        {"gif2avi a.gif", 2, "expected IN.gif and OUT.avi"},
        {"gif2avi --fast a.gif b.avi", 2, "unknown option"},
    };
    // stderr is merged into out, so usage errors are searched in the same text as help.
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments, CliStderr::Merge);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.out.find(c.output), std::string::npos) << c.arguments << ":\n" << run.out;
    }
}

TEST(VideoCli, ConvertsBothWaysAndReportsUnreadableFiles)
{
    ScratchDir dir("video-cli");
    // 20 frames at 10 a second make 2 seconds of MPEG-4 with one B-frame, in Matroska.
    writeTestVideo(dir / "clip.mkv", testVideo(40, 30, 20, 10, 1, "mpeg4", 1));
    const std::string clip = (dir / "clip.mkv").string();
    const std::string gif = (dir / "clip.gif").string();
    const std::string avi = (dir / "back.avi").string();

    // At 5 frames a second, 2 seconds give 10 frames. A width of 20 halves 40 x 30 to 20 x 15.
    CliRun run = runCli("video2gif --optimize --fps 5 --width 20 " + clip + " " + gif);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("10 frames"), std::string::npos) << run.out;
    TGIFLoadResult read = LoadGIFFile(gif);
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Image->GetWidth(), 20);
    EXPECT_EQ(read.Image->GetHeight(), 15);

    // At 5 a second each GIF delay is 20 hundredths, so the AVI's rate is 65 / 20 = 3.25 frames a
    // second.
    run = runCli("gif2avi " + gif + " " + avi);
    ASSERT_EQ(run.status, 0) << run.out;
    VideoReader reader(avi);
    EXPECT_EQ(reader.width(), 20);
    EXPECT_DOUBLE_EQ(reader.frameRate(), 65.0 / 20.0);

    // An extension of no known kind names the file "video" in the message. The failure exits with
    // 1 and leaves no GIF.
    run = runCli("video2gif " + gif + ".missing " + (dir / "x.gif").string(), CliStderr::Merge);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("error: Failed to open video file"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.gif"));
    // A missing .mp4 is named by its kind, MP4.
    run = runCli("video2gif " + (dir / "missing.mp4").string() + " " + (dir / "x.gif").string(), CliStderr::Merge);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("error: Failed to open MP4 file"), std::string::npos) << run.out;
}

TEST(VideoCli, AVideoCutShortConvertsWithAWarning)
{
    ScratchDir dir("video-cli-cut");
    // 100 frames at 25 a second make 4 seconds. faststart puts the MP4 index in front, so the
    // first half still opens.
    TestVideo video = testVideo(40, 30, 100, 25, 1, "mpeg4");
    video.muxerOptions = "movflags=+faststart";
    writeTestVideo(dir / "whole.mp4", video);
    writeFirstHalf(dir / "whole.mp4", dir / "half.mp4");
    const std::string half = (dir / "half.mp4").string();

    const CliRun run = runCli("video2gif " + half + " " + (dir / "half.gif").string(), CliStderr::Merge);
    ASSERT_EQ(run.status, 0) << run.out;
    TGIFLoadResult read = LoadGIFFile(dir / "half.gif");
    ASSERT_EQ(read.Error, "");
    // The frame count read from the written GIF is the one the warning and the summary must both
    // give.
    const int frames = read.Image->Images().Count();
    EXPECT_LT(frames, 100);
    EXPECT_NE(run.out.find("warning: " + half + ": the video ends early: " + std::to_string(frames) + " of 100 frames"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(std::to_string(frames) + " frames"), std::string::npos) << run.out;

    // The complete file converts with status 0 and prints no warning at all.
    const CliRun whole = runCli("video2gif " + (dir / "whole.mp4").string() + " " + (dir / "whole.gif").string(),
                                CliStderr::Merge);
    ASSERT_EQ(whole.status, 0) << whole.out;
    EXPECT_EQ(whole.out.find("warning"), std::string::npos) << whole.out;
}

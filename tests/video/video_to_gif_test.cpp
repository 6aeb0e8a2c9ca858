// Video to GIF: frames and delays of videos of several codecs and containers, the chosen part
// and rate, the file written as it goes (optimized or not), abort, the memory limit of the
// in-memory GIF and the errors of files that are no readable video.

#include "gif/gif_animation_render.h"
#include "gif/gif_file_load.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_limits.h"
#include "gif/gif_sub_image.h"
#include "platform/stream.h"
#include "qt_application_environment.h"
#include "scratch_dir.h"
#include "test_video.h"
#include "color/reduce_to_palette.h"
#include "video/conversion/avi_writer.h"
#include "video/conversion/frame_delay.h"
#include "video/conversion/video_error.h"
#include "video/conversion/video_messages.h"
#include "video/conversion/video_reader.h"
#include "video/conversion/video_to_gif.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<int> delaysOf(const TGIFImage& gif)
{
    std::vector<int> delays;
    for (int i = 0; i < gif.Images().Count(); ++i) {
        const TGIFGraphicControlExtension* control = gif.Images().Items(i).GraphicControl;
        delays.push_back(control ? control->Delay() : -1);
    }
    return delays;
}

int loopExtensions(const TGIFImage& gif, int frame)
{
    int loops = 0;
    const TGIFExtensionList& extensions = gif.Images().Items(frame).Extensions();
    for (int k = 0; k < extensions.Count(); ++k)
        loops += dynamic_cast<const TGIFAppExtNSLoop*>(&extensions.Items(k)) != nullptr;
    return loops;
}

std::unique_ptr<TGIFImage> readGifFile(const std::filesystem::path& path)
{
    TGIFLoadResult read = LoadGIFFile(path);
    EXPECT_EQ(read.Error, "");
    EXPECT_TRUE(read.Warnings.empty());
    return std::move(read.Image);
}

// The reason of the VideoError fn throws, "" when it throws none.
template <typename Fn>
std::string videoErrorOf(Fn&& fn)
{
    try {
        fn();
    } catch (const VideoError& e) {
        return e.reason();
    }
    return "";
}

} // namespace

TEST(FrameDelay, FollowsScaleOverRateWithHalvesToEvenWithinGifRange)
{
    const struct {
        std::int64_t scale, rate;
        int delay;
    } cases[] = {
        {1, 15, 7},         // 6.67
        {250, 0, 2},        // no rate: scale / 100 rounded down
        {1, 25, 4},         {1001, 30000, 3}, // 3.34
        {1, 8, 12},         // 12.5: halves to even
        {3, 200, 2},        // 1.5
        {1, 1000, 1},       // 0.1: a frame is never shown for no time
        {0, 25, 1},         {50, 0, 1},
        {1000, 1, 65535},   // 100000 hundredths
        {std::int64_t(1) << 62, 3, 65535},
        {(std::int64_t(1) << 62) + 1, std::int64_t(1) << 62, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameDelayHundredths(c.scale, c.rate), c.delay) << c.scale << " / " << c.rate;
}

TEST(VideoToGif, EveryFrameWithTheStreamsDelayWhateverTheCodecAndContainer)
{
    ScratchDir dir("video2gif-codecs");
    const struct {
        const char* name;
        const char* file;
        TestVideo video;
        int delay;
    } cases[] = {
        {"FFV1 in AVI at 15 a second", "a.avi", testVideo(64, 48, 12, 15, 1, "ffv1"), 7},
        // B-frames: the decoder holds frames back to the end; the stream starts at 2 seconds.
        {"MPEG-4 with B-frames in MP4, starting late", "b.mp4", testVideo(64, 48, 20, 25, 1, "mpeg4", 2, 50), 4},
        {"MPEG-4 in Matroska at 29.97 a second", "c.mkv", testVideo(48, 32, 9, 30000, 1001, "mpeg4", 1), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeTestVideo(dir / c.file, c.video);

        TGIFImage gif;
        ASSERT_TRUE(convertVideoToGifImage(dir / c.file, gif, VideoToGifOptions()));
        ASSERT_EQ(gif.Images().Count(), c.video.frames);
        EXPECT_EQ(gif.GetWidth(), c.video.width);
        EXPECT_EQ(gif.GetHeight(), c.video.height);
        EXPECT_EQ(delaysOf(gif), std::vector<int>(std::size_t(c.video.frames), c.delay));
        EXPECT_EQ(loopExtensions(gif, 0), 1);
        for (int i = 1; i < gif.Images().Count(); ++i)
            EXPECT_EQ(loopExtensions(gif, i), 0);

        // The same frames written straight into a file, with one palette for all of them.
        VideoToGifOptions options;
        options.animationPalette = true;
        ASSERT_TRUE(convertVideoToGifFile(dir / c.file, dir / "out.gif", options));
        auto written = readGifFile(dir / "out.gif");
        EXPECT_EQ(written->Images().Count(), c.video.frames);
        EXPECT_EQ(delaysOf(*written), std::vector<int>(std::size_t(c.video.frames), c.delay));
        EXPECT_EQ(loopExtensions(*written, 0), 1);
    }
}

TEST(VideoToGif, ThePartAndRateChosen)
{
    ScratchDir dir("video2gif-part");
    writeTestVideo(dir / "v.avi", testVideo(32, 24, 30, 10, 1, "ffv1")); // 3 seconds
    const struct {
        const char* name;
        double start, duration, fps;
        int width;
        int frames;
        std::vector<int> delays; // of the first frames
        int gifWidth, gifHeight;
    } cases[] = {
        {"everything", 0, 0, 0, 0, 30, {10, 10}, 32, 24},
        {"one second from the second", 1, 1, 0, 0, 10, {10, 10}, 32, 24},
        {"from 2.5 seconds to the end", 2.5, 0, 0, 0, 5, {10}, 32, 24},
        {"five a second", 0, 0, 5, 0, 15, {20, 20, 20}, 32, 24},
        {"three a second: thirds of a second", 0, 0, 3, 0, 9, {33, 34, 33}, 32, 24},
        {"more a second than there are", 0, 0, 50, 0, 30, {10}, 32, 24},
        {"scaled to 16 wide", 0, 0, 0, 16, 30, {10}, 16, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoToGifOptions options;
        options.startSeconds = c.start;
        options.durationSeconds = c.duration;
        options.framesPerSecond = c.fps;
        options.width = c.width;
        TGIFImage gif;
        ASSERT_TRUE(convertVideoToGifImage(dir / "v.avi", gif, options));
        EXPECT_EQ(gif.Images().Count(), c.frames);
        const std::vector<int> delays = delaysOf(gif);
        for (std::size_t i = 0; i < c.delays.size(); ++i)
            EXPECT_EQ(delays.at(i), c.delays[i]) << "frame " << i;
        EXPECT_EQ(gif.GetWidth(), c.gifWidth);
        EXPECT_EQ(gif.GetHeight(), c.gifHeight);
    }
    // The chosen part is where the frames come from: the square moves with the frame number, so
    // a GIF from 2.5 seconds starts with frame 25 (and not with the one before).
    VideoToGifOptions late;
    late.startSeconds = 2.5;
    late.dither = dtNearest;
    TGIFImage gif;
    ASSERT_TRUE(convertVideoToGifImage(dir / "v.avi", gif, late));
    const Bitmap first = RenderAnimation(gif).frames.at(0).screen;
    VideoReader reader(dir / "v.avi");
    Bitmap frame;
    for (int i = 0; i <= 25; ++i) {
        ASSERT_TRUE(reader.readFrame(frame));
        Bitmap reduced = ReduceToPalette(frame, rdWebPalette, dtNearest, 8);
        reduced.setPixelFormat(pf24bit);
        EXPECT_EQ(reduced.samePixels(first), i == 25) << "frame " << i;
    }
}

TEST(VideoToGif, OptimizedFileLeavesOutRepeatsAndShowsTheSameFrames)
{
    ScratchDir dir("video2gif-optimize");
    // A still background with a square that moves, except in frames 3 to 6, which are one picture.
    TestVideo video = testVideo(64, 48, 12, 15, 1, "ffv1");
    video.picture = [](int i) {
        Bitmap frame = patternFrame(64, 48, 0);
        const int step = i >= 3 && i <= 6 ? 3 : i;
        for (int y = 30; y < 38; ++y)
            for (int x = 4 * step; x < 4 * step + 8; ++x)
                std::memset(frame.scanLine(y) + 3 * x, 250, 3);
        return frame;
    };
    writeTestVideo(dir / "v.mkv", video);
    for (const bool animationPalette : {true, false}) {
        SCOPED_TRACE(animationPalette ? "one palette" : "web palette");
        VideoToGifOptions options;
        options.animationPalette = animationPalette;
        ASSERT_TRUE(convertVideoToGifFile(dir / "v.mkv", dir / "plain.gif", options));
        // The frames as reduced, to compare with what the optimized file shows.
        std::vector<Bitmap> reduced;
        options.optimize = true;
        ASSERT_TRUE(convertVideoToGifFile(dir / "v.mkv", dir / "small.gif", options, [&](const VideoProgress& p) {
            if (p.reduced) {
                reduced.push_back(*p.reduced);
                reduced.back().setPixelFormat(pf24bit);
            }
            return true;
        }));
        ASSERT_EQ(reduced.size(), 12u);
        auto small = readGifFile(dir / "small.gif");
        EXPECT_LT(std::filesystem::file_size(dir / "small.gif"), std::filesystem::file_size(dir / "plain.gif") / 2);

        // Frames 4 to 6 change nothing: frame 3 lasts four frames' time.
        ASSERT_EQ(small->Images().Count(), 9);
        EXPECT_EQ(delaysOf(*small), (std::vector<int>{7, 7, 7, 28, 7, 7, 7, 7, 7}));
        const int shownAt[] = {0, 1, 2, 3, 7, 8, 9, 10, 11};
        const TGIFAnimationRender after = RenderAnimation(*small);
        for (int k = 0; k < 9; ++k)
            EXPECT_TRUE(after.frames[std::size_t(k)].screen.samePixels(reduced[std::size_t(shownAt[k])])) << "frame " << k;
        // Later frames hold only the rectangle round what changed: the square's old and new place
        // and, dithered frame by frame, the rows below it that the error reaches.
        for (int k = 1; k < 9; ++k) {
            EXPECT_GE(small->Images().Items(k).Top(), 30) << "frame " << k;
            if (animationPalette) { // dithering that holds still changes nothing else
                EXPECT_LE(small->Images().Items(k).Height(), 8) << "frame " << k;
            }
        }
    }
}

TEST(VideoToGif, AbortLeavesNoFileAndTheOldOneAsItWas)
{
    ScratchDir dir("video2gif-abort");
    writeTestVideo(dir / "v.avi", testVideo(32, 24, 10, 10, 1, "ffv1"));
    const std::filesystem::path out = dir / "out.gif";
    for (const bool animationPalette : {false, true}) {
        SCOPED_TRACE(animationPalette ? "one palette" : "web palette");
        VideoToGifOptions options;
        options.animationPalette = animationPalette;
        int made = 0;
        EXPECT_FALSE(convertVideoToGifFile(dir / "v.avi", out, options, [&](const VideoProgress& p) {
            made += p.reduced != nullptr;
            return made < 4;
        }));
        EXPECT_EQ(made, 4);
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1); // the video alone

        TGIFImage gif;
        made = 0;
        EXPECT_FALSE(convertVideoToGifImage(dir / "v.avi", gif, options, [&](const VideoProgress& p) {
            made += p.reduced != nullptr;
            return made < 2;
        }));
        EXPECT_TRUE(gif.GetEmpty());
    }
    const std::string old = "an older file";
    writeFileAtomically(out, old.data(), old.size());
    EXPECT_FALSE(convertVideoToGifFile(dir / "v.avi", out, {}, [](const VideoProgress&) { return false; }));
    const std::vector<std::uint8_t> kept = readFileBytes(out);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), old);
}

TEST(VideoToGif, TheInMemoryGifStopsAtItsLimitBeforeMemoryRunsOut)
{
    ScratchDir dir("video2gif-limit");
    writeTestVideo(dir / "v.avi", testVideo(32, 24, 10, 10, 1, "ffv1"));
    VideoToGifOptions options;
    options.maxImagePixels = 32 * 24 * 6; // six frames
    TGIFImage gif;
    const std::string reason = videoErrorOf([&] { convertVideoToGifImage(dir / "v.avi", gif, options); });
    EXPECT_EQ(reason, videomsg::GifTooLarge);
    EXPECT_TRUE(gif.GetEmpty());
    // Written as it goes, the file has no such limit.
    EXPECT_TRUE(bool(convertVideoToGifFile(dir / "v.avi", dir / "out.gif", options)));
}

TEST(VideoToGif, FilesThatAreNoReadableVideoGiveTheirReason)
{
    ScratchDir dir("video2gif-errors");
    const std::string words = "This is no video at all, just some words in a file.";
    writeFileAtomically(dir / "words.avi", words.data(), words.size());
    writeFileAtomically(dir / "empty.avi", words.data(), 0);

    // A WAV file: a container FFmpeg opens, without a video stream.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0x44, 3, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                                     'd', 'a', 't', 'a', 0x20, 3, 0, 0};
    wav.resize(wav.size() + 800, 128);
    writeFileAtomically(dir / "sound.wav", wav.data(), wav.size());

    // Our own AVI of one frame with a codec no library knows in its format.
    {
        FileStream file(dir / "codec.avi", FileStream::Mode::Write);
        AviWriter writer(file, 4, 4, 10, Palette(std::vector<PaletteEntry>(256)));
        writer.writeFrame(Bitmap(4, 4, pf8bit));
        writer.finish();
        file.commit();
    }
    std::vector<std::uint8_t> codec = readFileBytes(dir / "codec.avi");
    const std::size_t compression = 12 + 12 + 8 + 56 + 12 + 8 + 56 + 8 + 16; // strf's compression field
    std::memcpy(codec.data() + compression, "QQQQ", 4);
    std::memcpy(codec.data() + 12 + 12 + 8 + 56 + 12 + 8 + 4, "QQQQ", 4); // strh's handler
    writeFileAtomically(dir / "codec.avi", codec.data(), codec.size());

    // An FFV1 video whose frames are damaged: none decodes.
    writeTestVideo(dir / "damaged.avi", testVideo(32, 24, 5, 10, 1, "ffv1"));
    std::vector<std::uint8_t> damaged = readFileBytes(dir / "damaged.avi");
    const std::string bytes(damaged.begin(), damaged.end());
    for (std::size_t at = bytes.find("movi") + 4; at + 8 < bytes.find("idx1");) {
        const std::uint32_t size = std::uint32_t(damaged[at + 4] | damaged[at + 5] << 8 | damaged[at + 6] << 16);
        if (bytes.compare(at + 2, 2, "dc") == 0)
            std::memset(damaged.data() + at + 8, 0xFF, size);
        at += 8 + size + (size & 1);
    }
    writeFileAtomically(dir / "damaged.avi", damaged.data(), damaged.size());
    // The same cut inside its headers.
    writeFileAtomically(dir / "cut.avi", damaged.data(), 100);

    writeFileAtomically(dir / "words.mkv", words.data(), words.size());
    writeFileAtomically(dir / "words", words.data(), words.size());

    const struct {
        const char* file;
        const char* reason; // with the kind of the file put in
        const char* text;   // as the person reads it
    } cases[] = {
        {"missing.avi", videomsg::OpenFileFailed, "Failed to open AVI file"},
        {"missing.mp4", videomsg::OpenFileFailed, "Failed to open MP4 file"},
        {"words.avi", videomsg::OpenFileFailed, "Failed to open AVI file"},
        {"words.mkv", videomsg::OpenFileFailed, "Failed to open MKV file"},
        {"words", videomsg::OpenFileFailed, "Failed to open video file"},
        {"empty.avi", videomsg::OpenFileFailed, "Failed to open AVI file"},
        {"sound.wav", videomsg::OpenStreamFailed, "Failed to open WAV stream"},
        {"codec.avi", videomsg::StartDecompressionFailed, "Failed to start AVI decompression"},
        {"damaged.avi", videomsg::DecompressFrameFailed, "Failed to decompress AVI frame"},
        {"cut.avi", videomsg::OpenFileFailed, "Failed to open AVI file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = dir / c.file;
        TGIFImage gif;
        std::string message;
        try {
            convertVideoToGifImage(path, gif, {});
        } catch (const VideoError& e) {
            EXPECT_EQ(e.reason(), textForKind(c.reason, path));
            EXPECT_EQ(e.reason(), c.text);
            message = e.what();
        }
        EXPECT_NE(message.find(path.string()), std::string::npos) << message; // names the file
        EXPECT_EQ(videoErrorOf([&] { convertVideoToGifFile(path, dir / "out.gif", {}); }), c.text);
        EXPECT_FALSE(std::filesystem::exists(dir / "out.gif"));
    }
}

TEST(VideoToGif, AVideoCutShortKeepsItsFramesAndSaysItEndsEarly)
{
    ScratchDir dir("video2gif-cut");
    TestVideo mp4 = testVideo(48, 32, 100, 25, 1, "mpeg4");
    mp4.muxerOptions = "movflags=+faststart"; // the index in front: the half left still opens
    const struct {
        const char* name;
        const char* file;
        TestVideo video;
    } cases[] = {
        {"MPEG-4 in MP4, index in front", "v.mp4", mp4},
        {"FFV1 in AVI", "v.avi", testVideo(48, 32, 100, 25, 1, "ffv1")},
        {"MPEG-4 in Matroska", "v.mkv", testVideo(48, 32, 100, 25, 1, "mpeg4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path whole = dir / c.file;
        writeTestVideo(whole, c.video);
        const std::filesystem::path cut = dir / ("cut-" + std::string(c.file));
        writeFirstHalf(whole, cut);

        // The whole video says nothing.
        const VideoConversion complete = convertVideoToGifFile(whole, dir / "whole.gif", {});
        EXPECT_TRUE(complete.completed);
        EXPECT_EQ(complete.frames, 100);
        EXPECT_FALSE(complete.endedEarly);
        EXPECT_EQ(complete.warning(), "");

        // The half converts what it holds, and says how much of it is missing.
        const VideoConversion half = convertVideoToGifFile(cut, dir / "half.gif", {});
        EXPECT_TRUE(half.completed);
        EXPECT_TRUE(half.endedEarly);
        EXPECT_GT(half.frames, 20);
        EXPECT_LT(half.frames, 80);
        EXPECT_EQ(half.warning(), "the video ends early: " + std::to_string(half.frames) + " of 100 frames");
        EXPECT_EQ(readGifFile(dir / "half.gif")->Images().Count(), half.frames);

        // A part that ends before the cut is whole; one that goes past it is not.
        VideoToGifOptions early;
        early.durationSeconds = 0.4;
        const VideoConversion part = convertVideoToGifFile(cut, dir / "part.gif", early);
        EXPECT_EQ(part.frames, 10);
        EXPECT_EQ(part.warning(), "");
        VideoToGifOptions across;
        across.startSeconds = 0.4;
        across.durationSeconds = 3;
        across.framesPerSecond = 5;
        const VideoConversion late = convertVideoToGifFile(cut, dir / "late.gif", across);
        EXPECT_EQ(late.warning(), "the video ends early: " + std::to_string(late.frames) + " of 15 frames");
    }
}

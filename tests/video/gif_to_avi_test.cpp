// GIF to AVI: the stream's headers, its timing, every frame composed on the logical screen and
// read back through FFmpeg, the 4 GB limit and abort.

#include "gif/gif_animation_render.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_limits.h"
#include "gif_test_support.h"
#include "platform/stream.h"
#include "qt_application_environment.h"
#include "scratch_dir.h"
#include "video/conversion/avi_writer.h"
#include "video/conversion/gif_to_avi.h"
#include "video/conversion/video_error.h"
#include "video/conversion/video_messages.h"
#include "video/conversion/video_reader.h"
#include "video/conversion/video_to_gif.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_sub_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace giftest;

namespace {

std::uint32_t dword(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t word(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::string fourcc(const Bytes& b, std::size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }

// The chunks of an AVI file by their path ("hdrl/avih", "movi/00db"), each the offsets of its data.
struct AviChunks {
    std::multimap<std::string, std::pair<std::size_t, std::uint32_t>> chunks; // data offset, size
    std::size_t moviOffset = 0;                                               // of the 'movi' fourcc

    void walk(const Bytes& b, std::size_t at, std::size_t end, const std::string& prefix)
    {
        while (at + 8 <= end) {
            const std::string id = fourcc(b, at);
            const std::uint32_t size = dword(b, at + 4);
            if (id == "LIST") {
                const std::string type = fourcc(b, at + 8);
                if (type == "movi")
                    moviOffset = at + 8;
                walk(b, at + 12, at + 8 + size, prefix + type + "/");
            } else {
                chunks.emplace(prefix + id, std::make_pair(at + 8, size));
            }
            at += 8 + size + (size & 1);
        }
    }
    std::size_t data(const std::string& path) const { return chunks.find(path)->second.first; }
    std::uint32_t size(const std::string& path) const { return chunks.find(path)->second.second; }
};

AviChunks parseAvi(const Bytes& file)
{
    AviChunks avi;
    EXPECT_EQ(fourcc(file, 0), "RIFF");
    EXPECT_EQ(fourcc(file, 8), "AVI ");
    EXPECT_EQ(dword(file, 4), file.size() - 8);
    avi.walk(file, 12, file.size(), "");
    return avi;
}

// An 8 x 6 animation on a 16-colour global table whose later frames are smaller than the screen,
// placed away from its corner, with transparency and a frame restored to the background: what
// only composing on the logical screen gets right.
Bytes composedAnimation()
{
    std::vector<int> first;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            first.push_back((x + 2 * y) % 16);
    return screen(8, 6, 4, "89a", 3) + appExtension("NETSCAPE2.0", {Bytes{1, 0, 0}}) + gce(10, 1) +
           descriptor(0, 0, 8, 6) + literalImageData(first, 4) +
           gce(10, 1, 0) + descriptor(4, 3, 3, 2) + literalImageData({0, 5, 5, 6, 0, 6}, 4) +
           gce(10, 2) + descriptor(1, 1, 2, 2) + literalImageData({7, 7, 7, 7}, 4) +
           gce(10, 1) + descriptor(5, 0, 2, 2) + literalImageData({9, 9, 9, 9}, 4) + Bytes{0x3B};
}

std::unique_ptr<TGIFImage> gifOf(const Bytes& bytes)
{
    ReadResult read = readGif(bytes);
    EXPECT_EQ(read.error, "");
    return std::move(read.image);
}

} // namespace

TEST(GifToAvi, ScaleFollowsTheDelaysAndStopsAtTheFirstLocalTable)
{
    const std::vector<int> pixels{1, 2, 3, 0};
    const Bytes frame = descriptor(0, 0, 2, 2) + literalImageData(pixels, 2);
    const Bytes local = descriptor(0, 0, 2, 2, 2) + literalImageData(pixels, 2);
    const struct {
        const char* name;
        Bytes body;
        int scale;
    } cases[] = {
        {"all delays 10", gce(10, 0) + frame + gce(10, 0) + frame, 10},
        {"no graphic control extension", frame + frame, 1},
        {"without local tables the last delay counts", gce(5, 0) + frame + gce(20, 0) + frame + gce(30, 0) + frame, 30},
        {"a local table stops the walk", gce(7, 0) + local + gce(20, 0) + frame, 7},
        {"a delay of 0 does not stop it", local + gce(0, 0) + frame + gce(12, 0) + frame + gce(40, 0) + frame, 12},
        {"a last delay of 0 gives 1", gce(8, 0) + frame + gce(0, 0) + frame, 1},
    };
    for (const auto& c : cases) {
        auto gif = gifOf(screen(2, 2, 2) + c.body + Bytes{0x3B});
        EXPECT_EQ(aviScale(*gif), c.scale) << c.name;
    }
}

TEST(GifToAvi, HeadersHoldTheStreamOfOneUncompressedPaletteVideo)
{
    ScratchDir dir("gif2avi-headers");
    auto gif = gifOf(composedAnimation());
    ASSERT_TRUE(convertGifToAvi(*gif, dir / "a.avi"));
    const Bytes file = readFileBytes(dir / "a.avi");
    const AviChunks avi = parseAvi(file);
    EXPECT_EQ(file.size(), aviFileSize(8, 6, 4));
    const std::uint32_t frameBytes = 8 * 6; // rows of 8 bytes are already padded to 4

    const std::size_t avih = avi.data("hdrl/avih");
    EXPECT_EQ(avi.size("hdrl/avih"), 56u);
    EXPECT_EQ(dword(file, avih + 0), (10u * 1000000u + 32u) / 65u); // microseconds per frame
    EXPECT_EQ(dword(file, avih + 12), 0x10u);                       // has an index
    EXPECT_EQ(dword(file, avih + 16), 4u);                          // frames
    EXPECT_EQ(dword(file, avih + 24), 1u);                          // streams
    EXPECT_EQ(dword(file, avih + 28), frameBytes);
    EXPECT_EQ(dword(file, avih + 32), 8u);
    EXPECT_EQ(dword(file, avih + 36), 6u);

    const std::size_t strh = avi.data("hdrl/strl/strh");
    EXPECT_EQ(avi.size("hdrl/strl/strh"), 56u);
    EXPECT_EQ(fourcc(file, strh), "vids");
    EXPECT_EQ(dword(file, strh + 4), 0u);  // handler
    EXPECT_EQ(dword(file, strh + 20), 10u); // scale: the delay
    EXPECT_EQ(dword(file, strh + 24), 65u); // rate
    EXPECT_EQ(dword(file, strh + 28), 0u);  // start
    EXPECT_EQ(dword(file, strh + 32), 4u);  // length
    EXPECT_EQ(dword(file, strh + 36), frameBytes);
    EXPECT_EQ(dword(file, strh + 40), 0u); // quality
    EXPECT_EQ(dword(file, strh + 44), 0u); // sample size
    EXPECT_EQ(word(file, strh + 48), 0u);
    EXPECT_EQ(word(file, strh + 50), 0u);
    EXPECT_EQ(word(file, strh + 52), 8u);
    EXPECT_EQ(word(file, strh + 54), 6u);

    const std::size_t strf = avi.data("hdrl/strl/strf");
    EXPECT_EQ(avi.size("hdrl/strl/strf"), 40u + 1024u);
    EXPECT_EQ(dword(file, strf), 40u);
    EXPECT_EQ(dword(file, strf + 4), 8u);
    EXPECT_EQ(dword(file, strf + 8), 6u); // bottom-up
    EXPECT_EQ(word(file, strf + 12), 1u);
    EXPECT_EQ(word(file, strf + 14), 8u);
    EXPECT_EQ(dword(file, strf + 16), 0u);
    EXPECT_EQ(dword(file, strf + 20), frameBytes);

    // One '00db' chunk of a frame's pixels per frame, each in the index as a key frame at its
    // offset from 'movi'.
    EXPECT_EQ(avi.chunks.count("movi/00db"), 4u);
    const std::size_t idx1 = avi.data("idx1");
    ASSERT_EQ(avi.size("idx1"), 4u * 16u);
    auto chunk = avi.chunks.equal_range("movi/00db").first;
    for (int i = 0; i < 4; ++i, ++chunk) {
        const std::size_t entry = idx1 + std::size_t(i) * 16;
        EXPECT_EQ(fourcc(file, entry), "00db");
        EXPECT_EQ(dword(file, entry + 4), 0x10u);
        EXPECT_EQ(dword(file, entry + 8), chunk->second.first - 8 - avi.moviOffset);
        EXPECT_EQ(dword(file, entry + 12), frameBytes);
        EXPECT_EQ(chunk->second.second, frameBytes);
    }
}

TEST(GifToAvi, FramesReadBackThroughFfmpegAsTheAnimationShowsThem)
{
    ScratchDir dir("gif2avi-frames");
    const struct {
        const char* name;
        Bytes gif;
    } cases[] = {
        {"frames smaller than the screen, transparency, disposal", composedAnimation()},
        // A padded row (5 bytes to 8) and a frame of its own local table.
        {"odd width and a local table",
         screen(5, 3, 2) + gce(4, 0) + descriptor(0, 0, 5, 3) + literalImageData({0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}, 2) +
             gce(4, 0) + descriptor(1, 1, 2, 2, 3) + literalImageData({6, 7, 7, 6}, 3) + Bytes{0x3B}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gif = gifOf(c.gif);
        const std::filesystem::path path = dir / "out.avi";
        ASSERT_TRUE(convertGifToAvi(*gif, path));
        const TGIFAnimationRender shown = RenderAnimation(*gif);

        VideoReader reader(path);
        EXPECT_EQ(reader.width(), gif->GetWidth());
        EXPECT_EQ(reader.height(), gif->GetHeight());
        EXPECT_DOUBLE_EQ(reader.frameRate(), 65.0 / aviScale(*gif));
        Bitmap frame;
        std::size_t count = 0;
        while (reader.readFrame(frame)) {
            ASSERT_LT(count, shown.frames.size());
            EXPECT_TRUE(frame.samePixels(shown.frames[count].screen)) << "frame " << count;
            ++count;
        }
        EXPECT_EQ(count, shown.frames.size());
        // Read again from the start, and from the last frame: the palette stays.
        for (const std::size_t first : {std::size_t(0), shown.frames.size() - 1}) {
            reader.seek(double(first) * aviScale(*gif) / 65.0);
            ASSERT_TRUE(reader.readFrame(frame));
            EXPECT_TRUE(frame.samePixels(shown.frames[first].screen)) << "from frame " << first;
        }
    }
}

TEST(GifToAvi, AnAnimationComesBackFromItsAviUnchanged)
{
    ScratchDir dir("gif2avi-back");
    auto gif = gifOf(composedAnimation());
    ASSERT_TRUE(convertGifToAvi(*gif, dir / "a.avi"));
    // At most 256 colours go through the AVI exactly and come back in one palette made of them.
    VideoToGifOptions options;
    options.animationPalette = true;
    options.dither = dtNearest;
    TGIFImage back;
    ASSERT_TRUE(convertVideoToGifImage(dir / "a.avi", back, options));
    const TGIFAnimationRender before = RenderAnimation(*gif);
    const TGIFAnimationRender after = RenderAnimation(back);
    ASSERT_EQ(after.frames.size(), before.frames.size());
    for (std::size_t i = 0; i < before.frames.size(); ++i)
        EXPECT_TRUE(after.frames[i].screen.samePixels(before.frames[i].screen)) << "frame " << i;
    // The delay comes back as the AVI's frame time: 10 / 65 seconds.
    EXPECT_EQ(back.Images().Items(0).GraphicControl->Delay(), 15);
}

TEST(GifToAvi, AbortLeavesNoFileAndTheOldOneAsItWas)
{
    ScratchDir dir("gif2avi-abort");
    auto gif = gifOf(composedAnimation());
    const std::filesystem::path path = dir / "out.avi";
    int calls = 0;
    EXPECT_FALSE(convertGifToAvi(*gif, path, [&](int frame, int frames) {
        EXPECT_EQ(frames, 4);
        ++calls;
        return frame < 2;
    }));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())); // no temporary file left either

    const Bytes old = text("an older file");
    writeFileAtomically(path, old.data(), old.size());
    EXPECT_FALSE(convertGifToAvi(*gif, path, [](int, int) { return false; }));
    EXPECT_EQ(readFileBytes(path), old);
}

TEST(GifToAvi, RefusesWhatRiffSizesCannotHoldBeforeWritingAnything)
{
    ScratchDir dir("gif2avi-limit");
    // Two frames of a 65535 x 65535 screen need 8 GiB of pixels: more than a RIFF file holds.
    const Bytes pixel = descriptor(0, 0, 1, 1) + literalImageData({1}, 2);
    auto gif = gifOf(screen(65535, 65535, 1) + pixel + pixel + Bytes{0x3B});
    try {
        convertGifToAvi(*gif, dir / "big.avi");
        FAIL() << "no error";
    } catch (const VideoError& e) {
        EXPECT_EQ(e.reason(), videomsg::AviTooLarge);
        EXPECT_NE(std::string(e.what()).find("big.avi"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_LE(aviFileSize(4000, 4000, 268), kMaxRiffFileSize);
    EXPECT_GT(aviFileSize(4000, 4000, 269), kMaxRiffFileSize);
}

// A 41-byte file may declare a screen of 16384 x 16384 pixels: refused by the screen check
// before the canvas or the file is made (here at a lowered frame limit).
TEST(GifToAvi, AScreenBeyondTheFrameLimitIsRefusedBeforeAnythingIsWritten)
{
    ScratchDir dir("gif2avi-screen");
    const TGIFLimits saved = GIFLimits();
    GIFLimits().MaxFramePixels = 64 * 64;
    auto gif = gifOf(screen(65, 64, 1) + descriptor(0, 0, 1, 1) + literalImageData({1}, 2) + Bytes{0x3B});
    EXPECT_THROW(convertGifToAvi(*gif, dir / "screen.avi"), GIFException);
    GIFLimits() = saved;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(GifToAvi, AFileThatCannotBeCreatedIsReportedWithItsName)
{
    auto gif = gifOf(composedAnimation());
    try {
        convertGifToAvi(*gif, "/nonexistent-folder/out.avi");
        FAIL() << "no error";
    } catch (const VideoError& e) {
        EXPECT_EQ(e.reason(), videomsg::CreateFileFailed);
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/out.avi"), std::string::npos);
    }
}

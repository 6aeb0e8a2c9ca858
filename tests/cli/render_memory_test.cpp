// The memory render needs, counted through the heap (bench/heap_tracker.cpp replaces the global
// operators new and delete of this program): frames are written as they are rendered, so the
// peak stays near one screen however many frames the animation has.

#include "bench/heap_tracker.h"
#include "cli/rendered_frames.h"
#include "gif/gif_file_load.h"
#include "gif/gif_image.h"
#include "platform/stream.h"
#include "tests/gif/gif_test_support.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace giftest;

TEST(RenderedFrames, HoldOneScreenWhateverTheNumberOfFrames)
{
    // 40 frames of one pixel on a 200 x 200 screen: one screen is 120,000 bytes, all of them
    // 4.8 MB.
    constexpr int kFrames = 40;
    constexpr int kSide = 200;
    constexpr std::int64_t kScreenBytes = std::int64_t(kSide) * kSide * 3;
    Bytes file = screen(kSide, kSide, 1);
    for (int i = 0; i < kFrames; ++i)
        file = file + gce(2, 1) + descriptor(i % kSide, 0, 1, 1) + literalImageData({i % 2}, 2);
    file = file + Bytes{0x3B};
    MemoryStream stream(file);
    TGIFLoadResult read = LoadGIF(stream);
    ASSERT_EQ(read.Error, "");

    const ScratchDir dir("render-memory");
    int written = 0;
    const HeapProbe probe;
    writeRenderedFrames(*read.Image, clNone, dir.path(), [&](const TGIFRenderedFrame& frame, int number) {
        EXPECT_EQ(frame.index, number);
        EXPECT_TRUE(std::filesystem::exists(dir / "000.png"));
        ++written;
    });
    const std::int64_t peak = probe.peakAbove();
    EXPECT_EQ(written, kFrames);
    EXPECT_TRUE(std::filesystem::exists(dir / "039.png"));
    // The screen being painted, the copy handed out and what the compositor keeps of it.
    EXPECT_LT(peak, 4 * kScreenBytes) << "peak heap " << peak << " bytes";
}

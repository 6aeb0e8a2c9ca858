// Frames kept coded and decoded when needed: the reader still reports every warning and error,
// a damaged image still shows what it holds, an image's cache stays within its budget, changed
// frames are coded when dropped and written unchanged, and nothing an operation gives depends on
// the budget.

#include "gif/gif_coded_store.h"
#include "gif/gif_file_load.h"
#include "gif/gif_frame_pixels.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_limits.h"
#include "gif/gif_sub_image.h"
#include "gif_test_support.h"
#include "platform/bitmap.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace giftest;

namespace {

// Images made while it lives keep at most bytes of decoded frames (and codedBytes of coded ones
// in memory).
class ScopedBudget {
public:
    explicit ScopedBudget(std::int64_t bytes, std::int64_t codedBytes = std::int64_t(1) << 40) : saved_(GIFLimits())
    {
        GIFLimits().MaxImagePixels = bytes;
        GIFLimits().MaxCodedBytes = codedBytes;
    }
    ~ScopedBudget() { GIFLimits() = saved_; }
    ScopedBudget(const ScopedBudget&) = delete;
    ScopedBudget& operator=(const ScopedBudget&) = delete;

private:
    TGIFLimits saved_;
};

constexpr std::int64_t kUnlimited = std::int64_t(1) << 40;

std::vector<std::uint8_t> pixelsOf(const TGIFSubImage& frame)
{
    return frame.ReadPixels().copy();
}

// A moving block over a fixed noise, frames of w x h with a global table of 16 colours; every
// other frame at disposal 1 with a delay, so that merging and cropping find work.
std::unique_ptr<TGIFImage> movingBlock(int frames, int w, int h, bool interlaced = false)
{
    auto image = std::make_unique<TGIFImage>();
    for (int i = 0; i < 16; ++i)
        image->GlobalColorMap().Add(rgbColor(std::uint8_t(i * 16), std::uint8_t(255 - i * 8), std::uint8_t(i * 3)));
    std::uint32_t seed = 7;
    std::vector<std::uint8_t> noise(std::size_t(w) * h);
    for (auto& p : noise) {
        seed = seed * 1664525u + 1013904223u;
        p = std::uint8_t(seed >> 29); // 0..7
    }
    for (int f = 0; f < frames; ++f) {
        std::vector<std::uint8_t> pixels = noise;
        for (int y = h / 4; y < h / 2; ++y)
            for (int x = 0; x < w / 4; ++x)
                pixels[std::size_t(y) * w + std::size_t((x + 3 * f) % w)] = std::uint8_t(8 + f % 8);
        auto frame = std::make_unique<TGIFSubImage>(image.get());
        frame->SetBounds(0, 0, w, h);
        frame->SetInterlaced(interlaced);
        frame->AssignData(std::move(pixels));
        auto gce = std::make_unique<TGIFGraphicControlExtension>(frame.get());
        gce->SetDelay(std::uint16_t(4 + f % 3));
        gce->SetDisposal(1);
        frame->Extensions().Add(std::move(gce));
        image->Add(std::move(frame));
    }
    return image;
}

// The same frames, each with a local table of its own colours and every third frame
// transparent at an index it uses.
std::unique_ptr<TGIFImage> localTables(int frames, int w, int h)
{
    auto image = std::make_unique<TGIFImage>();
    for (int f = 0; f < frames; ++f) {
        auto frame = std::make_unique<TGIFSubImage>(image.get());
        frame->SetBounds(f % 3, f % 2, w, h);
        for (int i = 0; i < 8; ++i)
            frame->ColorMap().Add(rgbColor(std::uint8_t(i * 30 + f), std::uint8_t(i * 20), std::uint8_t(f * 5)));
        std::vector<std::uint8_t> pixels(std::size_t(w) * h);
        for (std::size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = std::uint8_t((p / 7 + p % std::size_t(w) / 5 + std::size_t(f)) % 8);
        frame->AssignData(std::move(pixels));
        auto gce = std::make_unique<TGIFGraphicControlExtension>(frame.get());
        gce->SetDelay(5);
        if (f % 3 == 0) {
            gce->SetTransparent(true);
            gce->SetTransparentColorIndex(2);
        }
        frame->Extensions().Add(std::move(gce));
        image->Add(std::move(frame));
    }
    return image;
}

} // namespace

TEST(LazyReader, DamagedFilesReportTheSameWarningsAndErrorsWhateverTheBudget)
{
    const Bytes frame = descriptor(0, 0, 4, 4) + literalImageData({0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0}, 2);
    const Bytes cutShort = screen(4, 4, 2) + gce(5, 1, 3) + descriptor(0, 0, 4, 4) +
                           literalImageData({0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0}, 2);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"image data cut by the end of the file", Bytes(cutShort.begin(), cutShort.end() - 5)},
        {"codes run out before the pixels", screen(4, 4, 3) + frame + descriptor(0, 0, 2, 4) +
                                                 codesAtWidth({8, 1, 2, 3, 1, 2}, 3, 4) + Bytes{0x3B}},
        {"unknown block after a frame", screen(4, 4, 2) + frame + Bytes{0x99, 0x3B}},
        {"image of zero width", screen(4, 4, 2) + frame + descriptor(0, 0, 0, 4) + literalImageData({1}, 2) +
                                     Bytes{0x3B}},
        {"circular table entry in the second frame", screen(8, 8, 3) + frame + descriptor(0, 0, 8, 8) +
                                                         codesAtWidth({8, 1, 11, 11, 11}, 3, 4) + Bytes{0x3B}},
        {"minimum code size too large", screen(4, 4, 2) + frame + descriptor(0, 0, 4, 4) + Bytes{12, 1, 0, 0} +
                                            Bytes{0x3B}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult kept;
        {
            const ScopedBudget budget(kUnlimited);
            kept = readGif(c.file);
        }
        ReadResult coded;
        {
            const ScopedBudget budget(0);
            coded = readGif(c.file);
        }
        EXPECT_FALSE(kept.warnings.empty() && kept.error.empty()) << "the case is not damaged";
        EXPECT_EQ(coded.warnings, kept.warnings);
        EXPECT_EQ(coded.error, kept.error);
        ASSERT_EQ(coded.image->Images().Count(), kept.image->Images().Count());
        for (int i = 0; i < coded.image->Images().Count(); ++i) {
            const TGIFSubImage& frame = coded.image->Images().Items(i);
            EXPECT_FALSE(frame.PixelsInMemory()) << i;
            // Decoding again reports nothing new.
            const TGIFWarningCollector again(*coded.image);
            EXPECT_EQ(pixelsOf(frame), pixelsOf(kept.image->Images().Items(i))) << i;
            EXPECT_TRUE(again.Warnings().empty()) << i;
        }
    }
}

TEST(LazyReader, ADamagedImageShowsWhatItHolds)
{
    // Sixteen pixels of which the file holds the first few: the rest keep the transparent index
    // the frame is filled with, also when the pixels are decoded again later.
    const std::vector<int> pixels{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
    const Bytes whole = screen(4, 4, 2) + gce(5, 1, 3) + descriptor(0, 0, 4, 4) + literalImageData(pixels, 2);
    const ScopedBudget budget(0);
    const ReadResult r = readGif(Bytes(whole.begin(), whole.end() - 5));
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"Premature end of data"}));
    ASSERT_EQ(r.image->Images().Count(), 1);
    TGIFSubImage& frame = r.image->Images().Items(0);
    const std::vector<std::uint8_t> shown = pixelsOf(frame);
    ASSERT_EQ(shown.size(), 16u);
    const auto filled = std::size_t(std::find(shown.begin(), shown.end(), std::uint8_t(3)) - shown.begin());
    EXPECT_GT(filled, 0u);
    EXPECT_LT(filled, 16u);
    for (std::size_t i = 0; i < filled; ++i)
        EXPECT_EQ(shown[i], pixels[i]) << i;
    for (std::size_t i = filled; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], 3) << i;
    // And it renders: the part read over what is transparent.
    const Bitmap* picture = frame.GetBitmap();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelIndex(0, 0), 0);
    ASSERT_TRUE(frame.HasMask());
    EXPECT_NE(frame.Mask()->pixelIndex(3, 3), 0);
}

TEST(FrameCache, DecodedFramesStayWithinTheBudget)
{
    const int frames = 40, w = 32, h = 32;
    const std::int64_t frameBytes = w * h;
    const Bytes file = writeGif(*movingBlock(frames, w, h));
    ReadResult all;
    {
        const ScopedBudget budget(kUnlimited);
        all = readGif(file);
    }
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.image->FrameCache().FrameCount(), frames);

    const std::int64_t limit = 4 * frameBytes;
    const ScopedBudget budget(limit);
    const ReadResult some = readGif(file);
    ASSERT_EQ(some.error, "");
    TGIFImage& image = *some.image;
    TGIFFrameCache& cache = image.FrameCache();
    EXPECT_EQ(cache.FrameCount(), 4); // the first frames, while there was room
    EXPECT_TRUE(image.Images().Items(0).PixelsInMemory());
    EXPECT_FALSE(image.Images().Items(frames - 1).PixelsInMemory());

    const TGIFMemoryStatistics before = GIFMemoryStatistics();
    cache.ResetPeak();
    // Forwards, backwards, and rendered: each frame decoded again as it comes.
    std::vector<int> order;
    for (int i = 0; i < frames; ++i)
        order.push_back(i);
    for (int i = frames - 1; i >= 0; --i)
        order.push_back(i);
    for (int i : order) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixelsOf(image.Images().Items(i)), pixelsOf(all.image->Images().Items(i)));
        EXPECT_LE(cache.HeldBytes(), limit);
    }
    for (int i = 0; i < frames; ++i) {
        ASSERT_NE(image.Images().Items(i).GetBitmap(), nullptr);
        EXPECT_LE(cache.HeldBytes(), limit);
    }
    const TGIFMemoryStatistics after = GIFMemoryStatistics();
    // Over the budget only while a frame comes in, before the oldest make room.
    EXPECT_LE(cache.PeakHeldBytes(), limit + 2 * frameBytes);
    EXPECT_GE(after.decodes - before.decodes, 2 * frames - 8);
    EXPECT_GE(after.evictions - before.evictions, 2 * frames - 8);
}

TEST(FrameCache, ChangedFramesAreCodedWhenDroppedAndWrittenAsTheyAre)
{
    const Bytes expected = writeGif(*movingBlock(12, 40, 30));
    const ScopedBudget budget(3 * 40 * 30);
    const TGIFMemoryStatistics before = GIFMemoryStatistics();
    const std::unique_ptr<TGIFImage> image = movingBlock(12, 40, 30);
    EXPECT_LE(image->FrameCache().HeldBytes(), 3 * 40 * 30);
    const TGIFSubImage& first = image->Images().Items(0);
    EXPECT_FALSE(first.PixelsInMemory());
    EXPECT_FALSE(first.PixelsChanged());
    EXPECT_GE(GIFMemoryStatistics().encodes - before.encodes, 9);
    EXPECT_EQ(writeGif(*image), expected);
}

TEST(FrameCache, CodedDataBeyondItsBudgetLiesInATemporaryFile)
{
    const Bytes file = writeGif(*movingBlock(20, 40, 30));
    const ReadResult inMemory = readGif(file);
    const TGIFMemoryStatistics before = GIFMemoryStatistics();
    {
        const ScopedBudget budget(0, 2000);
        const ReadResult r = readGif(file);
        ASSERT_EQ(r.error, "");
        const TGIFCodedStore& store = *r.image->CodedStore();
        EXPECT_LE(store.MemoryBytes(), 2000);
        EXPECT_GT(store.FileBytes(), 0);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(pixelsOf(r.image->Images().Items(i)), pixelsOf(inMemory.image->Images().Items(i))) << i;
        // Changed frames coded into the file too, and copied from it when written.
        r.image->MergeColorMaps(true);
        r.image->Optimize(TGIFOptimizeSteps((1u << osMerge) | (1u << osCrop)), rdNone, dtNearest, 8);
        inMemory.image->MergeColorMaps(true);
        inMemory.image->Optimize(TGIFOptimizeSteps((1u << osMerge) | (1u << osCrop)), rdNone, dtNearest, 8);
        EXPECT_EQ(writeGif(*r.image), writeGif(*inMemory.image));
        EXPECT_GT(GIFMemoryStatistics().fileBytes, before.fileBytes);
    }
    // What the image wrote to its file is given back with it.
    EXPECT_EQ(GIFMemoryStatistics().fileBytes, before.fileBytes);
}

TEST(FrameCache, ACodingPastTheColourTableIsNotCopied)
{
    // Pixels up to index 5 coded when the frame was dropped; a table of 4 colours must make the
    // writer fail as it fails on the pixels themselves, a table of 8 write them.
    const ScopedBudget budget(0);
    auto image = std::make_unique<TGIFImage>();
    auto frame = std::make_unique<TGIFSubImage>(image.get());
    frame->SetBounds(0, 0, 3, 2);
    frame->AssignData({0, 1, 2, 3, 4, 5});
    TGIFSubImage& added = image->Images().Items(image->Add(std::move(frame)));
    image->FrameCache().Trim(nullptr); // the frame last used is kept until another comes
    EXPECT_FALSE(added.PixelsInMemory());
    for (int i = 0; i < 4; ++i)
        image->GlobalColorMap().Add(clBlack);
    MemoryStream out;
    try {
        image->SaveToStream(out);
        ADD_FAILURE() << "written past the table";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Color not in color table");
    }
    for (int i = 0; i < 4; ++i)
        image->GlobalColorMap().Add(clWhite);
    const Bytes written = writeGif(*image);
    EXPECT_EQ(readGif(written).image->Images().Items(0).ReadPixels().copy(), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5}));
}

TEST(FrameCache, AHandedOutBufferStaysAndItsChangesAreWritten)
{
    const ScopedBudget budget(0);
    const std::unique_ptr<TGIFImage> image = movingBlock(5, 8, 8);
    std::vector<std::uint8_t>& held = image->Images().Items(1).Data();
    for (int i : {0, 2, 3, 4})
        pixelsOf(image->Images().Items(i));
    EXPECT_TRUE(image->Images().Items(1).PixelsInMemory());
    held[0] = 15;
    const ReadResult again = readGif(writeGif(*image));
    EXPECT_EQ(again.image->Images().Items(1).ReadPixels()[0], 15);
}

TEST(FrameCache, RenumberingAFrameNotInMemoryAppliesWhenItIsDecoded)
{
    const ScopedBudget budget(0);
    const ReadResult r = readGif(screen(2, 2, 2) + descriptor(0, 0, 2, 2) + literalImageData({0, 1, 2, 3}, 2) +
                                 Bytes{0x3B});
    TGIFSubImage& frame = r.image->Images().Items(0);
    ASSERT_FALSE(frame.PixelsInMemory());
    const TGIFSubImage::Snapshot before = frame.TakeSnapshot();
    std::uint8_t reversed[256];
    for (int i = 0; i < 256; ++i)
        reversed[i] = std::uint8_t(3 - (i & 3));
    frame.RemapPixels(reversed);
    EXPECT_FALSE(frame.PixelsInMemory());
    EXPECT_EQ(pixelsOf(frame), (std::vector<std::uint8_t>{3, 2, 1, 0}));
    frame.RemapPixels(reversed);
    EXPECT_EQ(pixelsOf(frame), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    EXPECT_EQ(before.Read().copy(), (std::vector<std::uint8_t>{0, 1, 2, 3}));
}

TEST(FrameCache, OptimizingGivesTheSameFileWhateverTheBudget)
{
    const struct {
        const char* name;
        std::unique_ptr<TGIFImage> (*make)();
    } cases[] = {
        {"global table", [] { return movingBlock(16, 48, 36); }},
        {"interlaced", [] { return movingBlock(9, 30, 21, true); }},
        {"local tables and transparency", [] { return localTables(10, 24, 20); }},
    };
    const TGIFOptimizeSteps steps = TGIFOptimizeSteps((1u << osMerge) | (1u << osCrop) | (1u << osCleanup));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto optimized = [&](std::int64_t bytes) {
            const ScopedBudget budget(bytes);
            // Read back first, so that every frame starts out coded as a read file's.
            const ReadResult read = readGif(writeGif(*c.make()));
            read.image->MergeColorMaps(true);
            read.image->Optimize(steps, rdNone, dtNearest, 8);
            return writeGif(*read.image);
        };
        const Bytes expected = optimized(kUnlimited);
        EXPECT_EQ(optimized(0), expected);
        EXPECT_EQ(optimized(3000), expected);
    }
}

// The optimizer: one merged colour table, transparency of repeated pixels, cropping and the
// clean-up of extensions.

#include "gif/gif_application_extension.h"
#include "gif/gif_comment_extension.h"
#include "gif/gif_encoder.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "gif_test_support.h"
#include "platform/bitmap.h"
#include "platform/palette.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace giftest;

namespace {

TGIFSubImage& addFrame(TGIFImage& image, int left, int top, int width, int height, const std::vector<TColor>& table,
                       const std::vector<std::uint8_t>& pixels)
{
    auto frame = std::make_unique<TGIFSubImage>(&image);
    frame->SetBounds(left, top, width, height);
    for (TColor c : table)
        frame->ColorMap().Add(c);
    frame->Data() = pixels;
    return image.Images().Items(image.Add(std::move(frame)));
}

TGIFGraphicControlExtension& control(TGIFSubImage& frame, int delay = 0, int disposal = 0, int transparent = -1)
{
    auto gce = std::make_unique<TGIFGraphicControlExtension>(&frame);
    TGIFGraphicControlExtension& ref = *gce;
    frame.Extensions().Add(std::move(gce));
    ref.SetDelay(std::uint16_t(delay));
    ref.SetDisposal(disposal);
    if (transparent >= 0) {
        ref.SetTransparent(true);
        ref.SetTransparentColorIndex(transparent);
    }
    return ref;
}

// The colour of every pixel of every frame.
std::vector<std::vector<TColor>> colorsOf(TGIFImage& image)
{
    std::vector<std::vector<TColor>> all;
    for (int i = 0; i < image.Images().Count(); ++i) {
        TGIFSubImage& f = image.Images().Items(i);
        std::vector<TColor> c;
        const int t = f.Transparent ? f.GraphicControl->TransparentColorIndex() : -1;
        for (std::uint8_t p : f.Data())
            c.push_back(p == t ? clNone : f.ActiveColorMap().Colors(p));
        all.push_back(c);
    }
    return all;
}

constexpr TGIFOptimizeSteps steps(std::initializer_list<TGIFOptimizeStep> list)
{
    TGIFOptimizeSteps s = 0;
    for (TGIFOptimizeStep x : list)
        s = TGIFOptimizeSteps(s | (1u << x));
    return s;
}

} // namespace

TEST(MergeColorMaps, LocalTablesOfTheSameColoursBecomeOneSortedGlobalTable)
{
    TGIFImage image;
    addFrame(image, 0, 0, 4, 1, {clRed, clLime, clBlue}, {0, 1, 1, 2});
    addFrame(image, 0, 0, 4, 1, {clBlue, clRed, clLime}, {0, 0, 0, 2});
    const auto before = colorsOf(image);
    image.MergeColorMaps();
    TGIFGlobalColorMap& global = image.GlobalColorMap();
    ASSERT_EQ(global.Count(), 3);
    EXPECT_TRUE(global.Sorted());
    // Uses: blue 4, lime 3, red 1.
    EXPECT_EQ(global.Colors(0), clBlue);
    EXPECT_EQ(global.Colors(1), clLime);
    EXPECT_EQ(global.Colors(2), clRed);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(image.Images().Items(i).ColorMap().Count(), 0);
    EXPECT_EQ(colorsOf(image), before);
}

// Two frames of more colours than one table holds together: a sky of 200 blues used often, and
// 200 greens used often with a patch of near-white used by a few pixels. Keeping the most used
// colours dropped the near-white and sent it to the nearest blue, 89 away; the merged table is
// made from all colours weighted by their pixels, so every pixel stays near its colour.
TEST(MergeColorMaps, TooManyColoursKeepEveryColourNearTheTable)
{
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "a transparent frame" : "opaque frames");
        std::vector<TColor> sky, field;
        std::vector<std::uint8_t> skyPixels, fieldPixels;
        for (int k = 0; k < 200; ++k) {
            sky.push_back(rgbColor(std::uint8_t(60 + k % 20 * 4), std::uint8_t(140 + k / 20 * 8), 230));
            skyPixels.insert(skyPixels.end(), 40, std::uint8_t(k));
            field.push_back(rgbColor(std::uint8_t(20 + k % 20 * 5), std::uint8_t(70 + k / 20 * 9), 30));
            fieldPixels.insert(fieldPixels.end(), 40, std::uint8_t(k));
        }
        const TColor nearWhite = rgbColor(225, 223, 224);
        field.push_back(nearWhite);
        fieldPixels.insert(fieldPixels.end(), 6, std::uint8_t(200));
        if (transparent) {
            field.push_back(clFuchsia);
            fieldPixels.insert(fieldPixels.end(), 3, std::uint8_t(201));
        }
        TGIFImage image;
        addFrame(image, 0, 0, int(skyPixels.size()), 1, sky, skyPixels);
        TGIFSubImage& f = addFrame(image, 0, 0, int(fieldPixels.size()), 1, field, fieldPixels);
        if (transparent)
            control(f, 0, 0, 201);
        const auto before = colorsOf(image);
        image.MergeColorMaps();

        TGIFGlobalColorMap& global = image.GlobalColorMap();
        EXPECT_LE(global.Count(), 256);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(image.Images().Items(i).ColorMap().Count(), 0);
        const auto after = colorsOf(image);
        ASSERT_EQ(after.size(), before.size());
        std::vector<PaletteEntry> entries; // the table without the transparent entry
        for (int k = 0; k < global.Count() - (transparent ? 1 : 0); ++k)
            entries.push_back(PaletteEntry::fromColor(global.Colors(k)));
        const Palette kept(entries);
        int worst = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            for (std::size_t p = 0; p < before[i].size(); ++p) {
                if (before[i][p] == clNone) { // transparent stays transparent
                    EXPECT_EQ(after[i][p], clNone);
                    continue;
                }
                const TColor a = before[i][p], b = after[i][p];
                const int dr = redOf(a) - redOf(b), dg = greenOf(a) - greenOf(b), db = blueOf(a) - blueOf(b);
                worst = std::max(worst, dr * dr + dg * dg + db * db);
                // Each pixel takes the table entry nearest to its colour.
                const int nearest = kept.nearestIndex(a);
                ASSERT_GE(nearest, 0);
                EXPECT_EQ(b, global.Colors(nearest));
            }
        EXPECT_LE(worst, 8 * 8) << "a colour ends " << std::sqrt(double(worst)) << " from the table";
        if (transparent) {
            ASSERT_TRUE(f.Transparent);
            EXPECT_EQ(f.GraphicControl->TransparentColorIndex(), global.Count() - 1);
            EXPECT_EQ(global.Colors(global.Count() - 1), clBlack);
        }
    }
}

TEST(MergeColorMaps, OneColourTooManyLosesOnlyThePairThatIsNearest)
{
    // 256 colours far apart, used twice each, and a 257th one step from one of them, used once:
    // only those two meet, every other colour keeps its exact entry.
    std::vector<TColor> table;
    std::vector<std::uint8_t> pixels;
    for (int k = 0; k < 256; ++k) {
        table.push_back(rgbColor(std::uint8_t(k % 8 * 32), std::uint8_t(k / 8 % 8 * 32), std::uint8_t(k / 64 * 64)));
        pixels.insert(pixels.end(), 2, std::uint8_t(k));
    }
    const TColor lone = rgbColor(65, 96, 128); // one step from (64, 96, 128)
    TGIFImage image;
    addFrame(image, 0, 0, int(pixels.size()), 1, table, pixels);
    addFrame(image, 0, 0, 1, 1, {lone}, {0});
    image.MergeColorMaps();
    ASSERT_EQ(image.GlobalColorMap().Count(), 256);
    const auto after = colorsOf(image);
    for (std::size_t p = 0; p < pixels.size(); ++p)
        EXPECT_EQ(after[0][p], table[pixels[p]]) << "pixel " << p;
    // The pair's mean, (64.3, 96, 128), is the entry both take.
    EXPECT_EQ(after[1][0], rgbColor(64, 96, 128));
}

TEST(MergeColorMaps, UnusedTransparencyIsSwitchedOffAndStrayPixelsBecomeZero)
{
    TGIFImage image;
    TGIFSubImage& f = addFrame(image, 0, 0, 3, 1, {clRed, clLime}, {0, 1, 7});
    control(f, 0, 0, 1);
    f.Data()[1] = 0; // the transparent index never occurs
    std::vector<std::string> warnings;
    image.OnWarning = [&](const TGIFObject*, int, const std::string& m) { warnings.push_back(m); };
    image.MergeColorMaps();
    EXPECT_FALSE(f.Transparent);
    EXPECT_EQ(f.GraphicControl->TransparentColorIndex(), 0);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0], "Color not in color table");
    EXPECT_EQ(image.GlobalColorMap().Count(), 1);
    for (std::uint8_t p : f.Data())
        EXPECT_EQ(image.GlobalColorMap().Colors(p), clRed);
}

TEST(Optimize, IdenticalFramesMergeThenCropAway)
{
    for (bool firstTransparent : {false, true}) {
        SCOPED_TRACE(firstTransparent);
        TGIFImage image;
        // The first frame's table has a fourth colour, its transparent index, that no pixel uses.
        TGIFSubImage& a = addFrame(image, 0, 0, 3, 2, {clRed, clLime, clBlue, clWhite}, {0, 1, 2, 2, 1, 0});
        TGIFSubImage& b = addFrame(image, 0, 0, 3, 2, {clRed, clLime, clBlue}, {0, 1, 2, 2, 1, 0});
        control(a, 10, 0, firstTransparent ? 3 : -1);
        control(b, 7);
        image.Optimize(steps({osMerge}), rdNone, dtNearest, 8);
        ASSERT_EQ(image.Images().Count(), 2);
        ASSERT_TRUE(b.Transparent);
        const int t = b.GraphicControl->TransparentColorIndex();
        EXPECT_EQ(b.ColorMap().Colors(t), clBlack);
        EXPECT_EQ(b.Data(), std::vector<std::uint8_t>(6, std::uint8_t(t)));

        image.Optimize(steps({osMerge, osCrop}), rdNone, dtNearest, 8);
        ASSERT_EQ(image.Images().Count(), 1);
        EXPECT_EQ(image.Images().Items(0).GraphicControl->Delay(), firstTransparent ? 17 : 10);
    }
}

TEST(Optimize, FramesOfAFullTableMergeWhenOneEntryIsKeptFree)
{
    // Three identical opaque frames of 256 colours. A table of 256 has no room for a
    // transparent colour and nothing merges; with one entry kept free, the last frame adds
    // black there and the middle frame reuses that index although the table is then full.
    for (bool keepFree : {false, true}) {
        SCOPED_TRACE(keepFree);
        TGIFImage image;
        std::vector<TColor> table;
        std::vector<std::uint8_t> pixels;
        for (int k = 0; k < 256; ++k) {
            table.push_back(rgbColor(std::uint8_t(k), std::uint8_t(255 - k), std::uint8_t(k / 2 + 1)));
            pixels.insert(pixels.end(), std::size_t(1 + k % 3), std::uint8_t(k));
        }
        const int w = int(pixels.size());
        for (int i = 0; i < 3; ++i)
            control(addFrame(image, 0, 0, w, 1, table, pixels), 10);
        image.MergeColorMaps(keepFree);
        ASSERT_EQ(image.GlobalColorMap().Count(), keepFree ? 255 : 256);
        const auto before = colorsOf(image);
        image.Optimize(steps({osMerge}), rdNone, dtNearest, 8);
        TGIFSubImage& middle = image.Images().Items(1);
        TGIFSubImage& last = image.Images().Items(2);
        EXPECT_EQ(image.GlobalColorMap().Count(), 256);
        if (!keepFree) {
            EXPECT_FALSE(middle.Transparent);
            EXPECT_FALSE(last.Transparent);
            EXPECT_EQ(colorsOf(image), before);
            continue;
        }
        ASSERT_TRUE(middle.Transparent);
        ASSERT_TRUE(last.Transparent);
        EXPECT_EQ(middle.GraphicControl->TransparentColorIndex(), 255);
        EXPECT_EQ(last.GraphicControl->TransparentColorIndex(), 255);
        EXPECT_EQ(image.GlobalColorMap().Colors(255), clBlack);
        EXPECT_EQ(middle.Data(), std::vector<std::uint8_t>(std::size_t(w), 255));
        EXPECT_EQ(last.Data(), std::vector<std::uint8_t>(std::size_t(w), 255));
        EXPECT_EQ(colorsOf(image)[0], before[0]);
    }
}

TEST(Optimize, MergingThatWouldCodeLongerKeepsTheFramesOwnPixels)
{
    // The frame below mixes colours 1 and 2 at random; the frame on top is all colour 1.
    // Merging would scatter transparent pixels over it, which codes longer than one colour:
    // the frame keeps its pixels, and shows the same either way.
    TGIFImage image;
    std::vector<std::uint8_t> mixed(64 * 64);
    std::uint32_t x = 5;
    for (auto& p : mixed) {
        x = x * 1664525u + 1013904223u;
        p = std::uint8_t(1 + (x >> 31));
    }
    const std::vector<TColor> table{clBlack, clRed, clLime, clBlue};
    control(addFrame(image, 0, 0, 64, 64, table, mixed), 10);
    TGIFSubImage& top = addFrame(image, 0, 0, 64, 64, table, std::vector<std::uint8_t>(64 * 64, 1));
    control(top, 10);
    image.Optimize(steps({osMerge}), rdNone, dtNearest, 8);
    EXPECT_EQ(top.Data(), std::vector<std::uint8_t>(64 * 64, 1));
}

TEST(Optimize, LargeAnimationDecidesEachFrameAlone)
{
    // Frames large enough together to be decided on the worker threads. A mixes colours 1 and 2
    // at random, B is all colour 1, C all colour 3; a primed frame repeats the one before but for
    // a 10 x 10 block of colour 0. Each primed frame merges and crops to its block; B keeps its
    // own pixels (merging would scatter transparency over it); C repeats nothing and stays.
    const int w = 320, h = 240;
    std::vector<std::uint8_t> mixed(std::size_t(w) * h);
    std::uint32_t x = 11;
    for (auto& p : mixed) {
        x = x * 1664525u + 1013904223u;
        p = std::uint8_t(1 + (x >> 31));
    }
    const auto primed = [&](std::vector<std::uint8_t> pixels) {
        for (int row = 100; row < 110; ++row)
            std::fill_n(pixels.begin() + std::ptrdiff_t(row) * w + 150, 10, std::uint8_t(0));
        return pixels;
    };
    const std::vector<std::uint8_t> b(std::size_t(w) * h, 1), c(std::size_t(w) * h, 3);
    const std::vector<TColor> table{clBlack, clRed, clLime, clBlue};
    TGIFImage image;
    for (const auto& pixels : {mixed, primed(mixed), b, primed(b), c, primed(c)})
        control(addFrame(image, 0, 0, w, h, table, pixels), 10);
    image.Optimize(steps({osMerge, osCrop}), rdNone, dtNearest, 8);
    ASSERT_EQ(image.Images().Count(), 6);
    const std::vector<std::uint8_t> block(100, 0);
    for (int i : {1, 3, 5}) {
        SCOPED_TRACE(i);
        const TGIFSubImage& frame = image.Images().Items(i);
        EXPECT_EQ(frame.BoundsRect(), boundsRect(150, 100, 10, 10));
        EXPECT_EQ(frame.Data(), block);
    }
    EXPECT_EQ(image.Images().Items(2).Data(), b);
    EXPECT_EQ(image.Images().Items(2).BoundsRect(), boundsRect(0, 0, w, h));
    EXPECT_EQ(image.Images().Items(4).Data(), c);
    EXPECT_FALSE(image.Images().Items(4).Transparent);
}

TEST(Optimize, ScatteredRepeatsAreChosenPixelByPixel)
{
    // An object moves over a noisy background: inside the changed rectangle some pixels repeat
    // the frame below, in a block and scattered. The frame ends up with some of them
    // transparent and some in their own colour, shows what it showed, and codes no longer than
    // with every repeated pixel transparent or with none.
    const int w = 96, h = 96;
    const std::vector<TColor> table{clBlack, clRed, clLime, clBlue, clYellow, clAqua, clFuchsia, clWhite};
    std::vector<std::uint8_t> below(std::size_t(w) * h), above;
    std::uint32_t x = 21;
    for (auto& p : below) {
        x = x * 1664525u + 1013904223u;
        p = std::uint8_t((x >> 24) % 8);
    }
    above = below;
    // The object's left part repeats the noise below (best transparent); its right part is a
    // striped pattern that repeats the noise only here and there (best in its own colours).
    for (int y = 20; y < 76; ++y)
        for (int c = 40; c < 76; ++c)
            above[std::size_t(y) * w + std::size_t(c)] = std::uint8_t(1 + ((c / 3 + y / 5) % 4));
    for (int y = 20; y < 76; ++y)
        above[std::size_t(y) * w + 20] = std::uint8_t((below[std::size_t(y) * w + 20] + 1) % 8);
    for (int c = 20; c < 76; ++c) {
        above[std::size_t(20) * w + std::size_t(c)] = std::uint8_t((below[std::size_t(20) * w + std::size_t(c)] + 1) % 8);
        above[std::size_t(75) * w + std::size_t(c)] = std::uint8_t((below[std::size_t(75) * w + std::size_t(c)] + 1) % 8);
    }
    TGIFImage image;
    control(addFrame(image, 0, 0, w, h, table, below), 10);
    TGIFSubImage& top = addFrame(image, 0, 0, w, h, table, above);
    control(top, 10);
    image.Optimize(steps({osMerge, osCrop}), rdNone, dtNearest, 8);
    ASSERT_TRUE(top.Transparent);
    ASSERT_EQ(top.BoundsRect(), boundsRect(20, 20, 56, 56));
    const int t = top.GraphicControl->TransparentColorIndex();
    std::vector<std::uint8_t> own, allTransparent;
    int keptOwn = 0, keptTransparent = 0;
    for (int y = 20; y < 76; ++y)
        for (int c = 20; c < 76; ++c) {
            const std::size_t i = std::size_t(y) * w + std::size_t(c);
            const std::uint8_t shown = top.Data()[std::size_t(y - 20) * 56 + std::size_t(c - 20)];
            const bool repeated = above[i] == below[i];
            own.push_back(above[i]);
            allTransparent.push_back(repeated ? std::uint8_t(t) : above[i]);
            if (shown == t) {
                EXPECT_TRUE(repeated) << c << "," << y;
                ++keptTransparent;
            } else {
                EXPECT_EQ(shown, above[i]) << c << "," << y;
                keptOwn += repeated;
            }
        }
    EXPECT_GT(keptTransparent, 0);
    EXPECT_GT(keptOwn, 0);
    const auto coded = [](const std::vector<std::uint8_t>& pixels) {
        MemoryStream out;
        CreateEncoder(enLZW)->Compress(out, 8, 256, pixels.data(), false, 56, 56);
        return out.size();
    };
    EXPECT_LE(coded(top.Data()), coded(allTransparent));
    EXPECT_LE(coded(top.Data()), coded(own));
}

TEST(Optimize, CropKeepsTheVisibleRectangle)
{
    TGIFImage image;
    addFrame(image, 0, 0, 4, 3, {clRed, clLime}, std::vector<std::uint8_t>(12, 0));
    TGIFSubImage& f = addFrame(image, 0, 0, 4, 3, {clRed, clLime}, {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1});
    control(f, 0, 0, 1);
    f.Crop();
    EXPECT_EQ(f.Left(), 1);
    EXPECT_EQ(f.Top(), 1);
    EXPECT_EQ(f.Width(), 2);
    EXPECT_EQ(f.Height(), 2);
    EXPECT_EQ(f.Data(), (std::vector<std::uint8_t>{0, 1, 1, 0}));
    EXPECT_EQ(image.GetWidth(), 4);
}

TEST(Optimize, WholeyTransparentFrameAddsItsDelayToATransparentFrameBefore)
{
    TGIFImage image;
    TGIFSubImage& a = addFrame(image, 0, 0, 2, 1, {clRed, clLime}, {0, 1});
    TGIFSubImage& b = addFrame(image, 0, 0, 2, 1, {clRed, clLime}, {1, 1});
    control(a, 10, 0, 1);
    control(b, 65530, 0, 1);
    image.Optimize(steps({osCrop}), rdNone, dtNearest, 8);
    ASSERT_EQ(image.Images().Count(), 1);
    EXPECT_EQ(image.Images().Items(0).GraphicControl->Delay(), 4); // 16-bit wrap
    EXPECT_EQ(image.Images().Items(0).Width(), 1);
}

TEST(Optimize, FrameBelowWithRestoringDisposalIsNeverMergedAgainst)
{
    for (int disposal : {2, 3}) {
        TGIFImage image;
        TGIFSubImage& a = addFrame(image, 0, 0, 2, 1, {clRed, clLime}, {0, 1});
        TGIFSubImage& b = addFrame(image, 0, 0, 2, 1, {clRed, clLime}, {0, 1});
        control(a, 0, disposal);
        const auto before = b.Data();
        b.MergeWith(&a);
        EXPECT_FALSE(b.Transparent);
        EXPECT_EQ(b.Data(), before);
    }
}

TEST(Optimize, MergeSkipsBackOverRestorePreviousFrames)
{
    TGIFImage image;
    addFrame(image, 0, 0, 2, 1, {clRed, clLime}, {0, 1});
    TGIFSubImage& middle = addFrame(image, 0, 0, 2, 1, {clRed, clLime}, {1, 0});
    TGIFSubImage& last = addFrame(image, 0, 0, 2, 1, {clRed, clLime}, {0, 0});
    control(middle, 0, 3);
    image.Optimize(steps({osMerge}), rdNone, dtNearest, 8);
    // Merged against the first frame: pixel 0 repeats it, pixel 1 does not.
    ASSERT_TRUE(last.Transparent);
    const int t = last.GraphicControl->TransparentColorIndex();
    EXPECT_EQ(last.Data()[0], t);
    EXPECT_NE(last.Data()[1], t);
}

TEST(Optimize, ReusedTransparentIndexNeverHidesAVisibleColour)
{
    // Global table; frame 0 is transparent with index 1, which frame 2 shows as a visible
    // colour. Reusing index 1 for frame 2 would make those pixels disappear.
    TGIFImage image;
    image.GlobalColorMap().Add(clRed);
    image.GlobalColorMap().Add(clLime);
    image.GlobalColorMap().Add(clBlue);
    TGIFSubImage& a = addFrame(image, 0, 0, 3, 1, {}, {0, 1, 2});
    control(a, 0, 0, 1);
    TGIFSubImage& b = addFrame(image, 0, 0, 3, 1, {}, {0, 2, 2});
    TGIFSubImage& c = addFrame(image, 0, 0, 3, 1, {}, {0, 1, 2});
    const auto beforeC = colorsOf(image)[2];
    c.MergeWith(&b);
    ASSERT_TRUE(c.Transparent);
    const int t = c.GraphicControl->TransparentColorIndex();
    EXPECT_NE(t, 1);
    EXPECT_EQ(image.GlobalColorMap().Count(), 4);
    EXPECT_EQ(c.Data(), (std::vector<std::uint8_t>{std::uint8_t(t), 1, std::uint8_t(t)}));
    EXPECT_EQ(image.GlobalColorMap().Colors(c.Data()[1]), beforeC[1]);

    // A frame that does not show the other frame's index reuses it.
    TGIFSubImage& d = addFrame(image, 0, 0, 3, 1, {}, {0, 2, 0});
    TGIFSubImage& e = addFrame(image, 0, 0, 3, 1, {}, {0, 0, 0});
    e.MergeWith(&d);
    ASSERT_TRUE(e.Transparent);
    EXPECT_EQ(e.GraphicControl->TransparentColorIndex(), 1);
    EXPECT_EQ(image.GlobalColorMap().Count(), 4);
}

TEST(Optimize, CleanupOfTransparencyDisposalAndExtensions)
{
    struct Case {
        int frames;
        bool loopKept;
    };
    for (const Case c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.frames);
        TGIFImage image;
        TGIFSubImage& a = addFrame(image, 0, 0, 4, 4, {clRed, clLime}, std::vector<std::uint8_t>(16, 0));
        a.Extensions().Add(std::make_unique<TGIFAppExtNSLoop>(&a));
        a.Extensions().Add(std::make_unique<TGIFCommentExtension>(&a));
        control(a, 5, 2, 1); // index 1 is never used
        if (c.frames == 2) {
            TGIFSubImage& b = addFrame(image, 1, 1, 2, 2, {clRed, clLime}, {1, 1, 1, 1});
            b.Extensions().Add(std::make_unique<TGIFAppExtNSLoop>(&b));
        }
        image.Optimize(steps({osCleanup}), rdNone, dtNearest, 8);
        ASSERT_EQ(image.Images().Count(), c.frames);
        TGIFSubImage& first = image.Images().Items(0);
        EXPECT_FALSE(first.Transparent);
        bool loop = false, comment = false;
        for (int k = 0; k < first.Extensions().Count(); ++k) {
            loop |= dynamic_cast<TGIFAppExtNSLoop*>(&first.Extensions().Items(k)) != nullptr;
            comment |= dynamic_cast<TGIFCommentExtension*>(&first.Extensions().Items(k)) != nullptr;
        }
        EXPECT_EQ(loop, c.loopKept);
        EXPECT_FALSE(comment);
        if (c.frames == 2) {
            // The next frame lies inside this one and is opaque: disposal 2 is pointless.
            ASSERT_NE(first.GraphicControl, nullptr);
            EXPECT_EQ(first.GraphicControl->Disposal(), 0);
            EXPECT_EQ(image.Images().Items(1).Extensions().Count(), 0);
        } else {
            // A single frame needs no graphic control extension without transparency.
            EXPECT_EQ(first.GraphicControl, nullptr);
        }
    }
}

TEST(Optimize, ReduceColorsWithTheCallersPaletteNeedsCleanup)
{
    auto image = makeImage(2, 1, 2, {0, 1});
    try {
        image->Optimize(steps({osReduceColors}), rdPalette, dtNearest, 8);
        FAIL() << "accepted";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Invalid reduction method");
    }
    EXPECT_NO_THROW(image->Optimize(steps({osReduceColors, osCleanup}), rdPalette, dtNearest, 8));
    EXPECT_NO_THROW(image->Optimize(steps({osReduceColors}), rdWebPalette, dtNearest, 8));
}

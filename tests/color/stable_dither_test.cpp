// Reduction for frames under one palette: dithering that holds still (pixels that did not change
// since the frame before keep its index and take no part in the error diffusion, under every
// dither method) and the exact nearest-colour lookup.

#include "color/nearest_color_lookup.h"
#include "color/reduce_to_palette.h"
#include "color/variance_quantizer.h"
#include "test_images.h"
#include "tests/support/vector_state_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const TDitherMethod kDithers[] = {dtNearest, dtFloydSteinberg, dtStucki, dtSierra, dtJaJuNi, dtSteveArche, dtBurkes};

// Eight greys: every colour of the test pictures lies between two of them, so diffusion matters.
Palette greys()
{
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back({std::uint8_t(i * 36), std::uint8_t(i * 36), std::uint8_t(i * 36), 0});
    return Palette(entries);
}

// A smooth grey ramp, with a 5 x 4 block of another grey at (left, top).
Bitmap rampWithBlock(int left, int top)
{
    return makeBitmap(40, 30, [=](int x, int y) {
        if (x >= left && x < left + 5 && y >= top && y < top + 4)
            return Rgb{200, 200, 200};
        const std::uint8_t v = std::uint8_t(20 + x * 3 + y);
        return Rgb{v, v, v};
    });
}

Bitmap reduce(const Bitmap& picture, TDitherMethod dither, const TReductionHold* hold = nullptr)
{
    Bitmap source(picture);
    const Palette palette = greys();
    return ReduceToPalette(source, rdPalette, dither, 8, &palette, hold);
}

} // namespace

TEST(StableDither, UnchangedPixelsKeepTheirIndexAndOnlyChangedOnesAreDithered)
{
    const Bitmap first = rampWithBlock(5, 5);
    const Bitmap second = rampWithBlock(22, 17);
    for (TDitherMethod dither : kDithers) {
        SCOPED_TRACE(int(dither));
        const Bitmap previous = reduce(first, dither);
        const TReductionHold hold{&first, &previous};
        const Bitmap held = reduce(second, dither, &hold);
        ASSERT_EQ(held.pixelFormat(), pf8bit);
        int kept = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                kept += first.pixel(x, y) == second.pixel(x, y) && indexAt(held, x, y) == indexAt(previous, x, y);
        EXPECT_EQ(kept, 40 * 30 - 2 * 20);

        // One changed pixel among held ones receives no error: it takes the nearest grey, 216
        // for 200, as nearest-colour mapping does, and it passes none on.
        Bitmap third(first);
        third.setPixel(20, 15, rgbColor(200, 200, 200));
        const Bitmap one = reduce(third, dither, &hold);
        EXPECT_EQ(one.palette()[indexAt(one, 20, 15)].red, 216);
        int others = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                others += (x != 20 || y != 15) && indexAt(one, x, y) != indexAt(previous, x, y);
        EXPECT_EQ(others, 0);
        // Without holding, error diffusion changes pixels past the moved block as well.
        if (dither != dtNearest) {
            const Bitmap free = reduce(second, dither);
            int differ = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    differ += first.pixel(x, y) == second.pixel(x, y) && indexAt(free, x, y) != indexAt(previous, x, y);
            EXPECT_GT(differ, 0);
        }
    }
}

TEST(StableDither, HeldIndexesAreCopiedEvenWhereDitheringWouldChooseOthers)
{
    // The previous result is arbitrary: holding copies it, it does not recompute it.
    const Bitmap picture = rampWithBlock(5, 5);
    Bitmap previous = reduce(picture, dtFloydSteinberg);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            previous.scanLine(y)[x] = std::uint8_t((x + y) % 8);
    previous.scanLine(3)[3] = 8; // beyond the palette's 8 entries: not kept
    const TReductionHold hold{&picture, &previous};
    const Bitmap held = reduce(picture, dtFloydSteinberg, &hold);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (x != 3 || y != 3) {
                ASSERT_EQ(indexAt(held, x, y), (x + y) % 8) << x << "," << y;
            }
    EXPECT_LT(indexAt(held, 3, 3), 8);
}

TEST(StableDither, AHoldOfAnotherSizeOrLayoutIsIgnored)
{
    const Bitmap picture = rampWithBlock(5, 5);
    const Bitmap plain = reduce(picture, dtFloydSteinberg);
    Bitmap zeros(40, 30, pf8bit);
    for (int y = 0; y < 30; ++y)
        std::fill_n(zeros.scanLine(y), 40, std::uint8_t(0));
    const Bitmap smaller = makeBitmap(39, 30, [](int, int) { return Rgb{0, 0, 0}; });
    Bitmap smallerZeros(39, 30, pf8bit);
    const TReductionHold holds[] = {
        {&smaller, &smallerZeros}, // another size
        {&picture, &picture},      // a result that is not 8 bits per pixel
        {nullptr, &zeros},
    };
    for (const TReductionHold& hold : holds) {
        const Bitmap result = reduce(picture, dtFloydSteinberg, &hold);
        EXPECT_TRUE(result.samePixels(plain));
    }
}

// The error share of the diffusion: none is the nearest colour, all of it the classic
// diffusion, and the three quarters of the stable dithering lie between, still dithering.
TEST(ErrorShare, NoneIsTheNearestColourAllIsTheClassicDiffusion)
{
    const Bitmap ramp = rampWithBlock(12, 9);
    const Bitmap nearest = reduce(ramp, dtNearest);
    for (TDitherMethod dither : kDithers) {
        SCOPED_TRACE(int(dither));
        const Bitmap classic = reduce(ramp, dither);
        TReductionHold none; // no frame before: only the share counts
        none.errorShare = 0;
        EXPECT_TRUE(reduce(ramp, dither, &none).samePixels(nearest));
        TReductionHold all;
        all.errorShare = 16;
        EXPECT_TRUE(reduce(ramp, dither, &all).samePixels(classic));
    }
}

TEST(ErrorShare, ThreeQuartersSpreadsLessNoiseOverAFlatAreaButStillDithers)
{
    // Grey 80 lies between the entries 72 and 108: the nearest colour is off by 8 everywhere,
    // the full diffusion mixes in about 8 / 36 of 108s, three quarters of the error fewer.
    const Bitmap flat = uniformBitmap(60, 40, Rgb{80, 80, 80});
    TReductionHold stable;
    stable.errorShare = TReductionHold::kStableErrorShare;
    auto squaredError = [&](const Bitmap& reduced, int& lighter) {
        double sum = 0;
        lighter = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const int v = reduced.palette()[std::size_t(indexAt(reduced, x, y))].red;
                lighter += v == 108;
                sum += double(v - 80) * (v - 80);
            }
        return sum;
    };
    for (TDitherMethod dither : kDithers) {
        if (dither == dtNearest)
            continue;
        SCOPED_TRACE(int(dither));
        int lighterFull = 0, lighterStable = 0;
        const double full = squaredError(reduce(flat, dither), lighterFull);
        const double damped = squaredError(reduce(flat, dither, &stable), lighterStable);
        EXPECT_LT(damped, full);
        EXPECT_GT(lighterStable, 0);
        EXPECT_LT(lighterStable, lighterFull);
    }
}

TEST(ReductionVectorState, ReductionsAndPalettesRunWithTheAvxUpperHalvesClean)
{
    // Qt's drawing leaves the upper halves in use, which makes our SSE code many times slower.
    if (!canObserveUpperState())
        GTEST_SKIP() << "the processor does not report the AVX state in use";
    const Bitmap picture = noiseBitmap(24, 16, 3);
    Bitmap source = picture;
    dirtyUpperState();
    const Palette palette = MakeVariancePalette({&picture}, 16);
    EXPECT_FALSE(upperStateInUse()) << "MakeVariancePalette";
    dirtyUpperState();
    ReduceToPalette(source, rdQuantize, dtFloydSteinberg, 8);
    EXPECT_FALSE(upperStateInUse()) << "ReduceToPalette";
    TNearestColorLookup lookup(palette);
    source = picture;
    dirtyUpperState();
    ReduceToPaletteWith(source, palette, lookup, dtFloydSteinberg);
    EXPECT_FALSE(upperStateInUse()) << "ReduceToPaletteWith";
}

TEST(ExactPaletteLookup, EveryColourGetsTheTrulyNearestEntryLowestIndexOnTies)
{
    // Random palettes with duplicated entries (ties), and one of close neighbours that share
    // the lookup's cells.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return std::uint8_t(seed >> 24);
    };
    std::vector<Palette> palettes;
    for (int count : {1, 2, 17, 256}) {
        std::vector<PaletteEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({next(), next(), next(), 0});
        if (count > 2)
            entries[std::size_t(count - 1)] = entries[1]; // a tie: index 1 must win
        palettes.emplace_back(entries);
    }
    std::vector<PaletteEntry> close;
    for (int i = 0; i < 64; ++i)
        close.push_back({std::uint8_t(100 + i % 4), std::uint8_t(100 + i / 4 % 4), std::uint8_t(100 + i / 16), 0});
    palettes.emplace_back(close);

    for (const Palette& palette : palettes) {
        SCOPED_TRACE(palette.count());
        Bitmap picture = noiseBitmap(64, 64, 99);
        const Bitmap exact = ReduceToPalette(picture, rdPalette, dtNearest, 8, &palette, nullptr, TPaletteLookup::Exact);
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                wrong += indexAt(exact, x, y) != palette.nearestIndex(picture.pixel(x, y));
        EXPECT_EQ(wrong, 0);
        // The close palette near its colours: the cached lookup answers a whole cell with one
        // entry, the exact one does not.
        if (palette.count() == 64) {
            Bitmap near = makeBitmap(8, 8, [](int x, int y) {
                return Rgb{std::uint8_t(99 + x % 6), std::uint8_t(99 + y % 6), std::uint8_t(100 + (x + y) % 5)};
            });
            const Bitmap e = ReduceToPalette(near, rdPalette, dtNearest, 8, &palette, nullptr, TPaletteLookup::Exact);
            const Bitmap c = ReduceToPalette(near, rdPalette, dtNearest, 8, &palette);
            int exactWrong = 0, cachedWrong = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int truth = palette.nearestIndex(near.pixel(x, y));
                    exactWrong += indexAt(e, x, y) != truth;
                    cachedWrong += indexAt(c, x, y) != truth;
                }
            EXPECT_EQ(exactWrong, 0);
            EXPECT_GT(cachedWrong, 0);
        }
    }
}

namespace {

// The reduction before the shared lookup: every colour searched over the whole palette, a fresh
// lookup for every frame.
class FullSearchLookup final : public TColorLookup {
public:
    explicit FullSearchLookup(const Palette& palette) : TColorLookup(palette.count()), palette_(palette) {}
    std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                          std::uint8_t& outGreen, std::uint8_t& outBlue) override
    {
        const int i = palette_.nearestIndex(rgbColor(red, green, blue));
        outRed = palette_[i].red;
        outGreen = palette_[i].green;
        outBlue = palette_[i].blue;
        return std::uint8_t(i);
    }

private:
    const Palette& palette_;
};

// A palette fitted to the pictures, with one entry repeated (a tie the lower index wins).
Palette fittedPalette(const std::vector<Bitmap>& frames)
{
    std::vector<const Bitmap*> bitmaps;
    for (const Bitmap& frame : frames)
        bitmaps.push_back(&frame);
    Palette palette = MakeVariancePalette(bitmaps, 255);
    palette.append(palette[palette.count() / 2]);
    return palette;
}

// Frames panning over a picture: crops of width x height moving right and down.
std::vector<Bitmap> panFrames(const Bitmap& picture, int width, int height, int frames)
{
    std::vector<Bitmap> result;
    for (int f = 0; f < frames; ++f)
        result.push_back(makeBitmap(width, height, [&](int x, int y) {
            const TColor c = picture.pixel(x + 3 * f, y + 2 * f);
            return Rgb{redOf(c), greenOf(c), blueOf(c)};
        }));
    return result;
}

} // namespace

TEST(ExactPaletteLookup, CachedAnswersEqualTheFullSearchAcrossTheColourCube)
{
    // The cube in steps of 5, walked three times in different orders: the first walk meets the
    // empty cache, the later ones hit it and meet colours sharing a slot with another.
    Bitmap photo = loadSample("harvesters.png");
    ASSERT_GT(photo.width(), 0) << "harvesters.png not found";
    const Palette palette = fittedPalette({photo});
    TNearestColorLookup lookup(palette);
    std::vector<TColor> colours;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5)
                colours.push_back(rgbColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
    std::vector<int> truth;
    for (TColor c : colours)
        truth.push_back(palette.nearestIndex(c));
    std::vector<std::size_t> order(colours.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    for (int walk = 0; walk < 3; ++walk) {
        SCOPED_TRACE(walk);
        if (walk < 2) // white first, into empty slots; then black first
            std::reverse(order.begin(), order.end());
        else
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i * 7919 % order.size(); // 7919 is prime, the count 52^3 is not a multiple
        int wrong = 0;
        for (std::size_t i : order) {
            const TColor c = colours[i];
            std::uint8_t r, g, b;
            const int index = lookup.MapColor(redOf(c), greenOf(c), blueOf(c), r, g, b);
            const PaletteEntry& e = palette[truth[i]];
            wrong += index != truth[i] || r != e.red || g != e.green || b != e.blue;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ExactPaletteLookup, OneLookupSharedByAllFramesReducesAsAFullSearchPerFrame)
{
    Bitmap photo = loadSample("harvesters.png");
    ASSERT_GT(photo.width(), 0) << "harvesters.png not found";
    const Bitmap noise = noiseBitmap(120, 90, 5);
    const struct {
        const char* name;
        std::vector<Bitmap> frames;
    } sequences[] = {
        {"photo", panFrames(photo, 120, 90, 3)},
        {"random colours", panFrames(noise, 100, 75, 3)},
    };
    for (const auto& sequence : sequences) {
        const Palette palette = fittedPalette(sequence.frames);
        for (TDitherMethod dither : {dtNearest, dtFloydSteinberg, dtBurkes})
            for (bool stable : {false, true}) {
                SCOPED_TRACE(testing::Message() << sequence.name << " dither " << dither << " stable " << stable);
                TNearestColorLookup shared(palette);
                Bitmap previousSource, previousResult;
                for (const Bitmap& frame : sequence.frames) {
                    const TReductionHold hold{&previousSource, &previousResult};
                    const TReductionHold* h = stable && !previousResult.empty() ? &hold : nullptr;
                    Bitmap source = frame;
                    FullSearchLookup full(palette);
                    const Bitmap expected = ReduceToPaletteWith(source, palette, full, dither, h);
                    source = frame;
                    const Bitmap fresh = ReduceToPalette(source, rdPalette, dither, 8, &palette, h, TPaletteLookup::Exact);
                    source = frame;
                    const Bitmap reduced = ReduceToPaletteWith(source, palette, shared, dither, h);
                    ASSERT_EQ(expected.pixelFormat(), pf8bit);
                    EXPECT_TRUE(reduced.samePixels(expected));
                    EXPECT_TRUE(fresh.samePixels(expected));
                    previousSource = frame;
                    previousResult = reduced;
                }
            }
    }
}

/*
 * Tests the error-diffusion ditherers through the common TDitherEngine interface, each built by
 * makeDitherer from a TDitherMethod. Two recording lookups stand in for a palette.
 * RecordingMonochrome logs the corrected grey each pixel reaches after its share of error is
 * added. MarkerLookup lets exactly one pixel leave an error, so each kernel in kKernels can be
 * read back from what its neighbours receive. The tests cover the rounding of shares, the
 * serpentine walk in which StartNextRow flips the scan direction, mirroring on right-to-left rows,
 * one-column images, exact palette colours, and whether SkipPixels matches repeated SkipPixel.
 */
#include "color/burkes_ditherer.h"
#include "color/color_lookup.h"
#include "color/dither_engine.h"
#include "color/five_by_three_ditherers.h"
#include "color/fixed_palettes.h"
#include "color/floyd_steinberg_ditherer.h"
#include "color/steve_arche_ditherer.h"
#include "color/reduction_types.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Maps each method to its engine for rows of width pixels, with dtNearest being the base
// TDitherEngine itself. A value outside the listed cases falls through to nullptr, and the loops
// below only cast values from dtNearest through dtBurkes.
std::unique_ptr<TDitherEngine> makeDitherer(TDitherMethod method, int width, TColorLookup& lookup)
{
    switch (method) {
    case dtNearest:
        return std::make_unique<TDitherEngine>(width, lookup);
    case dtFloydSteinberg:
        return std::make_unique<TFloydSteinbergDitherer>(width, lookup);
    case dtStucki:
        return std::make_unique<TStuckiDitherer>(width, lookup);
    case dtSierra:
        return std::make_unique<TSierraDitherer>(width, lookup);
    case dtJaJuNi:
        return std::make_unique<TJaJuNiDitherer>(width, lookup);
    case dtSteveArche:
        return std::make_unique<TSteveArcheDitherer>(width, lookup);
    case dtBurkes:
        return std::make_unique<TBurkesDitherer>(width, lookup);
    }
    return nullptr;
}

// Records the corrected colours it is asked for and answers like the monochrome lookup.
class RecordingMonochrome final : public TColorLookup {
public:
    RecordingMonochrome() : TColorLookup(2) {}
    std::uint8_t MapColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t& outR, std::uint8_t& outG,
                          std::uint8_t& outB) override
    {
        // Only red is logged: the tests feed equal grey channels, so red stands for the whole
        // corrected colour.
        seen.push_back(r);
        return inner.MapColor(r, g, b, outR, outG, outB);
    }
    std::vector<int> seen;
    TMonochromeLookup inner;
};

// Dithers width pixels of one grey along a row and appends each returned palette index to indexes.
// Callers read indexes through the reference and ignore the returned copy.
std::vector<int> firstRow(TDitherEngine& d, int width, std::uint8_t grey, std::vector<int>& indexes)
{
    for (int x = 0; x < width; ++x) {
        std::uint8_t r, g, b;
        indexes.push_back(d.DitherPixel(grey, grey, grey, r, g, b));
    }
    return indexes;
}

TEST(Ditherers, MidGreyUnderBlackAndWhite)
{
    struct Case {
        TDitherMethod method;
        std::vector<int> indexes;
        std::vector<int> corrected;
    };
    // In the Floyd-Steinberg case, black for 73 leaves +73, so the next pixel gets (7 x 73 + 8)
    // div 16 = 32 and reads 160. White then leaves -95, giving (-665 + 8) div 16 = -41 and 87. In
    // the Stucki case, white for 128 leaves -127, so the next pixel gets (8 x -127 + 21) div 42 =
    // -23 and reads 105, which goes to black. The third pixel's shares are summed before dividing:
    // 4 x -127 + 8 x 105 = 332, and (332 + 21) div 42 = 8 gives 136.
    const Case cases[] = {
        {dtNearest, {1, 1, 1, 1}, {128, 128, 128, 128}},
        // 73 = 128 + (-889 + 8) div 16: the carry of -889 rounds toward zero to -55.
        {dtFloydSteinberg, {1, 0, 1, 0}, {128, 73, 160, 87}},
        {dtStucki, {1, 0, 1}, {128, 105, 136}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.method));
        RecordingMonochrome lookup;
        // Width 8 is wider than every case, so no case reaches the end of its row.
        auto d = makeDitherer(c.method, 8, lookup);
        std::vector<int> indexes;
        firstRow(*d, int(c.indexes.size()), 128, indexes);
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(lookup.seen, c.corrected);
    }
}

TEST(Ditherers, NegativeSharesRoundTowardZero)
{
    // After white for 128, the carry is 7 x (128 - 255) = -889; -889 + 8 = -881, and -881 div 16
    // is -55 when truncated (flooring would give -56, so the pixel would see 72).
    RecordingMonochrome lookup;
    TFloydSteinbergDitherer d(4, lookup);
    std::uint8_t r, g, b;
    d.DitherPixel(128, 128, 128, r, g, b);
    d.DitherPixel(128, 128, 128, r, g, b);
    // seen[1] belongs to the second pixel, the first one that receives a share.
    EXPECT_EQ(lookup.seen[1], 128 - 55);
}

TEST(Ditherers, SerpentineWalk)
{
    TMonochromeLookup lookup;
    for (int m = dtNearest; m <= dtBurkes; ++m) {
        SCOPED_TRACE(m);
        auto d = makeDitherer(TDitherMethod(m), 3, lookup);
        // A new engine starts left to right at column 0.
        EXPECT_EQ(d->ScanDirection(), 1);
        EXPECT_EQ(d->CurrentColumn(), 0);
        std::uint8_t r, g, b;
        for (int i = 0; i < 3; ++i)
            d->DitherPixel(0, 0, 0, r, g, b);
        // After the last pixel the column stands one past the row until StartNextRow turns the
        // walk around at column 2. A right-to-left row then ends at -1.
        EXPECT_EQ(d->CurrentColumn(), 3);
        d->StartNextRow();
        EXPECT_EQ(d->ScanDirection(), -1);
        EXPECT_EQ(d->CurrentColumn(), 2);
        for (int i = 0; i < 3; ++i)
            d->DitherPixel(0, 0, 0, r, g, b);
        EXPECT_EQ(d->CurrentColumn(), -1);
        d->StartNextRow();
        EXPECT_EQ(d->ScanDirection(), 1);
        EXPECT_EQ(d->CurrentColumn(), 0);
        // Only the error-diffusing methods are checked for overrunning. A fourth DitherPixel on a
        // three-pixel row must throw ERangeError.
        if (m != dtNearest) {
            d->StartNextRow();
            for (int i = 0; i < 3; ++i)
                d->DitherPixel(0, 0, 0, r, g, b);
            EXPECT_THROW(d->DitherPixel(0, 0, 0, r, g, b), ERangeError); // past the row's end
        }
    }
}

// Returns every colour unchanged except a marked one (green 1), which it maps to red 0, so the
// marked pixel is the only one whose error (its red value) is diffused.
class MarkerLookup final : public TColorLookup {
public:
    MarkerLookup() : TColorLookup(256) {}
    std::uint8_t MapColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t& outR, std::uint8_t& outG,
                          std::uint8_t& outB) override
    {
        // Keys use the walk position, which the test resets every row, not the image column. On
        // right-to-left rows the test maps the position back.
        seen[{row, column++}] = r;
        // Only the marked pixel's output differs from its corrected input, so it alone leaves an
        // error. Every other pixel, including those receiving shares, maps to itself and passes
        // nothing on.
        outR = g == 1 ? 0 : r;
        outG = g;
        outB = b;
        return 0;
    }
    std::map<std::pair<int, int>, int> seen; // (row, column in walk order) -> corrected red
    int row = 0;
    int column = 0;
};

struct Kernel {
    TDitherMethod method;
    int divisor;
    // weights[dy][dx + 3]: rows 0..3 below the pixel, offsets -3..+3 in scan direction.
    int weights[4][7];
};

// Each kernel's weights add up to its divisor, as the test below checks. Steve Arche puts its
// first-row weight two pixels ahead, and its lower rows use every other offset.
const Kernel kKernels[] = {
    {dtFloydSteinberg, 16, {{0, 0, 0, 0, 7, 0, 0}, {0, 0, 3, 5, 1, 0, 0}}},
    {dtStucki, 42, {{0, 0, 0, 0, 8, 4, 0}, {0, 2, 4, 8, 4, 2, 0}, {0, 1, 2, 4, 2, 1, 0}}},
    {dtSierra, 32, {{0, 0, 0, 0, 5, 3, 0}, {0, 2, 4, 5, 4, 2, 0}, {0, 0, 2, 3, 2, 0, 0}}},
    {dtJaJuNi, 48, {{0, 0, 0, 0, 7, 5, 0}, {0, 3, 5, 7, 5, 3, 0}, {0, 1, 3, 5, 3, 1, 0}}},
    {dtSteveArche,
     200,
     {{0, 0, 0, 0, 0, 32, 0}, {12, 0, 26, 0, 30, 0, 16}, {0, 12, 0, 26, 0, 12, 0}, {5, 0, 12, 0, 12, 0, 5}}},
    {dtBurkes, 32, {{0, 0, 0, 0, 8, 4, 0}, {0, 2, 4, 8, 4, 2, 0}}},
};

TEST(Ditherers, KernelsAndTheirMirroring)
{
    // Marking column 5 of 11 keeps offsets -3 to +3 inside the row, and six rows leave room for
    // all four kernel rows below either marked row.
    constexpr int width = 11, height = 6, markX = 5, error = 100;
    for (const auto& k : kKernels) {
        int sum = 0;
        for (const auto& row : k.weights)
            for (int w : row)
                sum += w;
        EXPECT_EQ(sum, k.divisor);
        // Row 0 is walked left to right and row 1 right to left, so the two runs check each kernel
        // and its mirror image.
        for (int markRow : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "method " << int(k.method) << ", marked row " << markRow);
            MarkerLookup lookup;
            auto d = makeDitherer(k.method, width, lookup);
            const int markDirection = markRow % 2 == 0 ? 1 : -1;
            for (int y = 0; y < height; ++y) {
                lookup.row = y;
                lookup.column = 0;
                for (int i = 0; i < width; ++i) {
                    // Taking the column from the engine rather than from i puts the mark on image
                    // column 5 whichever way the row runs.
                    const int x = d->CurrentColumn();
                    const bool marked = y == markRow && x == markX;
                    std::uint8_t r, g, b;
                    d->DitherPixel(marked ? error : 0, marked ? 1 : 0, 0, r, g, b);
                }
                d->StartNextRow();
            }
            for (int y = 0; y < height; ++y)
                for (int i = 0; i < width; ++i) {
                    // Walk position i is image column i on even rows and width - 1 - i on odd
                    // ones.
                    const int x = y % 2 == 0 ? i : width - 1 - i;
                    int expected = 0;
                    if (y == markRow && x == markX) {
                        expected = error;
                    } else {
                        const int dy = y - markRow;
                        // Multiplying by the direction turns image offsets into offsets along the
                        // scan, so a mirrored row reads the same weight. For Floyd-Steinberg, for
                        // example, the pixel after the mark expects (100 x 7 + 8) / 16 = 44.
                        const int dx = (x - markX) * markDirection;
                        // Only pixels later in walk order on the marked row, or on the three rows
                        // below it, can receive error. Everything else must see 0.
                        if (dy >= 0 && dy < 4 && dx >= -3 && dx <= 3 && (dy > 0 || dx > 0)) {
                            const int w = k.weights[dy][dx + 3];
                            if (w != 0)
                                expected = (error * w + k.divisor / 2) / k.divisor;
                        }
                    }
                    EXPECT_EQ(lookup.seen[std::make_pair(y, i)], expected) << "pixel " << x << ", " << y;
                }
        }
    }
}

// The virtual SpreadError of the 5 x 3 family adds error x weight at the kernel's offsets, in
// scan direction (mirrored on right-to-left rows), and nothing for an error of 0.
TEST(Ditherers, FiveByThreeSpreadErrorFollowsTheKernel)
{
    TMonochromeLookup lookup;
    for (const auto& k : kKernels) {
        if (k.method != dtStucki && k.method != dtSierra && k.method != dtJaJuNi)
            continue;
        auto engine = makeDitherer(k.method, 8, lookup);
        // A dynamic_cast to a reference throws std::bad_cast for an engine outside the 5 x 3
        // family, which fails the test.
        auto& d = dynamic_cast<T5by3Ditherer&>(*engine);
        EXPECT_EQ(d.divisor(), k.divisor);
        for (const int direction : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "method " << int(k.method) << ", direction " << direction);
            // One engine serves both directions, so for -1 a single StartNextRow turns it around.
            if (d.ScanDirection() != direction)
                d.StartNextRow();
            ASSERT_EQ(d.ScanDirection(), direction);
            std::int32_t rows[3][7] = {}; // offsets -3..+3 around the pixel in each row
            // The pointers aim at column 3 so SpreadError can write three cells either side. The
            // call with error 0 must leave every cell at zero.
            d.SpreadError(&rows[0][3], &rows[1][3], &rows[2][3], 0);
            d.SpreadError(&rows[0][3], &rows[1][3], &rows[2][3], 10);
            // All 21 cells are compared, so offsets with weight 0 must stay zero too. On direction
            // -1, kernel offset dx lands at column 3 - dx.
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    EXPECT_EQ(rows[dy][3 + dx * direction], 10 * k.weights[dy][dx + 3]) << "row " << dy << ", offset " << dx;
        }
    }
}

TEST(Ditherers, OnePixelWideImages)
{
    for (int m = dtNearest; m <= dtBurkes; ++m) {
        SCOPED_TRACE(m);
        RecordingMonochrome lookup;
        auto d = makeDitherer(TDitherMethod(m), 1, lookup);
        std::vector<int> indexes;
        for (int y = 0; y < 6; ++y) {
            std::uint8_t r, g, b;
            // In a one-pixel row the column is 0 whichever way the row runs.
            EXPECT_EQ(d->CurrentColumn(), 0);
            indexes.push_back(d->DitherPixel(128, 128, 128, r, g, b));
            d->StartNextRow();
        }
        // Mid-grey alternates in a column as well once any error reaches the row below.
        EXPECT_EQ(indexes[0], 1);
        // Steve Arche is left out because its weight straight below (dy 1, dx 0) is 0, so its
        // error first reaches this column two rows down. With Floyd-Steinberg, for instance, the
        // next row gets (5 x -127 + 8) div 16 = -39, so it reads 89 and maps to black.
        if (m != dtNearest && m != dtSteveArche) {
            EXPECT_EQ(indexes[1], 0);
        }
    }
}

TEST(Ditherers, ExactPaletteColourHasNoError)
{
    TNetscapeColorLookup lookup;
    for (int m = dtNearest; m <= dtBurkes; ++m) {
        SCOPED_TRACE(m);
        auto d = makeDitherer(TDitherMethod(m), 4, lookup);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                std::uint8_t r, g, b;
                // A colour that is itself a palette entry leaves zero error, so every method must
                // return the same index on all sixteen pixels in both scan directions.
                EXPECT_EQ(d->DitherPixel(102, 204, 51, r, g, b), 36 * 2 + 6 * 4 + 1);
            }
            d->StartNextRow();
        }
    }
}

} // namespace

TEST(Ditherers, SkippingARunIsSkippingItsPixelsOneByOne)
{
    // Floyd-Steinberg carries error along the row, so a skipped run must leave the same buffer
    // as its pixels skipped one at a time: runs of every length, whole rows, both directions.
    const int width = 13;
    // Row 3 is held from end to end, and on the other rows the formula scatters held runs of
    // differing lengths.
    auto held = [](int x, int y) { return y == 3 || (x * 7 + y * 3) % 11 < 4 + y % 3; };
    TMonochromeLookup one, other;
    TFloydSteinbergDitherer single(width, one), runs(width, other);
    for (int y = 0; y < 8; ++y) {
        SCOPED_TRACE(y);
        // A row ends when the column leaves it at either end: width on left-to-right rows, -1 on
        // right-to-left ones.
        while (single.CurrentColumn() >= 0 && single.CurrentColumn() < width) {
            const int x = single.CurrentColumn();
            ASSERT_EQ(runs.CurrentColumn(), x);
            const std::uint8_t grey = std::uint8_t(40 + 17 * ((x + 2 * y) % 11));
            if (held(x, y)) {
                int count = 0;
                // The run is counted along the scan direction and stops at the first pixel not
                // held or at the row's end, so a count never spans two rows.
                for (int at = x; at >= 0 && at < width && held(at, y); at += single.ScanDirection())
                    ++count;
                for (int i = 0; i < count; ++i)
                    single.SkipPixel();
                runs.SkipPixels(count);
            } else {
                std::uint8_t r, g, b;
                EXPECT_EQ(single.DitherPixel(grey, grey, grey, r, g, b), runs.DitherPixel(grey, grey, grey, r, g, b));
            }
        }
        // Columns -1 and width, one past each end of the row, are compared as well.
        for (int c = 0; c < 3; ++c)
            for (int x = -1; x <= width; ++x)
                ASSERT_EQ(single.bufferEntry(c, x), runs.bufferEntry(c, x)) << "channel " << c << " column " << x;
        single.StartNextRow();
        runs.StartNextRow();
    }
    // At the start of a fresh row, both a count longer than the row and a count of zero are
    // rejected.
    EXPECT_THROW(runs.SkipPixels(width + 1), ERangeError);
    EXPECT_THROW(runs.SkipPixels(0), ERangeError);
}

// The bitmap effects' own operations: anti-aliasing, the seamless blend, the waves, the wings
// variants, the coloured fractal; their edges (divisors and amounts that would divide by zero,
// amplitudes and periods that give no finite target, fractal indexes past the colours); and
// their table rows.

#include "effect_test_images.h"
#include "effects/bitmap_fx.h"
#include "effects/effect_messages.h"
#include "effects/paint_fx_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

const TvxBitmapFX fx;

// Every pixel a colour of its own (for up to 256 x 256 pixels).
Bitmap uniqueColours(int width, int height)
{
    std::vector<Bgr> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back({x, y, (x * 31 + y * 17) % 256});
    return bgrBitmap(width, height, pixels);
}

TColor colourAt(const Bitmap& b, int x, int y)
{
    const Bgr p = bgrAt(b, x, y);
    return rgbColor(std::uint8_t(p[2]), std::uint8_t(p[1]), std::uint8_t(p[0]));
}

} // namespace

TEST(BitmapFXAntiAlias, MeanOfFourNeighboursInPlaceOverTheInnerPart)
{
    // A 2 x 2 picture has no inner part.
    const Bitmap small = rampBitmap(2, 2);
    Bitmap b = small;
    fx.AntiAlias(b);
    EXPECT_TRUE(b.samePixels(small));

    // 4 x 3 of greys: only (1, 1) and (2, 1) change, (2, 1) seeing (1, 1) already smoothed.
    Bitmap grid = bgrBitmap(4, 3, grays({0, 40, 80, 120, 10, 50, 90, 130, 20, 60, 100, 140}));
    fx.AntiAlias(grid);
    const int first = (40 + 60 + 10 + 90) >> 2; // 50
    const int second = (80 + 100 + first + 130) >> 2;
    EXPECT_EQ(bgrPixels(grid), grays({0, 40, 80, 120, 10, first, second, 130, 20, 60, 100, 140}));

    // The rectangle is normalised and kept inside: reversed corners far outside give AntiAlias.
    Bitmap whole = rampBitmap(9, 7), rect = whole;
    fx.AntiAlias(whole);
    fx.AntiAliasRect(rect, 1000, 1000, -1000, -1000);
    EXPECT_TRUE(rect.samePixels(whole));
    // Corners included: (2, 2)..(3, 3) changes exactly those four pixels (of a picture that is
    // nowhere the mean of its neighbours).
    std::vector<Bgr> bumpy;
    for (int i = 0; i < 63; ++i)
        bumpy.push_back(grays({(i * i * 37 + i * 11) % 256})[0]);
    Bitmap original = bgrBitmap(9, 7, bumpy), part = original;
    fx.AntiAliasRect(part, 3, 3, 2, 2);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(bgrAt(part, x, y) != bgrAt(original, x, y), x >= 2 && x <= 3 && y >= 2 && y <= 3)
                << x << "," << y;
}

TEST(BitmapFXSeamless, TopRowsBlendFromTheLastRowAndTheLastColumnIsTheFirst)
{
    const Bitmap original = uniqueColours(100, 100);
    Bitmap b = original;
    fx.Seamless(b, 4);
    // Row 0 is the former row 99 left of the right band (columns 75..98 blend back to column 0).
    for (int x = 0; x < 75; ++x)
        EXPECT_EQ(bgrAt(b, x, 0), bgrAt(original, x, 99)) << x;
    for (int y = 0; y < 100; ++y)
        EXPECT_EQ(bgrAt(b, 99, y), bgrAt(b, 0, y)) << y;
    // Rows 1 to 24 blend from row 0 (the former row 99) toward row 25, left of the right band.
    for (int y : {1, 12, 24})
        for (int x : {0, 30, 74})
            for (int c = 0; c < 3; ++c) {
                const double t = bgrAt(original, x, 99)[std::size_t(c)];
                const double bottom = bgrAt(original, x, 25)[std::size_t(c)];
                EXPECT_NEAR(bgrAt(b, x, y)[std::size_t(c)], t + (bottom - t) / 25 * y, 0.5) << x << "," << y;
            }
    // Rows from 25 on keep their pixels left of the band.
    for (int y : {25, 60, 98})
        EXPECT_EQ(bgrAt(b, 10, y), bgrAt(original, 10, y));
}

TEST(BitmapFXSeamless, DivisorsThatWouldDivideByZeroOrReadPastTheLastRow)
{
    for (int divisor : {0, -3, std::numeric_limits<int>::min()}) {
        const Bitmap original = uniqueColours(20, 10);
        Bitmap b = original;
        fx.Seamless(b, divisor);
        EXPECT_TRUE(b.samePixels(original)) << divisor;
    }
    // A divisor of 1 would blend toward row H, past the picture; it blends to the last row.
    Bitmap b = uniqueColours(20, 10);
    const Bitmap original = b;
    fx.Seamless(b, 1);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(bgrAt(b, 0, y), bgrAt(original, 0, 9)) << y;
    // Pictures smaller than the divisor keep everything but the copied row and column.
    Bitmap tiny = uniqueColours(1, 1);
    fx.Seamless(tiny, 5);
    EXPECT_TRUE(tiny.samePixels(uniqueColours(1, 1)));
}

TEST(BitmapFXWave, NormalWaveMovesColumnsByTheSineOfThePreviousColumn)
{
    const int width = 6, height = 8;
    const Bitmap original = uniqueColours(width, height);
    Bitmap b = original;
    fx.Wave(b, 1, 0, wvNormal);
    // Rows 1 to H - 3 are copied down: column 0 by 1, column x >= 1 by 1 + round(sin((x - 1) pi / 2)).
    const int shift[] = {1, 1, 2, 1, 0, 1};
    for (int x = 0; x < width; ++x)
        for (int y = 1; y <= height - 3; ++y)
            EXPECT_EQ(bgrAt(b, x, y + shift[x]), bgrAt(original, x, y)) << x << "," << y;
    // Row 0 is above every shifted row and keeps its pixels.
    for (int x = 0; x < width; ++x)
        EXPECT_EQ(bgrAt(b, x, 0), bgrAt(original, x, 0));
}

TEST(BitmapFXWave, AmountsBelowOneAndUnknownStylesChangeNothing)
{
    const Bitmap original = uniqueColours(12, 9);
    const struct {
        int amount;
        int inference;
        TWaveStyle style;
    } cases[] = {{0, 0, wvNormal}, {0, 3, wvInference}, {-2, 0, wvExtra}, {std::numeric_limits<int>::min(), 1, wvExtra},
                 {std::numeric_limits<int>::max(), 1, wvNormal}, {2, 0, TWaveStyle(3)}};
    for (const auto& c : cases) {
        Bitmap b = original;
        fx.Wave(b, c.amount, c.inference, c.style);
        EXPECT_TRUE(b.samePixels(original)) << c.amount << " " << c.style;
    }
    // Inference with every amount that fits the picture keeps its rows inside (ASan watches).
    for (int amount = 1; amount < 5; ++amount)
        for (int inference : {-7, 0, 1, 10}) {
            Bitmap b = original;
            fx.Wave(b, amount, inference, wvInference);
            EXPECT_EQ(b.height(), 9);
        }
}

// With a period of 1, rx = ry = 0 and every variant is a translation (or the identity): the
// pixel at (5, 4) lands where the variant's sums put it, amplitude 2.
TEST(BitmapFXWings, EveryVariantsTermsWithAPeriodOfOne)
{
    using Variant = void (TvxBitmapFX::*)(const Bitmap&, Bitmap&, double, int) const;
    const struct {
        const char* name;
        Variant variant;
        int column, row; // where (5, 4) lands
    } cases[] = {
        {"Wings", &TvxBitmapFX::Wings, 7, 6},                 // d = 1, f = 0: (x + s, y + s)
        {"WingsDown", &TvxBitmapFX::WingsDown, 3, 6},         // (x - s, y + s)
        {"WingsUp", &TvxBitmapFX::WingsUp, 7, 2},             // (x + s, y - s)
        {"WingsFold", &TvxBitmapFX::WingsFold, 3, 2},         // d = 0, f = -s: (x - s, y - s)
        {"WingsTouche", &TvxBitmapFX::WingsTouche, 7, 6},     // as Wings
        {"WingsFlyer", &TvxBitmapFX::WingsFlyer, 7, 6},       // t = 0, d = 1
        {"WingsFlipover", &TvxBitmapFX::WingsFlipover, 5, 4}, // t = 0, d = 0
        {"WingsWavy", &TvxBitmapFX::WingsWavy, 5, 4},         // f = 0, d = 0
    };
    const Bitmap source = uniqueColours(12, 10);
    for (const auto& c : cases) {
        Bitmap destination(3, 3, pf8bit);
        (fx.*c.variant)(source, destination, 2.0, 1);
        ASSERT_EQ(destination.width(), 12) << c.name;
        EXPECT_EQ(destination.pixelFormat(), pf24bit) << c.name;
        EXPECT_EQ(bgrAt(destination, c.column, c.row), bgrAt(source, 5, 4)) << c.name;
    }
}

TEST(BitmapFXWings, ToucheDiffersFromWingsOnlyByItsOrder)
{
    // Where no two pixels share a target (a pure translation) the two agree everywhere...
    const Bitmap source = uniqueColours(16, 12);
    Bitmap wings(1, 1), touche(1, 1);
    fx.Wings(source, wings, 3.0, 1);
    fx.WingsTouche(source, touche, 3.0, 1);
    EXPECT_TRUE(touche.samePixels(wings));
    // ...and where the absolute values fold rows onto each other, the last writer differs.
    fx.Wings(source, wings, 7.0, 5);
    fx.WingsTouche(source, touche, 7.0, 5);
    EXPECT_FALSE(touche.samePixels(wings));
}

TEST(BitmapFXWings, NoFiniteTargetLeavesTheCopy)
{
    using Variant = void (TvxBitmapFX::*)(const Bitmap&, Bitmap&, double, int) const;
    const Variant variants[] = {&TvxBitmapFX::WingsDown,  &TvxBitmapFX::WingsUp,       &TvxBitmapFX::WingsFold,
                                &TvxBitmapFX::WingsTouche, &TvxBitmapFX::WingsFlyer,   &TvxBitmapFX::WingsFlipover,
                                &TvxBitmapFX::WingsWavy};
    const Bitmap source = uniqueColours(20, 15);
    const struct {
        double amplitude;
        int period;
    } copies[] = {{0.0, 100}, {-0.0, 7}, {5.0, 0}, {5.0, -4}, {5.0, std::numeric_limits<int>::min()}};
    for (const Variant variant : variants) {
        for (const auto& c : copies) {
            Bitmap destination = uniqueColours(4, 4);
            (fx.*variant)(source, destination, c.amplitude, c.period);
            EXPECT_TRUE(destination.samePixels(source)) << c.amplitude << " " << c.period;
        }
        // Tangents near their poles and tiny amplitudes send targets far outside or to
        // infinity; they are skipped, never converted (UBSan watches the conversions).
        for (double amplitude : {2 / std::acos(-1.0), 1e-300, 1e300, -1e-200}) {
            Bitmap destination;
            (fx.*variant)(source, destination, amplitude, 400);
            EXPECT_EQ(destination.width(), 20);
        }
        // A NaN amplitude is refused before the destination changes.
        Bitmap destination = uniqueColours(3, 3);
        EXPECT_THROW((fx.*variant)(source, destination, std::nan(""), 10), EEffectError);
        EXPECT_TRUE(destination.samePixels(uniqueColours(3, 3)));
    }
}

TEST(BitmapFXMandelFlex, EscapeIndexesColourThePixels)
{
    // One pixel: its point is (xMin, yMin).
    const auto colourOf = [](double x, double y, bool mandelbrot, int limit = 16) {
        Bitmap b(1, 1, pf8bit);
        fx.MandelFlex(b, limit, x, y, x + 1, y + 1, mandelbrot);
        EXPECT_EQ(b.pixelFormat(), pf24bit);
        return colourAt(b, 0, 0);
    };
    EXPECT_EQ(colourOf(0, 0, true), FlexPalette[0]);      // never escapes: black
    EXPECT_EQ(colourOf(2, 0, true), FlexPalette[1]);      // |k|^2 >= 4: escapes at z_1, navy
    EXPECT_EQ(colourOf(0, 3, true), FlexPalette[1]);
    EXPECT_EQ(colourOf(1, 0, false), FlexPalette[2]);     // Julia of i: 1, 1 + i, 3i escapes at z_2
    EXPECT_EQ(colourOf(3, 0, false), FlexPalette[0]);     // escapes at z_0: index 0
    EXPECT_EQ(colourOf(2, 0, true, 5), FlexPalette[1]);   // a limit below 16 counts as 16
    EXPECT_EQ(FlexPalette[1], rgbColor(0, 0, 128));
    EXPECT_EQ(FlexPalette[15], clWhite);

    // Limits above 32 give round(e * 16 / n) = 16 for the latest escapes: the last colour, never
    // a colour past the table (ASan watches the read). Just right of 1/4 on the real axis the
    // escapes come later and later, so a fine row reaches every index.
    Bitmap row(4000, 1);
    fx.MandelFlex(row, 40, 0.25, 0, 0.32, 1, true);
    const std::set<TColor> palette(std::begin(FlexPalette), std::end(FlexPalette));
    bool white = false;
    for (int x = 0; x < row.width(); ++x) {
        EXPECT_TRUE(palette.count(colourAt(row, x, 0))) << x;
        white |= colourAt(row, x, 0) == clWhite;
    }
    EXPECT_TRUE(white);

    // Bounds whose differences overflow give points that are not finite: those pixels take
    // colour 0 instead of converting anything. NaN bounds are refused.
    Bitmap wide(8, 8);
    fx.MandelFlex(wide, 16, -1e308, -1e308, 1e308, 1e308, true);
    EXPECT_EQ(wide.width(), 8);
    EXPECT_THROW(fx.MandelFlex(wide, 16, std::nan(""), 0, 1, 1, true), EEffectError);
    EXPECT_THROW(fx.MandelFlex(wide, 16, 0, 0, std::numeric_limits<double>::infinity(), 1, true), EEffectError);
}

TEST(BitmapFXShared, SharedOperationsGiveThePaintEffectsResultsAndSmoothKeepsThePicture)
{
    const Bitmap original = rampBitmap(17, 11);
    const TvelPaintFX paint;
    Bitmap ours = original, theirs = original;
    fx.Contrast(ours, 77);
    paint.Contrast(theirs, 77);
    EXPECT_TRUE(ours.samePixels(theirs));
    Bitmap oursOut(1, 1), theirsOut(1, 1);
    fx.Wings(original, oursOut, 4.5, 9);
    paint.Wings(original, theirsOut, 4.5, 9);
    EXPECT_TRUE(oursOut.samePixels(theirsOut));

    Bitmap smooth = original;
    fx.Smooth(smooth, 20);
    EXPECT_TRUE(smooth.samePixels(original));
}

TEST(BitmapFXMethods, TableRowsAndLookupInBothTables)
{
    std::vector<std::string> rows;
    for (const TEffectMethod& method : bitmapFXMethods()) {
        std::string row = method.name;
        for (const TEffectArgument& argument : method.arguments)
            row += " " + argument.name + ":" + std::string(effectArgumentKindName(argument.kind));
        rows.push_back(row + (method.drawInto ? " (draws)" : ""));
    }
    const std::vector<std::string> expected = {
        "AntiAlias",
        "AntiAliasRect x1:integer y1:integer x2:integer y2:integer",
        "Seamless divisor:integer",
        "Wave amount:integer inference:integer style:choice",
        "WingsDown amplitude:real period:integer (draws)",
        "WingsUp amplitude:real period:integer (draws)",
        "WingsFold amplitude:real period:integer (draws)",
        "WingsTouche amplitude:real period:integer (draws)",
        "WingsFlyer amplitude:real period:integer (draws)",
        "WingsFlipover amplitude:real period:integer (draws)",
        "WingsWavy amplitude:real period:integer (draws)",
        "MandelFlex limit:integer xMin:real yMin:real xMax:real yMax:real set:choice",
        "Smooth amount:integer",
    };
    EXPECT_EQ(rows, expected);
    // One lookup finds both; the shared operations are the paint effects' rows.
    ASSERT_NE(findEffectMethod("wingsflyer"), nullptr);
    EXPECT_EQ(findEffectMethod("wingsflyer")->name, "WingsFlyer");
    EXPECT_EQ(findEffectMethod("contrast"), findPaintFXMethod("Contrast"));
    EXPECT_EQ(findPaintFXMethod("Seamless"), nullptr);
    EXPECT_EQ(findEffectMethod("Wing"), nullptr);

    // The rows call the operations with their arguments in order.
    const TEffectMethod& wave = *findEffectMethod("Wave");
    Bitmap byRow = uniqueColours(10, 12), direct = byRow;
    const TEffectValue values[] = {{2, 0}, {3, 0}, {*findEffectChoice(wave.arguments[2], "wvinference"), 0}};
    wave.call(byRow, values);
    fx.Wave(direct, 2, 3, wvInference);
    EXPECT_TRUE(byRow.samePixels(direct));
    const TEffectMethod& rect = *findEffectMethod("AntiAliasRect");
    Bitmap rectRow = uniqueColours(10, 12), rectDirect = rectRow;
    const TEffectValue corners[] = {{1, 0}, {2, 0}, {6, 0}, {9, 0}};
    rect.call(rectRow, corners);
    fx.AntiAliasRect(rectDirect, 1, 2, 6, 9);
    EXPECT_TRUE(rectRow.samePixels(rectDirect));
}

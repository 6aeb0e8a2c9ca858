// Resampling, tiling and the warps: worked examples, the rules at the edges, and sizes, amounts
// and positions that would divide by zero, overflow or run forever.

#include "effect_test_images.h"
#include "effects/effect_messages.h"
#include "effects/paint_fx.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

const TvelPaintFX fx;

const TResampleFilter& filter(const char* name)
{
    const TResampleFilter* f = findResampleFilter(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

// A width x height picture whose every pixel has its own colour.
Bitmap distinct(int width, int height)
{
    std::vector<Bgr> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back({(i * 37 + 11) % 256, (i * 91 + 50) % 256, i % 256});
    return bgrBitmap(width, height, pixels);
}

Bitmap filled(int width, int height, Bgr colour) { return bgrBitmap(width, height, std::vector<Bgr>(std::size_t(width * height), colour)); }

// The pixels of a picture, each replaced by the pixel the map names: expected(x, y) = from(map(x, y)).
template <class Map>
std::vector<Bgr> remapped(const Bitmap& from, int width, int height, Map map)
{
    std::vector<Bgr> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto [sx, sy] = map(x, y);
            out.push_back(bgrAt(from, sx, sy));
        }
    return out;
}

} // namespace

TEST(PaintFXResample, WorkedExamples)
{
    // Box from 2 x 2 to 3 x 3: s = 2, so column 1 (centre 0.5) takes source column 0 with weight
    // filter(0.5) = 1, and column 1 of the source weighs filter(-0.5) = 0.
    const Bitmap source = distinct(2, 2);
    Bitmap b(3, 3);
    fx.Resample(source, b, filter("Box"), 0.5f);
    EXPECT_EQ(bgrPixels(b), remapped(source, 3, 3, [](int x, int y) { return std::pair{x / 2, y / 2}; }));

    // Every filter whose shifted copies add up to 1 reproduces a one-pixel source; the windows
    // around it reach past the single pixel on both sides and are mirrored back onto it.
    // (B-Spline to two pixels: j from -2 to 3, -2 mirrored to 2 and on to 0.)
    for (const char* name : {"Box", "Triangle", "Bell", "B-Spline"})
        for (const auto& [width, height] : {std::pair{4, 4}, std::pair{2, 2}, std::pair{2, 1}}) {
            Bitmap big(width, height);
            fx.Resample(filled(1, 1, {200, 10, 77}), big, filter(name), float(filter(name).support));
            EXPECT_EQ(bgrPixels(big), std::vector<Bgr>(std::size_t(width * height), Bgr{200, 10, 77})) << name;
        }
}

TEST(PaintFXResample, ReductionWeightsAreNotNormalisedAndClamp)
{
    // 6 -> 3 with Box: s = 0.4, window 1.25. Column 0 gathers three weights of 0.4 (one mirrored),
    // column 1 two, column 2 three again: 1.2, 0.8, 1.2 times the grey.
    const struct {
        int grey;
        std::vector<int> expected;
    } cases[] = {{100, {120, 80, 120}}, {250, {255, 200, 255}}};
    for (const auto& c : cases) {
        Bitmap b(3, 1);
        fx.Resample(bgrRow(grays(std::vector<int>(6, c.grey))), b, filter("Box"), 0.5f);
        EXPECT_EQ(bgrPixels(b), grays(c.expected)) << c.grey;
    }
    // 4 -> 2: column 0 = (p1 + p0 + p1) / 3, column 1 = (p2 + p3 + p3) / 3.
    Bitmap b(2, 1);
    fx.Resample(bgrRow(grays({30, 60, 90, 120})), b, filter("Box"), 0.5f);
    EXPECT_EQ(bgrPixels(b), grays({50, 110}));
}

TEST(PaintFXResample, OneAndTwoPixelDestinations)
{
    // A one-pixel destination scales by D / S = 0.2 instead of dividing by zero: Box weights of
    // 0.2 over j = -2..2, mirrored: 0.2 (p2 + p1 + p0 + p1 + p2).
    const Bitmap row = bgrRow(grays({10, 20, 30, 40, 50}));
    Bitmap one(1, 1);
    fx.Resample(row, one, filter("Box"), 0.5f);
    EXPECT_EQ(bgrPixels(one), grays({22}));
    Bitmap column(1, 1);
    Bitmap tall = bgrBitmap(1, 5, grays({10, 20, 30, 40, 50}));
    fx.Resample(tall, column, filter("Box"), 0.5f);
    EXPECT_EQ(bgrPixels(column), grays({22}));

    // Two pixels from five with Triangle: s = 1/4, window 4, weights (1 - |j| / 4) / 4 mirrored:
    // (p0 + 1.5 p1 + p2 + 0.5 p3) / 4 = 22.5, which rounds to the even 22.
    Bitmap two(2, 1);
    fx.Resample(row, two, filter("Triangle"), 1.0f);
    EXPECT_EQ(bgrPixels(two).front(), (Bgr{22, 22, 22}));
}

TEST(PaintFXResample, SupportErrorsAndFormats)
{
    Bitmap b(3, 3);
    try {
        fx.Resample(Bitmap(0, 4), b, filter("Box"), 0.5f);
        ADD_FAILURE() << "no error for an empty source";
    } catch (const EEffectError& e) {
        EXPECT_STREQ(e.what(), kSourceTooSmall);
    }
    EXPECT_THROW(fx.Resample(distinct(2, 2), b, filter("Box"), std::numeric_limits<float>::quiet_NaN()), EEffectError);
    // A support far beyond the filter's adds only zero weights.
    Bitmap wide(3, 3), exact(3, 3);
    fx.Resample(distinct(2, 2), wide, filter("Box"), 1e30f);
    fx.Resample(distinct(2, 2), exact, filter("Box"), 0.5f);
    EXPECT_TRUE(wide.samePixels(exact));
    // An indexed source is read as its 24-bit picture and left as it is; the destination becomes 24-bit.
    Bitmap indexed(2, 2, pf8bit);
    indexed.setPixelIndex(1, 0, 200);
    Bitmap converted = indexed;
    converted.setPixelFormat(pf24bit);
    Bitmap from8(3, 3, pf4bit), from24(3, 3);
    fx.Resample(indexed, from8, filter("Triangle"), 1.0f);
    fx.Resample(converted, from24, filter("Triangle"), 1.0f);
    EXPECT_EQ(indexed.pixelFormat(), pf8bit);
    EXPECT_TRUE(from8.samePixels(from24));
}

TEST(PaintFXResample, ZoomOntoDrawsTheVisiblePartOnly)
{
    const Bgr red{0, 0, 255};
    const Bitmap background = filled(6, 4, {0, 0, 0});
    const Bitmap image = filled(3, 3, red);
    auto zoom = [&](double scale, int left, int top) {
        Bitmap out(1, 1);
        fx.ZoomOnto(background, image, out, scale, left, top);
        EXPECT_EQ(out.width(), 6);
        EXPECT_EQ(out.height(), 4);
        return out;
    };
    auto redAt = [&](const Bitmap& b) {
        std::string s;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                s += bgrAt(b, x, y) == red ? 'R' : bgrAt(b, x, y) == Bgr{0, 0, 0} ? '.' : '?';
        return s;
    };
    // 0.5 x (6 x 4) = 3 x 2, drawn at (2, 1).
    EXPECT_EQ(redAt(zoom(0.5, 2, 1)), "......"
                                      "..RRR."
                                      "..RRR."
                                      "......");
    EXPECT_EQ(redAt(zoom(0.5, -2, 3)), "......"
                                       "......"
                                       "......"
                                       "R.....");
    EXPECT_EQ(redAt(zoom(0.5, 6, 0)), std::string(24, '.'));
    EXPECT_EQ(redAt(zoom(0, 0, 0)), std::string(24, '.'));
    EXPECT_EQ(redAt(zoom(-3, 0, 0)), std::string(24, '.'));
    // A scale whose picture could never be held: only the corner that lands is computed.
    EXPECT_EQ(redAt(zoom(1e12, -1000000, -1000000)), std::string(24, 'R'));
    EXPECT_EQ(redAt(zoom(1e300, INT_MAX, 0)), std::string(24, '.'));
    Bitmap out;
    EXPECT_THROW(fx.ZoomOnto(background, Bitmap(), out, 1, 0, 0), EEffectError);
    EXPECT_THROW(fx.ZoomOnto(background, image, out, std::numeric_limits<double>::infinity(), 0, 0), EEffectError);
}

TEST(PaintFXResample, SmoothResizeFixedPoint)
{
    // 2 x 2 -> 4 x 4: step 8192, columns at 0, 0.25, 0.5 and 0.75 of the way to the second.
    Bitmap across(4, 4), down(4, 4);
    fx.SmoothResize(bgrBitmap(2, 2, grays({0, 200, 0, 200})), across);
    fx.SmoothResize(bgrBitmap(2, 2, grays({0, 0, 200, 200})), down);
    const std::vector<int> ramp = {0, 50, 100, 150};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(bgrAt(across, i, j)[0], ramp[std::size_t(i)]) << i << "," << j;
            EXPECT_EQ(bgrAt(down, i, j)[0], ramp[std::size_t(j)]) << i << "," << j;
        }
    // One column: the right-hand samples weigh nothing and are not read.
    Bitmap narrow(3, 4);
    fx.SmoothResize(bgrBitmap(1, 2, grays({0, 200})), narrow);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(bgrAt(narrow, x, 1)[0], 50);
    // Empty source or destination: nothing happens (no division by zero).
    Bitmap untouched = distinct(2, 2);
    fx.SmoothResize(Bitmap(0, 5), untouched);
    EXPECT_TRUE(untouched.samePixels(distinct(2, 2)));
    Bitmap empty(0, 3, pf8bit);
    fx.SmoothResize(distinct(2, 2), empty);
    EXPECT_EQ(empty.pixelFormat(), pf8bit);
    // 65 535 columns: (W - 1) shl 15 needs more than 31 bits. Column 1 of 2 lies at 32767.
    Bitmap wide(65535, 1);
    wide.fill(clBlack);
    wide.setPixel(32767, 0, TColor(0x00C08040));
    Bitmap two(2, 1);
    fx.SmoothResize(wide, two);
    EXPECT_EQ(bgrAt(two, 1, 0), (Bgr{0xC0, 0x80, 0x40}));
}

TEST(PaintFXTiling, GridOfShrunkenCopies)
{
    // 12 div 3 = 4 < 5: the copy only; 15 x 15: nine 5 x 5 tiles, each the SmoothResized source.
    const Bitmap small = distinct(12, 12);
    Bitmap b;
    fx.TileGrid(small, b, 3);
    EXPECT_TRUE(b.samePixels(small));
    const Bitmap source = distinct(15, 15);
    Bitmap tile(5, 5);
    fx.SmoothResize(source, tile);
    fx.TileGrid(source, b, 3);
    EXPECT_EQ(bgrPixels(b), remapped(tile, 15, 15, [](int x, int y) { return std::pair{x % 5, y % 5}; }));
    for (int count : {0, -4, INT_MIN}) {
        fx.TileGrid(source, b, count);
        EXPECT_TRUE(b.samePixels(source)) << count;
    }
}

TEST(PaintFXTiling, SquaresSideBySideAndOverlapping)
{
    // 8 x 8, size 4: the square takes every second pixel (nearest, centre of each pair) and is
    // drawn at 0 and 4.
    const Bitmap source = distinct(8, 8);
    Bitmap b = source;
    fx.TileSquares(b, 4);
    EXPECT_EQ(bgrPixels(b), remapped(source, 8, 8, [](int x, int y) { return std::pair{2 * (x % 4) + 1, 2 * (y % 4) + 1}; }));
    // 9 x 9, size 3: square of 3 from columns 1, 4, 7, step round(2) = 2; the last tile drawn over
    // a pixel starts at the even column at or before it.
    const Bitmap nine = distinct(9, 9);
    b = nine;
    fx.TileOverlap(b, 3);
    EXPECT_EQ(bgrPixels(b), remapped(nine, 9, 9, [](int x, int y) { return std::pair{1 + 3 * (x % 2), 1 + 3 * (y % 2)}; }));
    // Sizes of 0 or less, and pictures under two pixels wide or high, give k <= 0: nothing happens
    // (a step of 0 would never end).
    for (int size : {0, -1, INT_MIN})
        for (auto method : {&TvelPaintFX::TileSquares, &TvelPaintFX::TileOverlap}) {
            b = source;
            (fx.*method)(b, size);
            EXPECT_TRUE(b.samePixels(source)) << size;
        }
    b = distinct(1, 9);
    fx.TileOverlap(b, 5);
    EXPECT_TRUE(b.samePixels(distinct(1, 9)));
}

TEST(PaintFXLens, FishEyeCentreHalfRadiusAndTheRadiusItself)
{
    // 8 x 8: centre (4, 4). With amount 0.5, R = 4: the pixel 2 away samples 2 away.
    const Bitmap source = distinct(8, 8);
    Bitmap b = source;
    fx.FishEye(source, b, 0.5);
    EXPECT_EQ(bgrAt(b, 4, 4), bgrAt(source, 4, 4));
    EXPECT_EQ(bgrAt(b, 6, 4), bgrAt(source, 6, 4));
    EXPECT_EQ(bgrAt(b, 4, 2), bgrAt(source, 4, 2));
    // amount 0.25: R = 2, so (6, 4) lies on the radius, where the lens divides by zero: centre.
    fx.FishEye(source, b, 0.25);
    EXPECT_EQ(bgrAt(b, 6, 4), bgrAt(source, 4, 4));
    EXPECT_EQ(bgrAt(b, 2, 4), bgrAt(source, 4, 4));
}

TEST(PaintFXLens, FishEyeNearTheRadiusWrapsHugePositions)
{
    // Radii a hair from the distance of (7, 4) (3 pixels) send its sample position towards
    // +-infinity; it wraps like any other. On a one-colour picture every wrapped sample is that
    // colour, whatever the position.
    const Bitmap plain = filled(8, 8, {40, 80, 120});
    for (double amount : {0.375, std::nextafter(0.375, 1.0), std::nextafter(0.375, 0.0), 0.375 + 1e-12,
                          0.375 - 1e-12, 0.0, -0.375, 1e300}) {
        Bitmap b(8, 8);
        fx.FishEye(plain, b, amount);
        EXPECT_EQ(bgrPixels(b), bgrPixels(plain)) << amount;
    }
    const Bitmap source = distinct(8, 8);
    Bitmap b(8, 8);
    fx.FishEye(source, b, std::nextafter(0.375, 0.0)); // just outside the radius: finite, far off
    EXPECT_THROW(fx.FishEye(source, b, std::numeric_limits<double>::quiet_NaN()), EEffectError);
}

TEST(PaintFXLens, TwistCentreQuarterTurnAndAmountZero)
{
    // 5 x 5: centre (2, 2) is its own sample. A huge amount leaves phi = theta + pi / 2: the
    // pixel (x, y) takes the source at (cx - dy, cy + dx).
    const Bitmap source = distinct(5, 5);
    Bitmap b(5, 5);
    fx.Twist(source, b, INT_MAX);
    // (The inner 3 x 3 only: a position a hair below 0 samples pixel 1 by the wrap's weights.)
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            EXPECT_EQ(bgrAt(b, x, y), bgrAt(source, 2 - (y - 2), 2 + (x - 2))) << x << "," << y;
    // 0 would divide by zero: the destination is left as it is.
    Bitmap kept = distinct(5, 5);
    fx.Twist(filled(5, 5, {1, 2, 3}), kept, 0);
    EXPECT_TRUE(kept.samePixels(source));
    // A destination smaller than the source takes only the pixels it has.
    Bitmap small = filled(3, 2, {1, 2, 3});
    fx.Twist(source, small, INT_MAX);
    EXPECT_EQ(small.width(), 3);
    EXPECT_EQ(bgrAt(small, 2, 1), bgrAt(source, 2 - (1 - 2), 2 + (2 - 2)));
}

TEST(PaintFXLens, SmoothRotate)
{
    const Bitmap source = distinct(4, 4);
    Bitmap b = filled(4, 4, {0, 0, 0});
    fx.SmoothRotate(source, b, 2, 2, 0);
    EXPECT_TRUE(b.samePixels(source));
    fx.SmoothRotate(source, b, 2, 2, 180);
    EXPECT_EQ(bgrPixels(b), remapped(source, 4, 4, [](int x, int y) { return std::pair{3 - x, 3 - y}; }));
    // A larger destination: the source centred ((6 - 4) div 2 = 1), the rest left as it was.
    Bitmap big = filled(6, 6, {9, 9, 9});
    fx.SmoothRotate(source, big, 2, 2, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            EXPECT_EQ(bgrAt(big, x, y), (inside ? bgrAt(source, x - 1, y - 1) : Bgr{9, 9, 9})) << x << "," << y;
        }
    // Centres far outside put every position outside: nothing changes, nothing overflows.
    b = filled(4, 4, {0, 0, 0});
    fx.SmoothRotate(source, b, INT_MAX, INT_MIN, 45);
    EXPECT_TRUE(b.samePixels(filled(4, 4, {0, 0, 0})));
}

TEST(PaintFXDisplacement, WingsMovesPixelsAlongTheCurves)
{
    // Period 1: x mod 1 = y mod 1 = 0, so d = 1 and f = 0: every pixel moves by s down and right.
    const Bitmap source = distinct(5, 4);
    Bitmap b;
    fx.Wings(source, b, 1, 1);
    EXPECT_EQ(bgrPixels(b), remapped(source, 5, 4, [](int x, int y) {
                  return x >= 1 && y >= 1 ? std::pair{x - 1, y - 1} : std::pair{x, y};
              }));
    // Period 0 would divide by zero, amplitude 0 gives no finite target: the copy only.
    for (const auto& [amplitude, period] : {std::pair{1.0, 0}, std::pair{0.0, 100}}) {
        fx.Wings(source, b, amplitude, period);
        EXPECT_TRUE(b.samePixels(source)) << amplitude << " " << period;
    }
}

TEST(PaintFXDisplacement, SqueezeSpans)
{
    const Bgr white{255, 255, 255};
    // The span of row y: the columns that took the (white) source over the black background.
    auto span = [&](const Bitmap& b, int y) {
        int first = -1, end = -1;
        for (int x = 0; x < b.width(); ++x)
            if (bgrAt(b, x, y) == white) {
                if (first < 0)
                    first = x;
                end = x + 1;
            }
        return std::pair{first, end};
    };
    auto squeeze = [&](int width, int height, int amount, TSqueezeShape shape) {
        Bitmap b = filled(width, height, {0, 0, 0});
        fx.Squeeze(filled(width, height, white), b, amount, shape);
        return b;
    };
    // sqTop, a = 10 on 100 x 100: row 0 spans 10..90 (round(9.9)), row 99 0..100.
    const Bitmap top = squeeze(100, 100, 10, sqTop);
    EXPECT_EQ(span(top, 0), (std::pair{10, 90}));
    EXPECT_EQ(span(top, 99), (std::pair{0, 100}));
    EXPECT_EQ(span(squeeze(100, 100, 10, sqBottom), 99), (std::pair{10, 90}));
    // The amount is limited to W div 2 (and below by 0).
    EXPECT_EQ(span(squeeze(100, 3, 80, sqHorizontal), 1), (std::pair{-1, -1})); // 50..50
    EXPECT_EQ(span(squeeze(100, 3, -20, sqHorizontal), 1), (std::pair{0, 100}));
    // sqRound: an empty span in the first row, h - a .. h + a in the middle one.
    const Bitmap round = squeeze(20, 3, 6, sqRound);
    EXPECT_EQ(span(round, 0), (std::pair{-1, -1}));
    EXPECT_EQ(span(round, 1), (std::pair{4, 16}));
    // One row: the curved shapes would divide by H - 1 = 0; they span the full width.
    for (TSqueezeShape shape : {sqDiamond, sqWaste, sqRound, sqRoundDouble})
        EXPECT_EQ(span(squeeze(20, 1, 6, shape), 0), (std::pair{0, 20})) << shape;
}

TEST(PaintFXDisplacement, PlasmaDisplacesByTheMapsBlue)
{
    // Blue 0 everywhere: displacement (round(-s sin 0), round(s cos 0)) = (0, s), s raised to 5
    // and f to 10. Pixels whose sample falls below the last row keep their content.
    const Bitmap source = distinct(4, 8);
    const Bitmap map = filled(4, 8, {0, 90, 90});
    Bitmap b = filled(4, 8, {1, 1, 1});
    fx.Plasma(source, map, b, 2, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bgrAt(b, x, y), (y + 5 < 8 ? bgrAt(source, x, y + 5) : Bgr{1, 1, 1})) << x << "," << y;
    // A map smaller than the source displaces only where it has pixels.
    b = filled(4, 8, {1, 1, 1});
    fx.Plasma(source, filled(2, 2, {0, 0, 0}), b, 5, 10);
    EXPECT_EQ(bgrAt(b, 1, 1), bgrAt(source, 1, 6));
    EXPECT_EQ(bgrAt(b, 2, 1), (Bgr{1, 1, 1}));
    // Amplitudes beyond any picture put every sample outside.
    b = filled(4, 8, {1, 1, 1});
    fx.Plasma(source, map, b, 1e300, 10);
    EXPECT_TRUE(b.samePixels(filled(4, 8, {1, 1, 1})));
}

TEST(PaintFXShakes, RowsAndColumnsMoveApart)
{
    const Bitmap rows = distinct(6, 2);
    Bitmap b;
    fx.ShakeRows(rows, b, 2.0 / 6); // a = 2: even rows left, odd rows right, the moved-off pixels stay
    EXPECT_EQ(bgrPixels(b), remapped(rows, 6, 2, [](int x, int y) {
                  if (y % 2 == 0)
                      return std::pair{x + 2 < 6 ? x + 2 : x, y};
                  return std::pair{x >= 2 ? x - 2 : x, y};
              }));
    const Bitmap columns = distinct(2, 6);
    fx.ShakeColumns(columns, b, 2.0 / 6);
    EXPECT_EQ(bgrPixels(b), remapped(columns, 2, 6, [](int x, int y) {
                  if (x % 2 == 0)
                      return std::pair{x, y + 2 < 6 ? y + 2 : y};
                  return std::pair{x, y >= 2 ? y - 2 : y};
              }));
    // a = W div 2 + 1, 0, negative or beyond any size: the copy only.
    for (double fraction : {4.0 / 6, 0.0, -0.5, -1e300, 1e300}) {
        fx.ShakeRows(rows, b, fraction);
        EXPECT_TRUE(b.samePixels(rows)) << fraction;
        fx.ShakeColumns(columns, b, fraction);
        EXPECT_TRUE(b.samePixels(columns)) << fraction;
    }
}

TEST(PaintFXShakes, FoldTurnsThePage)
{
    // a = round(0.25 * 6) = round(1.5) = 2: second's 0..2, then first's 1 and 0 mirrored, and
    // first's 5 in place.
    const Bitmap first = bgrRow(grays({10, 11, 12, 13, 14, 15}));
    const Bitmap second = bgrBitmap(6, 2, grays({20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35}));
    Bitmap b = filled(3, 3, {7, 7, 7});
    fx.Fold(first, second, b, 0.25);
    // The destination takes the first's width and the second's height; the first has one row,
    // so in row 1 only the second's pixels arrive and the rest keeps what was there (white where
    // the destination grew).
    EXPECT_EQ(bgrPixels(b), grays({20, 21, 22, 11, 10, 15, 30, 31, 32, 255, 255, 255}));
    // Fractions beyond either end: the first in place, or the second wherever it reaches.
    fx.Fold(first, first, b, -1e300);
    EXPECT_EQ(bgrPixels(b), grays({10, 11, 12, 13, 14, 15}));
    fx.Fold(first, second, b, 1e300);
    EXPECT_EQ(bgrPixels(b).front(), (Bgr{20, 20, 20}));
    EXPECT_EQ(bgrPixels(b).back(), (Bgr{35, 35, 35}));
}

TEST(PaintFXWarps, NonFiniteRealsAreRefusedBeforeAnyPixelChanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Bitmap source = distinct(4, 4);
    const std::function<void(Bitmap&, double)> methods[] = {
        [&](Bitmap& d, double v) { fx.FishEye(source, d, v); },
        [&](Bitmap& d, double v) { fx.SmoothRotate(source, d, 2, 2, v); },
        [&](Bitmap& d, double v) { fx.Wings(source, d, v, 100); },
        [&](Bitmap& d, double v) { fx.Plasma(source, source, d, v, 64); },
        [&](Bitmap& d, double v) { fx.Plasma(source, source, d, 20, v); },
        [&](Bitmap& d, double v) { fx.ShakeRows(source, d, v); },
        [&](Bitmap& d, double v) { fx.ShakeColumns(source, d, v); },
        [&](Bitmap& d, double v) { fx.Fold(source, source, d, v); },
        [&](Bitmap& d, double v) { fx.ZoomOnto(source, source, d, v, 0, 0); },
        [&](Bitmap& d, double v) { fx.Resample(source, d, *findResampleFilter("Box"), float(v)); },
    };
    for (const auto& method : methods)
        for (double v : {nan, inf, -inf}) {
            Bitmap d(3, 2, pf8bit);
            const Bitmap before = d;
            EXPECT_THROW(method(d, v), EEffectError) << v;
            EXPECT_TRUE(d.samePixels(before)) << v;
        }
}

TEST(PaintFXWarps, FilterTable)
{
    std::vector<std::string> names;
    for (const TResampleFilter& f : ResampleFilters())
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell"}));
    const struct {
        const char* name;
        double x, expected;
    } values[] = {
        {"Box", 0.5, 1}, {"Box", -0.5, 0}, {"Triangle", 0.25, 0.75}, {"Hermite", 0.5, 0.5},
        {"Bell", 0.25, 0.6875}, {"Bell", 1.0, 0.125}, {"B-Spline", 0, 2.0 / 3}, {"B-Spline", 1, 1.0 / 6},
        {"Lanczos3", 0, 1}, {"Lanczos3", 1, 0}, {"Lanczos3", 3, 0}, {"Mitchell", 0, 16.0 / 18},
        {"Mitchell", 1, 1.0 / 18}, {"Mitchell", 2, 0},
    };
    for (const auto& v : values)
        EXPECT_NEAR(filter(v.name).function(v.x), v.expected, 1e-12) << v.name << " " << v.x;
    EXPECT_EQ(findResampleFilter("b-spline"), &ResampleFilters()[4]);
    EXPECT_EQ(findResampleFilter("Gauss"), nullptr);
}

// The blurs, textures, Mandelbrot picture and mask, flips, mirrors and shadows: worked examples,
// their visiting order, and distances, sizes and bands larger than the bitmap.

#include "effect_test_images.h"
#include "effects/paint_fx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

namespace {

const TvelPaintFX fx;

using Effect = std::function<void(Bitmap&)>;

Bgr at(const Bitmap& b, int x, int y) { return bgrAt(b, x, y); }

Bgr meanOf(const Bitmap& b, std::initializer_list<std::pair<int, int>> samples)
{
    Bgr sum{0, 0, 0};
    for (const auto& [x, y] : samples)
        for (int c = 0; c < 3; ++c)
            sum[std::size_t(c)] += at(b, x, y)[std::size_t(c)];
    for (int& v : sum)
        v >>= 2;
    return sum;
}

// A picture written as rows of letters: W white, B black, . mid-grey (128).
Bitmap picture(const std::vector<std::string>& rows)
{
    std::vector<Bgr> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back(c == 'W' ? Bgr{255, 255, 255} : c == 'B' ? Bgr{0, 0, 0} : Bgr{128, 128, 128});
    return bgrBitmap(int(rows.front().size()), int(rows.size()), pixels);
}

std::vector<Bgr> grayPixels(int width, int height, int step)
{
    std::vector<int> values;
    for (int i = 0; i < width * height; ++i)
        values.push_back(i * step % 256);
    return grays(values);
}

struct PictureCase {
    const char* name;
    Effect effect;
    Bitmap before;
    Bitmap after;
};

void expectPictures(const std::vector<PictureCase>& cases)
{
    for (const PictureCase& c : cases) {
        Bitmap b = c.before;
        c.effect(b);
        ASSERT_EQ(b.width(), c.after.width()) << c.name;
        ASSERT_EQ(b.height(), c.after.height()) << c.name;
        EXPECT_EQ(bgrPixels(b), bgrPixels(c.after)) << c.name;
    }
}

} // namespace

TEST(PaintFXBlurs, SplitBlurSamplesFallBackInsideTheImage)
{
    const Bitmap original = rampBitmap(5, 5);
    Bitmap b = original;
    fx.SplitBlur(b, 2);
    // The first pixel reads only unblurred samples.
    EXPECT_EQ(at(b, 0, 0), meanOf(original, {{0, 0}, {0, 2}, {2, 0}, {2, 2}}));
    // The last pixel's lower row and right column fall back to 5 - 4 = 1; all its samples were
    // blurred before it.
    EXPECT_EQ(at(b, 4, 4), meanOf(b, {{2, 2}, {2, 1}, {1, 2}, {1, 1}}));
    // Inside: (2, 2) reads (0, 0) and (4, 0) blurred, (0, 4) and (4, 4) not yet.
    Bitmap partial = original;
    for (int x : {0, 4})
        std::copy_n(b.scanLine(0) + 3 * x, 3, partial.scanLine(0) + 3 * x);
    EXPECT_EQ(at(b, 2, 2), meanOf(partial, {{0, 0}, {0, 4}, {4, 0}, {4, 4}}));
}

TEST(PaintFXBlurs, DistancesAndSizesBeyondTheBitmap)
{
    // At y = 0 (x = 0) the mirrored sample H - y (W - x) lies past the last row (column); it is
    // limited to the last one. Worked by hand: (0+80+40+120)/4, (40+120+40+120)/4, ...
    const Bitmap square = bgrBitmap(2, 2, grays({0, 40, 80, 120}));
    const Bitmap blurred = bgrBitmap(2, 2, grays({60, 80, 100, 120}));
    const Bitmap column = bgrBitmap(1, 3, grays({0, 100, 200}));
    const Bitmap ramp = rampBitmap(6, 5);
    expectPictures({
        {"SplitBlur 5 on 2x2", [](Bitmap& b) { fx.SplitBlur(b, 5); }, square, blurred},
        {"SplitBlur 2 on 2x2", [](Bitmap& b) { fx.SplitBlur(b, 2); }, square, blurred},
        {"SplitBlur huge on 2x2", [](Bitmap& b) { fx.SplitBlur(b, INT_MAX); }, square, blurred},
        // Rows 0, 2, 2, 2 (the limited H - 0) give 100; rows 1, 2 give 150; rows 2 and 3 - 2 = 1
        // (already blurred) give (200 + 150 + 200 + 150) / 4 = 175.
        {"SplitBlur 3 on 1x3", [](Bitmap& b) { fx.SplitBlur(b, 3); }, column, bgrBitmap(1, 3, grays({100, 150, 175}))},
        {"SplitBlur 0 changes nothing", [](Bitmap& b) { fx.SplitBlur(b, 0); }, ramp, ramp},
        {"SplitBlur negative changes nothing", [](Bitmap& b) { fx.SplitBlur(b, -2); }, ramp, ramp},
        {"Buttonize band wider than the bitmap", [](Bitmap& b) { fx.Buttonize(b, 10, 255); }, picture({"...", "..."}),
         picture({"WBB", "WBB"})},
        // Every pixel of a one-pixel-wide bitmap is lightened and then darkened.
        {"Buttonize band wider than a column", [](Bitmap& b) { fx.Buttonize(b, 10, 255); },
         picture({".", ".", ".", "."}), picture({"B", "B", "B", "B"})},
        {"Buttonize side columns wider than a column", [](Bitmap& b) { fx.Buttonize(b, 2, 255); },
         picture({".", ".", ".", ".", ".", ".", ".", "."}), picture({"B", "B", "B", "B", "B", "B", "B", "B"})},
        {"Buttonize band INT_MAX", [](Bitmap& b) { fx.Buttonize(b, INT_MAX, 255); }, picture({"..."}),
         picture({"WBB"})},
        {"Mosaic larger than the bitmap", [](Bitmap& b) { fx.Mosaic(b, INT_MAX); }, column,
         bgrBitmap(1, 3, grays({0, 0, 0}))},
    });
}

TEST(PaintFXBlurs, GaussianBlurIsCountPlusOneSplitBlursOfThree)
{
    const Bitmap original = rampBitmap(9, 8);
    for (int count : {0, 1, 4}) {
        Bitmap expected = original;
        for (int pass = 0; pass <= count; ++pass)
            fx.SplitBlur(expected, 3);
        Bitmap b = original;
        fx.GaussianBlur(b, count);
        EXPECT_TRUE(b.samePixels(expected)) << count;
        EXPECT_FALSE(b.samePixels(original)) << count;
    }
    Bitmap b = original;
    fx.GaussianBlur(b, -1);
    EXPECT_TRUE(b.samePixels(original));
}

TEST(PaintFXTextures, MosaicBlocksStartAtTheTopLeft)
{
    const Bitmap original = bgrBitmap(10, 10, grayPixels(10, 10, 1));
    Bitmap b = original;
    fx.Mosaic(b, 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Blocks start at 0, 4 and 8; the last ones are 2 pixels wide and high.
            const int corner = [](int i) { return i < 4 ? 0 : i < 8 ? 4 : 8; }(x);
            const int cornerRow = y < 4 ? 0 : y < 8 ? 4 : 8;
            EXPECT_EQ(at(b, x, y), at(original, corner, cornerRow)) << x << "," << y;
        }
    for (int size : {1, 0, -5}) {
        Bitmap same = original;
        fx.Mosaic(same, size);
        EXPECT_TRUE(same.samePixels(original)) << size;
    }
}

TEST(PaintFXTextures, ButtonizeBandsAndMitredCorners)
{
    const Bitmap grey = picture({"........", "........", "........", "........", "........", "........",
                                 "........", "........"});
    expectPictures({
        {"band 0 changes nothing", [](Bitmap& b) { fx.Buttonize(b, 0, 255); }, grey, grey},
        {"negative band changes nothing", [](Bitmap& b) { fx.Buttonize(b, -3, 255); }, grey, grey},
        {"band 2, amount 255", [](Bitmap& b) { fx.Buttonize(b, 2, 255); }, grey,
         picture({"WWWWWWWB", "WWWWWWBB", "WWWWWBBB", "WWW..BBB", "WWW..BBB", "WWWBBBBB", "WWBBBBBB",
                  "WBBBBBBB"})},
        // 128 lightened by 64: 128 + 64 * 127 / 255 = 159; darkened: 128 - 64 * 128 / 255 = 96.
        // Pixels treated twice: 159 lightened is 183, darkened 120; 96 lightened is 135, darkened 72.
        {"band 1, amount 64", [](Bitmap& b) { fx.Buttonize(b, 1, 64); }, picture({"....", "....", "....", "...."}),
         bgrBitmap(4, 4, grays({183, 159, 159, 120, 159, 183, 120, 96, 159, 135, 72, 96, 135, 96, 96, 72}))},
    });
}

TEST(PaintFXTextures, TrianglesHoldColoursAlongTheRow)
{
    const std::vector<Bgr> row = grays({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Row 0 with a = 5: f = a = 5, e = 4; row 0 with a = 7: f = 7, e = 6.
    const Bitmap size5 = bgrRow(grays({0, 1, 1, 1, 1, 5, 5, 5, 5, 9, 10}));
    expectPictures({
        {"size 5", [](Bitmap& b) { fx.Triangles(b, 5); }, bgrRow(row), size5},
        {"size 4 counts as 5", [](Bitmap& b) { fx.Triangles(b, 4); }, bgrRow(row), size5},
        {"size -3 counts as 5", [](Bitmap& b) { fx.Triangles(b, -3); }, bgrRow(row), size5},
        {"size 7", [](Bitmap& b) { fx.Triangles(b, 7); }, bgrRow(row), bgrRow(grays({0, 1, 1, 1, 1, 1, 1, 7, 7, 7, 7}))},
        {"size 6 counts as 7", [](Bitmap& b) { fx.Triangles(b, 6); }, bgrRow(row),
         bgrRow(grays({0, 1, 1, 1, 1, 1, 1, 7, 7, 7, 7}))},
    });
    // Rows 1 to 3 of size 5 have f = 1 or 2 and keep every pixel; on a larger picture 4 and 5 agree.
    const Bitmap original = rampBitmap(13, 12);
    Bitmap four = original, five = original;
    fx.Triangles(four, 4);
    fx.Triangles(five, 5);
    EXPECT_TRUE(four.samePixels(five));
    for (int y = 1; y <= 3; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(at(five, x, y), at(original, x, y)) << x << "," << y;
    EXPECT_NE(at(five, 2, 0), at(original, 2, 0));
}

TEST(PaintFXMasks, MandelbrotThresholdsAndMask)
{
    // 13 x 10: 3.25 / 13 = 0.25 and 2.5 / 10 = 0.25, so (8, 5) is k = 0 (never escapes, count 65)
    // and (0, 0) is k = -2 - 1.25i (count 1).
    const Bgr white{255, 255, 255}, black{0, 0, 0};
    const struct {
        int threshold;
        Bgr origin, centre;
    } cases[] = {{0, white, white}, {1, black, white}, {64, black, white}, {65, black, black}, {-5, white, white}};
    const Bitmap original = rampBitmap(13, 10);
    for (const auto& c : cases) {
        Bitmap b = original;
        fx.DrawMandelbrot(b, c.threshold);
        EXPECT_EQ(at(b, 0, 0), c.origin) << c.threshold;
        EXPECT_EQ(at(b, 8, 5), c.centre) << c.threshold;
        for (const Bgr& p : bgrPixels(b))
            EXPECT_TRUE(p == white || p == black) << c.threshold;
        if (c.threshold == 65) {
            EXPECT_EQ(bgrPixels(b), std::vector<Bgr>(13 * 10, black));
        }

        Bitmap masked = original;
        fx.MandelbrotMask(masked, c.threshold);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 13; ++x)
                EXPECT_EQ(at(masked, x, y), at(b, x, y) == white ? at(original, x, y) : black) << x << "," << y;
    }
    // Threshold 64 keeps the set's interior only: the left column (real part -2) escapes.
    Bitmap b = original;
    fx.DrawMandelbrot(b, 64);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(at(b, 0, y), black) << y;
}

TEST(PaintFXMirrors, FlipsAndMirrors)
{
    const Bitmap wide = bgrBitmap(5, 2, grayPixels(5, 2, 10));    // 0 10 20 30 40 / 50 .. 90
    const Bitmap even = bgrBitmap(4, 1, grays({0, 10, 20, 30}));
    const Bitmap tall = bgrBitmap(1, 5, grays({0, 10, 20, 30, 40}));
    expectPictures({
        {"FlipVertical", [](Bitmap& b) { fx.FlipVertical(b); }, wide,
         bgrBitmap(5, 2, grays({50, 60, 70, 80, 90, 0, 10, 20, 30, 40}))},
        {"FlipHorizontal", [](Bitmap& b) { fx.FlipHorizontal(b); }, wide,
         bgrBitmap(5, 2, grays({40, 30, 20, 10, 0, 90, 80, 70, 60, 50}))},
        {"MirrorRight odd width", [](Bitmap& b) { fx.MirrorRight(b); }, wide,
         bgrBitmap(5, 2, grays({0, 10, 20, 10, 0, 50, 60, 70, 60, 50}))},
        {"MirrorRight even width", [](Bitmap& b) { fx.MirrorRight(b); }, even, bgrBitmap(4, 1, grays({0, 10, 10, 0}))},
        {"MirrorDown odd height", [](Bitmap& b) { fx.MirrorDown(b); }, tall, bgrBitmap(1, 5, grays({0, 10, 20, 10, 0}))},
        {"MirrorDown even height", [](Bitmap& b) { fx.MirrorDown(b); }, wide,
         bgrBitmap(5, 2, grays({0, 10, 20, 30, 40, 0, 10, 20, 30, 40}))},
    });
}

TEST(PaintFXShadows, DarkerPartnersFourPixelsAwayPlusOne)
{
    const struct {
        const char* name;
        Effect effect;
        int x, y; // the pixel that takes the black pixel's colour plus 1
    } cases[] = {
        {"ShadowUpLeft", [](Bitmap& b) { fx.ShadowUpLeft(b); }, 6, 6},
        {"ShadowUpRight", [](Bitmap& b) { fx.ShadowUpRight(b); }, 14, 6},
        {"ShadowDownLeft", [](Bitmap& b) { fx.ShadowDownLeft(b); }, 6, 14},
        {"ShadowDownRight", [](Bitmap& b) { fx.ShadowDownRight(b); }, 14, 14},
    };
    for (const auto& c : cases) {
        // White with one black pixel at (10, 10): only its partner changes; the shadow pixel
        // (1, 1, 1) does not pass on to the next pixel four further away.
        Bitmap b = bgrBitmap(21, 21, std::vector<Bgr>(21 * 21, Bgr{255, 255, 255}));
        std::fill_n(b.scanLine(10) + 30, 3, 0);
        Bitmap expected = b;
        std::fill_n(expected.scanLine(c.y) + 3 * c.x, 3, 1);
        c.effect(b);
        EXPECT_EQ(bgrPixels(b), bgrPixels(expected)) << c.name;

        // Only the blue decides, and each channel wraps in its byte; 4 x 4 is too small.
        Bitmap wraps = bgrBitmap(5, 5, std::vector<Bgr>(25, Bgr{200, 200, 200}));
        const int px = c.x < 10 ? 0 : 4, py = c.y < 10 ? 0 : 4;
        const int sx = 4 - px, sy = 4 - py;
        b = wraps;
        std::copy_n(std::array<std::uint8_t, 3>{100, 255, 0}.data(), 3, b.scanLine(sy) + 3 * sx);
        Bitmap wrapped = b;
        std::copy_n(std::array<std::uint8_t, 3>{101, 0, 1}.data(), 3, wrapped.scanLine(py) + 3 * px);
        c.effect(b);
        EXPECT_EQ(bgrPixels(b), bgrPixels(wrapped)) << c.name;

        Bitmap small = bgrBitmap(4, 4, grayPixels(4, 4, 15));
        const Bitmap before = small;
        c.effect(small);
        EXPECT_TRUE(small.samePixels(before)) << c.name;
    }
}

TEST(PaintFXMasks, SpotLightKeepsTheDarkenedEllipseOnly)
{
    const Bitmap light = bgrBitmap(10, 10, std::vector<Bgr>(100, Bgr{200, 100, 50}));
    const Bgr black{0, 0, 0};
    // Darkness 128: 200 - 128 * 200 / 255 = 100, 100 - 50 = 50, 50 - 25 = 25.
    const Bgr darkened{100, 50, 25};
    Bitmap b = light;
    fx.SpotLight(b, 128, 1, 1, 9, 9); // an 8 x 8 circle from (1, 1) to (8, 8)
    EXPECT_EQ(at(b, 4, 4), darkened);
    EXPECT_EQ(at(b, 2, 4), darkened);
    EXPECT_EQ(at(b, 1, 4), black) << "the outline";
    EXPECT_EQ(at(b, 4, 1), black) << "the outline";
    EXPECT_EQ(at(b, 0, 4), black) << "outside";
    EXPECT_EQ(at(b, 1, 1), black) << "outside, in the rectangle's corner";
    EXPECT_EQ(at(b, 9, 9), black) << "outside";
    for (const Bgr& p : bgrPixels(b))
        EXPECT_TRUE(p == darkened || p == black);

    Bitmap none = light;
    fx.SpotLight(none, 0, 20, 20, 30, 30); // an ellipse off the picture
    EXPECT_EQ(bgrPixels(none), std::vector<Bgr>(100, black));
    Bitmap all = light;
    fx.SpotLight(all, 0, -100, -100, 110, 110); // the picture inside the ellipse
    EXPECT_TRUE(all.samePixels(light));
}

TEST(PaintFXEdges, TraceBlackensTheSideWithoutTheRememberedValue)
{
    const Bgr r{0, 0, 255}, u{255, 0, 0}, k{0, 0, 0};
    // The first difference, (1, 0) against (2, 0), remembers blue; the red side is blackened.
    const Bitmap regions = bgrBitmap(5, 3, {r, r, u, u, u, r, r, u, u, u, r, r, u, u, u});
    // Pass 1 scans rows 0 and 1 forward; the last row is left.
    const Bitmap once = bgrBitmap(5, 3, {r, k, u, u, u, r, k, u, u, u, r, r, u, u, u});
    // Pass 2's backward scan reaches the last row; (2, 2) carries blue, so its left neighbour
    // is blackened.
    const Bitmap twice = bgrBitmap(5, 3, {r, k, u, u, u, r, k, u, u, u, r, k, u, u, u});
    // Blue first on the left: the remembered value is red, and blue is blackened.
    const Bitmap swapped = bgrBitmap(4, 2, {u, u, r, r, u, u, r, r});
    expectPictures({
        {"0 passes change nothing", [](Bitmap& b) { fx.Trace(b, 0); }, regions, regions},
        {"negative passes change nothing", [](Bitmap& b) { fx.Trace(b, -1); }, regions, regions},
        {"1 pass", [](Bitmap& b) { fx.Trace(b, 1); }, regions, once},
        {"2 passes", [](Bitmap& b) { fx.Trace(b, 2); }, regions, twice},
        {"many passes", [](Bitmap& b) { fx.Trace(b, INT_MAX); }, regions, twice},
        {"remembered red", [](Bitmap& b) { fx.Trace(b, 1); }, swapped, bgrBitmap(4, 2, {u, k, r, r, u, u, r, r})},
        {"one region", [](Bitmap& b) { fx.Trace(b, 3); }, bgrBitmap(4, 3, std::vector<Bgr>(12, r)),
         bgrBitmap(4, 3, std::vector<Bgr>(12, r))},
    });
}

TEST(PaintFXMasks, HalfAndQuarterOpaqueOverlays)
{
    const Bgr w{255, 255, 255}, k{0, 0, 0}, g{9, 8, 7};
    const Bitmap white = bgrBitmap(4, 3, std::vector<Bgr>(12, w));
    const struct {
        const char* name;
        std::function<void(const Bitmap&, Bitmap&)> overlay;
        Bitmap source;
        Bitmap expected;
    } cases[] = {
        {"HalfOpaque black over white is a checkerboard, (0, 0) white",
         [](const Bitmap& s, Bitmap& t) { fx.HalfOpaque(s, t); }, bgrBitmap(4, 3, std::vector<Bgr>(12, k)),
         bgrBitmap(4, 3, {w, k, w, k, k, w, k, w, w, k, w, k})},
        {"QuarterOpaque keeps odd x in even rows", [](const Bitmap& s, Bitmap& t) { fx.QuarterOpaque(s, t); },
         bgrBitmap(4, 3, std::vector<Bgr>(12, k)), bgrBitmap(4, 3, {w, k, w, k, w, w, w, w, w, k, w, k})},
        // A smaller source covers only its own area; its white pixels are transparent too.
        {"HalfOpaque of a smaller source with white", [](const Bitmap& s, Bitmap& t) { fx.HalfOpaque(s, t); },
         bgrBitmap(2, 2, {g, w, g, g}), bgrBitmap(4, 3, {w, w, w, w, g, w, w, w, w, w, w, w})},
        {"empty source changes nothing", [](const Bitmap& s, Bitmap& t) { fx.QuarterOpaque(s, t); }, Bitmap(0, 0),
         white},
    };
    for (const auto& c : cases) {
        Bitmap target = white;
        c.overlay(c.source, target);
        EXPECT_EQ(bgrPixels(target), bgrPixels(c.expected)) << c.name;
    }
    // An indexed target is switched to 24 bits; an empty one is left as it is.
    Bitmap indexed(3, 2, pf8bit);
    fx.HalfOpaque(bgrBitmap(3, 2, std::vector<Bgr>(6, g)), indexed);
    EXPECT_EQ(indexed.pixelFormat(), pf24bit);
    EXPECT_EQ(at(indexed, 1, 0), g);
    Bitmap empty(0, 2, pf8bit);
    fx.QuarterOpaque(white, empty);
    EXPECT_EQ(empty.pixelFormat(), pf8bit);
}

/*
 * Checks what a bitmap's canvas draws by drawing on small white bitmaps and comparing pixels,
 * mostly as character art, so a whole picture compares in one string. art() turns a bitmap into
 * rows of letters, and rows() builds the expected string in the same layout. painted() and
 * coloursOf() reduce a picture to its non-white pixels or its set of colours. Each test takes the
 * canvas from Bitmap::canvas(), sets its pen, brush, font or clip fields directly, then calls
 * drawing methods. Tests that measure or draw text call ensureGuiApplication() first; the others
 * never create an application.
 */
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <gtest/gtest.h>


#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegion>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Text drawing needs a Qt application; one is made for the whole test program.
void ensureGuiApplication()
{
    // Returns when any Qt application already exists, so a second one is never constructed.
    if (QCoreApplication::instance())
        return;
    // The count and argument array are static because the Qt application keeps a reference to argc
    // and the argv pointers for its whole life; locals would be gone once this function returns.
    static int argc = 1;
    static char name[] = "canvas_test";
    static char* argv[] = {name, nullptr};
    // As a function-local static it is built once, on the first call that finds no application,
    // and lives until the program exits.
    static QGuiApplication app(argc, argv);
}

// Every picture starts all white, so painted() and the '.' of art() show exactly what a call drew;
// the format is pf24bit unless a test passes another.
Bitmap whiteBitmap(int w, int h, PixelFormat format = pf24bit)
{
    Bitmap b(w, h, format);
    b.fill(clWhite);
    return b;
}

// The bitmap as rows of characters: '.' white, '#' black, 'r' red, 'b' blue, 'g' lime, '?' other.
std::string art(const Bitmap& b)
{
    // Only five colours get letters, so any other colour, such as a blended edge pixel, shows as
    // '?' and makes an art comparison fail.
    static const std::map<TColor, char> names{
        {clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}};
    std::string s;
    // Rows go from top to bottom and each ends with a newline, the same layout rows() builds.
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            auto it = names.find(b.pixel(x, y));
            s += it == names.end() ? '?' : it->second;
        }
        s += '\n';
    }
    return s;
}

// Joins the strings with a newline after each; for example {"#.", ".#"} gives "#.\n.#\n", which is
// what art() gives for a 2 x 2 bitmap with black at (0, 0) and (1, 1).
std::string rows(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

// Pixels whose colour differs from white.
std::set<std::pair<int, int>> painted(const Bitmap& b)
{
    // An ordered set of (x, y) pairs, so tests can look up a mirrored pixel with count() and walk
    // all pixels to find bounds.
    std::set<std::pair<int, int>> p;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != clWhite)
                p.insert({x, y});
    return p;
}

// Collects each distinct colour, so a test can assert that nothing but the expected colours
// appears, wherever they are.
std::set<TColor> coloursOf(const Bitmap& b)
{
    std::set<TColor> c;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            c.insert(b.pixel(x, y));
    return c;
}

Canvas& blackPenRedBrush(Bitmap& b)
{
    // The canvas belongs to the bitmap and keeps these fields between calls, so they stay in
    // effect until a test changes them; the outlines drawn with Pen{} appear as '#' in these
    // tests.
    Canvas& c = b.canvas();
    c.pen = Pen{};
    c.brush = Brush{clRed, BrushStyle::Solid};
    return c;
}

} // namespace

TEST(Canvas, RectangleOutlinesBorderPixelsAndFillsInsideWhateverTheCornerOrder)
{
    // For the box {0, 0, 4, 3}, right and bottom are exclusive: the outline covers columns 0 to 3
    // and rows 0 to 2, leaving a 2 x 1 red inside.
    const std::string expected = rows({
        "####....",
        "#rr#....",
        "####....",
        "........",
    });
    // The same box with its corners given in all four orders; each must give the same picture.
    const Rect boxes[] = {{0, 0, 4, 3}, {4, 3, 0, 0}, {4, 0, 0, 3}, {0, 3, 4, 0}};
    for (const Rect& r : boxes) {
        Bitmap b = whiteBitmap(8, 4);
        blackPenRedBrush(b).rectangle(r);
        EXPECT_EQ(art(b), expected) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(Canvas, ClearPenAndClearBrushLeaveTheirPartOut)
{
    Bitmap b = whiteBitmap(6, 4);
    Canvas& c = blackPenRedBrush(b);
    c.pen.style = PenStyle::Clear;
    // With a clear pen the brush covers the whole box, columns 0 to 3 and rows 0 to 2.
    c.rectangle(0, 0, 4, 3);
    EXPECT_EQ(art(b), rows({"rrrr..", "rrrr..", "rrrr..", "......"}));

    Bitmap o = whiteBitmap(6, 4);
    Canvas& d = blackPenRedBrush(o);
    d.brush.style = BrushStyle::Clear;
    // With a clear brush the inside stays white; the box reaches the bitmap's right and bottom
    // edges, so the outline lies on column 5 and row 3.
    d.rectangle(1, 0, 6, 4);
    EXPECT_EQ(art(o), rows({".#####", ".#...#", ".#...#", ".#####"}));
}

TEST(Canvas, LineToLeavesOutItsEndPixelAndMovesThePenPosition)
{
    struct Case {
        Point from, to;
        std::string expected;
    };
    // Each case expects the pixels from the start up to, but not including, the end point: 0,0 to
    // 5,0 paints x 0 to 4, and a zero-length line paints nothing.
    const Case cases[] = {
        {{0, 0}, {5, 0}, rows({"#####.", "......", "......", "......"})},
        {{5, 3}, {0, 3}, rows({"......", "......", "......", ".#####"})},
        {{1, 0}, {1, 4}, rows({".#....", ".#....", ".#....", ".#...."})},
        {{0, 0}, {3, 3}, rows({"#.....", ".#....", "..#...", "......"})},
        {{2, 2}, {2, 2}, rows({"......", "......", "......", "......"})},
    };
    for (const Case& t : cases) {
        Bitmap b = whiteBitmap(6, 4);
        Canvas& c = b.canvas();
        c.moveTo(t.from.x, t.from.y);
        c.lineTo(t.to.x, t.to.y);
        EXPECT_EQ(art(b), t.expected) << t.from.x << "," << t.from.y << " -> " << t.to.x << "," << t.to.y;
        // After lineTo the pen position is the end point, so a following lineTo continues from
        // there.
        EXPECT_EQ(c.penPos, t.to);
    }
}

TEST(Canvas, PolylineJoinsSegmentsWithoutItsLastPixel)
{
    Bitmap b = whiteBitmap(5, 4);
    // The second segment starts where the first ended, so pixel (3, 0), left out by the first, is
    // drawn by the second; only the final point (3, 3) stays white.
    b.canvas().polyline({{0, 0}, {3, 0}, {3, 3}});
    EXPECT_EQ(art(b), rows({"####.", "...#.", "...#.", "....."}));
}

TEST(Canvas, WidePenHasRoundCapsAndDrawsItsEnd)
{
    Bitmap b = whiteBitmap(20, 12);
    Canvas& c = b.canvas();
    // A width of 5 reaches two pixels to each side of the line: rows 3 to 7 across, and the round
    // caps reach x 3 and x 14.
    c.pen.width = 5;
    c.moveTo(5, 5);
    c.lineTo(12, 5);
    // Five pixels across, the cap reaching two pixels beyond both ends, corners rounded off.
    for (int y = 3; y <= 7; ++y) {
        EXPECT_EQ(b.pixel(5, y), clBlack) << y;
        EXPECT_EQ(b.pixel(12, y), clBlack) << y;
    }
    // Rows 2 and 8 lie just outside the five-pixel band.
    EXPECT_EQ(b.pixel(5, 2), clWhite);
    EXPECT_EQ(b.pixel(5, 8), clWhite);
    EXPECT_EQ(b.pixel(3, 5), clBlack);
    EXPECT_EQ(b.pixel(14, 5), clBlack);
    EXPECT_EQ(b.pixel(2, 5), clWhite);
    EXPECT_EQ(b.pixel(15, 5), clWhite);
    EXPECT_EQ(b.pixel(3, 3), clWhite); // rounded corner of the start cap
    EXPECT_EQ(b.pixel(14, 7), clWhite); // and of the end cap
}

TEST(Canvas, WidePenRectangleHasRoundJoinsAndInsideFrameStaysInTheBox)
{
    Bitmap b = whiteBitmap(16, 16);
    Canvas& c = blackPenRedBrush(b);
    c.pen.width = 5;
    // A 5-wide pen centred on the outline around columns 4 to 11 reaches from 2 to 13; with round
    // joins the corner pixel (2, 2) stays white.
    c.rectangle(4, 4, 12, 12);
    // Centred on the outline: reaches two pixels outside, corners rounded.
    EXPECT_EQ(b.pixel(2, 8), clBlack);
    EXPECT_EQ(b.pixel(1, 8), clWhite);
    EXPECT_EQ(b.pixel(13, 8), clBlack);
    EXPECT_EQ(b.pixel(14, 8), clWhite);
    EXPECT_EQ(b.pixel(2, 2), clWhite);
    EXPECT_EQ(b.pixel(7, 7), clRed);

    // InsideFrame keeps the pen inside the box: every painted pixel must lie in 4 to 11 on both
    // axes, and a width of 3 makes columns 4 to 6 black with column 7 the first red.
    Bitmap i = whiteBitmap(16, 16);
    Canvas& d = blackPenRedBrush(i);
    d.pen.width = 3;
    d.pen.style = PenStyle::InsideFrame;
    d.rectangle(4, 4, 12, 12);
    for (const auto& [x, y] : painted(i)) {
        EXPECT_GE(x, 4);
        EXPECT_LT(x, 12);
        EXPECT_GE(y, 4);
        EXPECT_LT(y, 12);
    }
    EXPECT_EQ(i.pixel(4, 8), clBlack);
    EXPECT_EQ(i.pixel(6, 8), clBlack);
    EXPECT_EQ(i.pixel(7, 8), clRed);
    EXPECT_EQ(i.pixel(11, 8), clBlack);
}

TEST(Canvas, PenModesAreRasterOperationsOnColours)
{
    // P and D differ bit by bit, so each raster operation gives a distinct result; the inverted
    // values are masked with 0xFFFFFF so the byte above the three colour bytes is zero.
    const TColor P = 0x0F55A0, D = 0x3366CC;
    struct Case {
        PenMode mode;
        TColor expected;
    };
    const Case cases[] = {
        {PenMode::Copy, P},
        {PenMode::Not, ~D & 0xFFFFFF},
        {PenMode::Xor, P ^ D},
        {PenMode::NotXor, ~(P ^ D) & 0xFFFFFF},
        {PenMode::MergePen, P | D},
        {PenMode::MaskPen, P & D},
        {PenMode::Black, clBlack},
        {PenMode::White, clWhite},
        {PenMode::Nop, D},
        {PenMode::NotCopy, ~P & 0xFFFFFF},
    };
    for (const Case& t : cases) {
        Bitmap b(3, 1, pf24bit);
        b.fill(D);
        Canvas& c = b.canvas();
        c.pen.color = P;
        c.pen.mode = t.mode;
        c.moveTo(0, 0);
        // A line from 0 to 2 touches only pixels 0 and 1, so pixel 2 checks that the end pixel
        // keeps D in every mode.
        c.lineTo(2, 0);
        EXPECT_EQ(b.pixel(0, 0), t.expected) << int(t.mode);
        EXPECT_EQ(b.pixel(1, 0), t.expected) << int(t.mode);
        EXPECT_EQ(b.pixel(2, 0), D) << int(t.mode);
    }
}

TEST(Canvas, XorAndNotXorFiguresDrawnTwiceRestoreThePicture)
{
    // Not is included because inverting a pixel twice also restores it.
    for (PenMode mode : {PenMode::Xor, PenMode::NotXor, PenMode::Not}) {
        Bitmap b(12, 12, pf24bit);
        // The gradient gives each pixel its own colour, so a misplaced or doubled pixel would
        // show.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                b.setPixel(x, y, rgbColor(std::uint8_t(x * 20), std::uint8_t(y * 20), 77));
        const Bitmap before = b;
        Canvas& c = b.canvas();
        c.pen = Pen{clBlue, 1, PenStyle::Solid, mode};
        c.brush = Brush{clBlack, BrushStyle::Solid};
        // Draws each kind of figure once, overlapping one another; the second call must undo the
        // first for the test to pass.
        auto draw = [&] {
            c.rectangle(1, 1, 9, 8);
            c.ellipse(2, 3, 11, 11);
            c.moveTo(0, 11);
            c.lineTo(11, 0);
            c.polygon({{0, 0}, {10, 2}, {5, 9}});
        };
        draw();
        // Checks first that the figures changed the picture, so the restore check cannot pass by
        // drawing nothing.
        EXPECT_FALSE(b.samePixels(before));
        draw();
        EXPECT_TRUE(b.samePixels(before)) << int(mode);
    }
}

TEST(Canvas, EllipseStaysInsideItsBoxAndTouchesEveryEdge)
{
    // The boxes include reversed corners ({7, 6, 0, 1}), a 1 x 1 box, and one as wide as the
    // bitmap.
    const Rect boxes[] = {{0, 0, 8, 8}, {1, 2, 8, 7}, {3, 3, 4, 4}, {2, 1, 4, 4}, {7, 6, 0, 1}, {0, 0, 16, 5}};
    for (const Rect& given : boxes) {
        // Expectations use the normalized box, so reversed corners must draw the same ellipse.
        const Rect r = given.normalized();
        Bitmap b = whiteBitmap(16, 8);
        blackPenRedBrush(b).ellipse(given);
        const auto px = painted(b);
        ASSERT_FALSE(px.empty());
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (const auto& [x, y] : px) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            // Mirror symmetric inside the box.
            EXPECT_TRUE(px.count({r.left + r.right - 1 - x, y})) << x << "," << y;
            EXPECT_TRUE(px.count({x, r.top + r.bottom - 1 - y})) << x << "," << y;
        }
        // The painted bounds equal the box with right and bottom exclusive; for example {1, 2, 8,
        // 7} gives x 1 to 7 and y 2 to 6.
        EXPECT_EQ(minX, r.left);
        EXPECT_EQ(maxX, r.right - 1);
        EXPECT_EQ(minY, r.top);
        EXPECT_EQ(maxY, r.bottom - 1);
    }
}

TEST(Canvas, EllipseOutlineIsOnePixelAroundTheFill)
{
    Bitmap b = whiteBitmap(8, 8);
    blackPenRedBrush(b).ellipse(0, 0, 8, 8);
    // In an 8 x 8 box the outline is a single ring of black around the red, and the corner pixels
    // of the box stay white.
    EXPECT_EQ(art(b), rows({
                          "..####..",
                          ".#rrrr#.",
                          "#rrrrrr#",
                          "#rrrrrr#",
                          "#rrrrrr#",
                          "#rrrrrr#",
                          ".#rrrr#.",
                          "..####..",
                      }));
}

TEST(Canvas, PieAndChordWithCoincidingRaysAreTheWholeEllipse)
{
    Bitmap whole = whiteBitmap(10, 8);
    blackPenRedBrush(whole).ellipse(0, 0, 10, 8);
    struct Case {
        Point p3, p4;
    };
    // In each case both rays point the same way from the centre (5, 4): the same point twice, (10,
    // 4) and (20, 4), a corner twice, or (9, 6) and (13, 8), offsets (4, 2) and (8, 4).
    const Case cases[] = {{{5, 0}, {5, 0}}, {{10, 4}, {20, 4}}, {{0, 0}, {0, 0}}, {{9, 6}, {13, 8}}};
    for (const Case& t : cases) {
        Bitmap pie = whiteBitmap(10, 8);
        blackPenRedBrush(pie).pie(0, 0, 10, 8, t.p3.x, t.p3.y, t.p4.x, t.p4.y);
        EXPECT_EQ(art(pie), art(whole));
        Bitmap chord = whiteBitmap(10, 8);
        blackPenRedBrush(chord).chord(0, 0, 10, 8, t.p3.x, t.p3.y, t.p4.x, t.p4.y);
        EXPECT_EQ(art(chord), art(whole));
    }
}

TEST(Canvas, PieRunsCounterClockwiseFromTheFirstRayToTheSecond)
{
    // From east to north: the upper right quarter.
    Bitmap b = whiteBitmap(16, 16);
    // The first ray runs east through (16, 8) and the second north through (8, 0) from the centre
    // (8, 8), so the sector is the upper right quarter.
    blackPenRedBrush(b).pie(0, 0, 16, 16, 16, 8, 8, 0);
    for (const auto& [x, y] : painted(b)) {
        // The limits x ≥ 7 and y ≤ 8 leave room for the outline drawn along the centre lines.
        EXPECT_GE(x, 7) << x << "," << y;
        EXPECT_LE(y, 8) << x << "," << y;
    }
    EXPECT_EQ(b.pixel(11, 4), clRed);
    EXPECT_EQ(b.pixel(4, 4), clWhite);
    EXPECT_EQ(b.pixel(11, 11), clWhite);

    // Swapped rays: the other three quarters.
    Bitmap o = whiteBitmap(16, 16);
    // Swapped, the sector runs counter-clockwise from north round to east: three quarters of the
    // ellipse.
    blackPenRedBrush(o).pie(0, 0, 16, 16, 8, 0, 16, 8);
    EXPECT_EQ(o.pixel(11, 4), clWhite);
    EXPECT_EQ(o.pixel(4, 4), clRed);
    EXPECT_EQ(o.pixel(11, 11), clRed);
    EXPECT_EQ(o.pixel(4, 11), clRed);
}

TEST(Canvas, PieFillHoldsThePixelCentresInTheEllipseBetweenTheRaysAngles)
{
    // The fill against the rule written with angles: a pixel belongs when its centre lies in
    // the ellipse and its angle, counter-clockwise on screen from the first ray, is at most the
    // angle of the second ray. Rays of every kind: through pixel centres and corners, on the
    // axes, half a turn apart, narrow and wide sectors, boxes of odd and even sizes.
    const double twoPi = 2 * std::acos(-1.0);
    // Counter-clockwise on screen: y grows downward, so dy is negated before atan2, and the result
    // is moved into [0, 2π); an offset of (0, -1), straight up, gives π/2.
    auto angle = [&](double dx, double dy) {
        double t = std::atan2(-dy, dx);
        return t < 0 ? t + twoPi : t;
    };
    // A fixed seed and a linear congruential step give the same 300 rounds on every run; the low 8
    // bits are dropped because the low bits of such a generator repeat with short periods.
    std::uint32_t seed = 11;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    for (int round = 0; round < 300; ++round) {
        // Widths run from 3 to 42 and heights from 3 to 32; ray points range over the whole box,
        // its right and bottom edges included.
        const int w = 3 + next(40), h = 3 + next(30);
        const int x3 = next(w + 1), y3 = next(h + 1), x4 = next(w + 1), y4 = next(h + 1);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " rays " << x3 << "," << y3 << " " << x4 << "," << y4);
        Bitmap b = whiteBitmap(w, h);
        Canvas& c = blackPenRedBrush(b);
        c.pen.style = PenStyle::Clear;
        c.pie(0, 0, w, h, x3, y3, x4, y4);
        // The centre is in pixel-edge coordinates: a width of 7 gives 3.5, the centre of pixel 3.
        const double cx = w / 2.0, cy = h / 2.0;
        const double a1 = angle(x3 - cx, y3 - cy);
        double span = angle(x4 - cx, y4 - cy) - a1;
        if (span < 0)
            span += twoPi;
        const double ux = x3 - cx, uy = y3 - cy, vx = x4 - cx, vy = y4 - cy;
        // Equal angles, or rays that are parallel (zero cross product) and point the same way
        // (non-negative dot product), count as the whole ellipse; a ray point on the centre gives
        // zero for both products and so also counts as whole.
        if (span == 0.0 || (ux * vy - uy * vx == 0.0 && ux * vx + uy * vy >= 0.0))
            span = twoPi;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixel centres sit at half-integers; each offset is divided by the half-axis, so
                // a centre is inside the ellipse when the sum of squares is at most 1.
                const double px = x + 0.5, py = y + 0.5;
                const double ex = (px - cx) / (w / 2.0), ey = (py - cy) / (h / 2.0);
                bool in = ex * ex + ey * ey <= 1.0;
                // A pixel centre exactly at the box centre has no angle, so it counts as filled
                // whenever it is in the ellipse.
                if (in && !(px == cx && py == cy)) {
                    double rel = angle(px - cx, py - cy) - a1;
                    if (rel < 0)
                        rel += twoPi;
                    in = rel <= span;
                }
                // With a clear pen, red marks exactly the fill, so each pixel is compared with the
                // rule and mismatches are counted rather than reported one by one.
                wrong += in != (b.pixel(x, y) == clRed);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Canvas, ChordCutsAlongTheLineBetweenTheArcEnds)
{
    // East to west counter-clockwise: the upper half, cut by the horizontal diameter.
    Bitmap b = whiteBitmap(16, 16);
    // From east (16, 8) counter-clockwise to west (0, 8) is the upper half-arc; the cut is the
    // horizontal diameter, so nothing may be painted below row 8.
    blackPenRedBrush(b).chord(0, 0, 16, 16, 16, 8, 0, 8);
    for (const auto& [x, y] : painted(b))
        EXPECT_LE(y, 8) << x << "," << y;
    EXPECT_EQ(b.pixel(8, 3), clRed);
    EXPECT_EQ(b.pixel(8, 12), clWhite);

    // A small segment near the top, from P(π/2 − φ) to P(π/2 + φ): the straight cut shows as
    // an outline row with white below it.
    Bitmap s = whiteBitmap(16, 16);
    blackPenRedBrush(s).chord(0, 0, 16, 16, 13, 2, 3, 2);
    EXPECT_EQ(s.pixel(8, 0), clBlack);
    EXPECT_EQ(s.pixel(8, 8), clWhite);
    EXPECT_EQ(s.pixel(2, 8), clWhite);
    // Fewer than 40 painted pixels shows that only the small cap above the cut was drawn, not the
    // rest of the disc.
    EXPECT_TRUE(painted(s).size() < 40u);
}

TEST(Canvas, ArcDrawsOnlyTheOutlineBetweenTheRays)
{
    Bitmap b = whiteBitmap(16, 16);
    // With the rays of the chord test, the arc draws only the pen: every painted pixel must be
    // black and none may lie below row 8.
    blackPenRedBrush(b).arc(0, 0, 16, 16, 16, 8, 0, 8);
    const auto px = painted(b);
    ASSERT_FALSE(px.empty());
    for (const auto& [x, y] : px) {
        EXPECT_EQ(b.pixel(x, y), clBlack);
        EXPECT_LE(y, 8);
    }
    EXPECT_EQ(b.pixel(8, 0), clBlack);
    EXPECT_EQ(b.pixel(8, 15), clWhite);
}

TEST(Canvas, SelfOverlappingStarFillsEvenOddUnlessWinding)
{
    // A five-pointed star drawn as one self-crossing path, whose central pentagon is enclosed
    // twice.
    const std::vector<Point> star{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    Bitmap evenOdd = whiteBitmap(21, 21);
    Canvas& c = blackPenRedBrush(evenOdd);
    c.pen.style = PenStyle::Clear;
    // The fill is even-odd by default, so the pentagon crossed twice stays white while the points
    // fill.
    c.polygon(star);
    EXPECT_EQ(evenOdd.pixel(10, 11), clWhite); // the pentagon in the middle is crossed twice
    EXPECT_EQ(evenOdd.pixel(10, 3), clRed);    // a point of the star
    EXPECT_EQ(evenOdd.pixel(2, 7), clRed);

    Bitmap winding = whiteBitmap(21, 21);
    Canvas& w = blackPenRedBrush(winding);
    w.pen.style = PenStyle::Clear;
    // Passing true selects winding fill, which also fills the pentagon; (0, 20) lies outside the
    // star under either rule.
    w.polygon(star, true);
    EXPECT_EQ(winding.pixel(10, 11), clRed);
    EXPECT_EQ(winding.pixel(10, 3), clRed);
    EXPECT_EQ(winding.pixel(0, 20), clWhite);
}

TEST(Canvas, PolygonOutlinePassesThroughEveryVertex)
{
    Bitmap b = whiteBitmap(8, 6);
    // The one-pixel outline passes through every vertex, including those at x 6 and y 4, whereas
    // rectangle with these coordinates would stop at column 5 and row 3.
    blackPenRedBrush(b).polygon({{1, 1}, {6, 1}, {6, 4}, {1, 4}});
    EXPECT_EQ(art(b), rows({
                          "........",
                          ".######.",
                          ".#rrrr#.",
                          ".#rrrr#.",
                          ".######.",
                          "........",
                      }));
}

TEST(Canvas, RoundRectCutsItsCorners)
{
    Bitmap b = whiteBitmap(12, 10);
    // The 6 x 6 corner ellipses cut the box corners, so (0, 0) and (11, 9) fall outside while the
    // midpoints of the edges stay on the outline.
    blackPenRedBrush(b).roundRect(0, 0, 12, 10, 6, 6);
    EXPECT_EQ(b.pixel(0, 0), clWhite);
    EXPECT_EQ(b.pixel(11, 9), clWhite);
    EXPECT_EQ(b.pixel(6, 0), clBlack);
    EXPECT_EQ(b.pixel(0, 5), clBlack);
    EXPECT_EQ(b.pixel(6, 5), clRed);
    Bitmap square = whiteBitmap(12, 10);
    // Zero corner sizes must give exactly the plain rectangle.
    blackPenRedBrush(square).roundRect(0, 0, 12, 10, 0, 0);
    Bitmap plain = whiteBitmap(12, 10);
    blackPenRedBrush(plain).rectangle(0, 0, 12, 10);
    EXPECT_EQ(art(square), art(plain));
}

TEST(Canvas, FloodFillSurfaceAndBorder)
{
    // Every part starts from the same picture: a black outline around columns 1 to 5 and rows 1 to
    // 4, drawn with a clear brush so the inside stays white.
    auto boxed = [] {
        Bitmap b = whiteBitmap(8, 6);
        Canvas& c = b.canvas();
        c.brush.style = BrushStyle::Clear;
        c.rectangle(1, 1, 6, 5);
        return b;
    };
    const std::string expected = rows({
        "........",
        ".#####..",
        ".#rrr#..",
        ".#rrr#..",
        ".#####..",
        "........",
    });
    Bitmap s = boxed();
    Canvas& cs = s.canvas();
    cs.brush = Brush{clRed, BrushStyle::Solid};
    // A Surface fill spreads from the start over connected pixels of the given colour, white here,
    // and stops at the outline.
    cs.floodFill(3, 2, clWhite, FillStyle::Surface);
    EXPECT_EQ(art(s), expected);

    Bitmap b = boxed();
    Canvas& cb = b.canvas();
    cb.brush = Brush{clRed, BrushStyle::Solid};
    // A Border fill spreads until it meets the given colour, black here; both styles give the same
    // picture.
    cb.floodFill(3, 2, clBlack, FillStyle::Border);
    EXPECT_EQ(art(b), expected);

    // Start pixel not of the surface colour: nothing.
    Bitmap n = boxed();
    Canvas& cn = n.canvas();
    cn.brush = Brush{clRed, BrushStyle::Solid};
    // (1, 1) is on the black outline, not white, so a Surface fill started there changes nothing.
    cn.floodFill(1, 1, clWhite, FillStyle::Surface);
    EXPECT_EQ(art(n), art(boxed()));
}

TEST(Canvas, FloodFillWithTheColourItFillsOverTerminates)
{
    Bitmap b = whiteBitmap(64, 48);
    Canvas& c = b.canvas();
    c.brush = Brush{clWhite, BrushStyle::Solid};
    // The brush colour equals the surface colour, so filled pixels still match; the test only
    // completes if the fill ends even though filling does not change what it matches.
    c.floodFill(10, 10, clWhite, FillStyle::Surface);
    EXPECT_EQ(coloursOf(b), std::set<TColor>{clWhite});

    // Border fill whose brush is the border colour: fills everything reachable, then stops.
    c.brush = Brush{clBlack, BrushStyle::Solid};
    c.floodFill(10, 10, clBlack, FillStyle::Border);
    EXPECT_EQ(coloursOf(b), std::set<TColor>{clBlack});
}

TEST(Canvas, FloodFillStaysInsideTheClip)
{
    Bitmap b = whiteBitmap(8, 4);
    Canvas& c = b.canvas();
    c.brush = Brush{clRed, BrushStyle::Solid};
    // The clip {2, 1, 5, 3} excludes its right and bottom, so the fill covers columns 2 to 4 and
    // rows 1 to 2, though the white area spans the whole bitmap.
    c.setClipRect({2, 1, 5, 3});
    c.floodFill(3, 2, clWhite, FillStyle::Surface);
    // The clip is canvas state, so it is cleared before the result is read.
    c.clearClip();
    EXPECT_EQ(art(b), rows({"........", "..rrr...", "..rrr...", "........"}));
}

TEST(Canvas, TextSitsInItsCellWithOnlyTwoColours)
{
    ensureGuiApplication();
    Bitmap b = whiteBitmap(120, 60);
    Canvas& c = b.canvas();
    c.font.name = "Arial";
    c.font.pixelHeight = 20;
    c.font.style.bold = true;
    c.font.color = clBlack;
    c.brush.style = BrushStyle::Clear;
    const std::string text = "Zoetra";
    // Width and height are measured in the same font before drawing, and the bounds below are
    // checked against this cell.
    const int w = c.textWidth(text);
    const int h = c.textHeight(text);
    ASSERT_GT(w, 20);
    ASSERT_GE(h, 20);
    c.textOut(10, 15, text);
    // Only white and black may appear, so the text must be drawn without grey edge pixels.
    EXPECT_EQ(coloursOf(b), (std::set<TColor>{clWhite, clBlack}));
    const auto px = painted(b);
    ASSERT_FALSE(px.empty());
    int minX = 999, minY = 999, maxX = -1, maxY = -1;
    for (const auto& [x, y] : px) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    EXPECT_GE(minX, 10);
    EXPECT_LE(minX, 12);
    EXPECT_GE(minY, 15);
    EXPECT_LE(minY, 15 + h / 3); // capitals start near the top of the cell
    EXPECT_LT(maxX, 10 + w + 1);
    EXPECT_LT(maxY, 15 + h);
    // textOut moves the pen position right by the text width and keeps y.
    EXPECT_EQ(c.penPos, (Point{10 + w, 15}));
}

TEST(Canvas, SolidBrushFillsTheTextCell)
{
    ensureGuiApplication();
    Bitmap b = whiteBitmap(100, 40);
    Canvas& c = b.canvas();
    c.font.name = "Times New Roman";
    c.font.pixelHeight = 16;
    c.font.color = clBlue;
    c.brush = Brush{clRed, BrushStyle::Solid};
    c.textOut(5, 5, "Hi");
    const int w = c.textWidth("Hi");
    const int h = c.textHeight("Hi");
    // Three colours: the brush fills the cell red, the text is blue, and white remains outside.
    EXPECT_EQ(coloursOf(b), (std::set<TColor>{clWhite, clRed, clBlue}));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            // Every pixel of the w x h cell at (5, 5) must be painted, and none outside it.
            const bool inCell = x >= 5 && x < 5 + w && y >= 5 && y < 5 + h;
            if (inCell)
                EXPECT_NE(b.pixel(x, y), clWhite) << x << "," << y;
            else
                EXPECT_EQ(b.pixel(x, y), clWhite) << x << "," << y;
        }
    EXPECT_EQ(b.pixel(5, 5), clRed);
}

TEST(Canvas, EscapementTurnsTextCounterClockwiseAboutItsStart)
{
    ensureGuiApplication();
    Bitmap b = whiteBitmap(60, 120);
    Canvas& c = b.canvas();
    c.font.name = "Arial";
    c.font.pixelHeight = 20;
    // An escapement of 900 turns the text a quarter turn, so it runs upward from its start at (10,
    // 100).
    c.font.escapement = 900;
    c.brush.style = BrushStyle::Clear;
    c.textOut(10, 100, "Zoetra");
    const int w = c.textWidth("Zoetra");
    const auto px = painted(b);
    ASSERT_FALSE(px.empty());
    for (const auto& [x, y] : px) {
        EXPECT_GE(x, 10); // the cell's top edge now runs up the left side
        EXPECT_LE(x, 10 + c.textHeight("Zoetra"));
        EXPECT_LE(y, 101);
        // The text now runs up from y 100 over its width, with one pixel of slack at each end.
        EXPECT_GE(y, 100 - w - 1);
    }
    EXPECT_EQ(coloursOf(b), (std::set<TColor>{clWhite, clBlack}));
}

TEST(Canvas, FontFacesResolveToMetricCompatibleFaces)
{
    ensureGuiApplication();
    struct Case {
        const char* name;
        const char* family;
    };
    // Each requested face, including a lower-case name and one the system may not have, must
    // resolve to the listed family of matching metrics.
    const Case cases[] = {{"Arial", "Liberation Sans"},
                          {"arial", "Liberation Sans"},
                          {"MS Sans Serif", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"},
                          {"Courier New", "Liberation Mono"}};
    for (const Case& t : cases) {
        Font f;
        f.name = t.name;
        f.size = 12;
        const QFont q = f.toQFont();
        EXPECT_EQ(QFontInfo(q).family().toStdString(), t.family) << t.name;
        EXPECT_EQ(q.pixelSize(), 16) << t.name; // 12 points at 96 dpi
        // The converted font must have kerning off and the no-antialias strategy set, which the
        // two-colour text checks depend on.
        EXPECT_FALSE(q.kerning());
        EXPECT_TRUE(q.styleStrategy() & QFont::NoAntialias);
    }
    Font cell;
    cell.name = "Arial";
    // cellHeight asks for a total line height; heights from 27 to 30 pass, so the result may fall
    // short but never exceed 30.
    cell.cellHeight = 30;
    EXPECT_LE(QFontMetrics(cell.toQFont()).height(), 30);
    EXPECT_GE(QFontMetrics(cell.toQFont()).height(), 27);
}

TEST(Canvas, TextInRectIsCutWithAnEllipsisAndClipped)
{
    ensureGuiApplication();
    Bitmap b = whiteBitmap(80, 30);
    Canvas& c = b.canvas();
    c.font.name = "Arial";
    c.font.pixelHeight = 14;
    c.brush.style = BrushStyle::Clear;
    const Rect r{5, 5, 45, 25};
    // The caption is much wider than the 40 x 20 rectangle; every painted pixel must still fall
    // inside it.
    c.drawTextInRect(r, "A rather long caption that does not fit", TextAlign::Left, true);
    const auto px = painted(b);
    ASSERT_FALSE(px.empty());
    for (const auto& [x, y] : px)
        EXPECT_TRUE(r.contains({x, y})) << x << "," << y;
}

TEST(Canvas, CopyRectStretchesByNearestNeighbourAndMirrorsReversedDestinations)
{
    Bitmap src(2, 2, pf24bit);
    src.setPixel(0, 0, clRed);
    src.setPixel(1, 0, clBlue);
    src.setPixel(0, 1, clLime);
    src.setPixel(1, 1, clBlack);

    Bitmap up = whiteBitmap(5, 4);
    // Doubling 2 x 2 to 4 x 4 repeats each source pixel as a 2 x 2 block; column 4 is outside the
    // destination and stays white.
    up.canvas().copyRect({0, 0, 4, 4}, src, {0, 0, 2, 2});
    EXPECT_EQ(art(up), rows({"rrbb.", "rrbb.", "gg##.", "gg##."}));

    Bitmap mirrored = whiteBitmap(4, 2);
    // A destination with left 4 and right 0 is reversed, so the columns come out mirrored, blue
    // before red.
    mirrored.canvas().copyRect({4, 0, 0, 2}, src, {0, 0, 2, 2});
    EXPECT_EQ(art(mirrored), rows({"bbrr", "##gg"}));

    Bitmap row(6, 1, pf24bit);
    for (int x = 0; x < 6; ++x)
        row.setPixel(x, 0, x % 2 ? clBlack : clRed);
    Bitmap down = whiteBitmap(3, 1);
    // Halving 6 columns to 3 samples at each destination pixel's centre: 0.5, 1.5 and 2.5 scaled
    // by 2 give source columns 1, 3 and 5, all black.
    down.canvas().copyRect({0, 0, 3, 1}, row, {0, 0, 6, 1});
    EXPECT_EQ(art(down), rows({"###"})); // source columns 1, 3, 5

    Bitmap empty = whiteBitmap(4, 4);
    // A destination of zero width and a source of zero size each copy nothing.
    empty.canvas().copyRect({2, 2, 2, 4}, src, {0, 0, 2, 2});
    empty.canvas().copyRect({0, 0, 4, 4}, src, {1, 1, 1, 1});
    EXPECT_EQ(coloursOf(empty), std::set<TColor>{clWhite});
}

TEST(Canvas, CopyRectWithinOneBitmapReadsTheOriginalPixels)
{
    Bitmap b(6, 1, pf24bit);
    const TColor colours[] = {clRed, clBlue, clLime, clBlack, clWhite, clWhite};
    for (int x = 0; x < 6; ++x)
        b.setPixel(x, 0, colours[x]);
    // Source columns 0 to 3 and destination columns 1 to 4 overlap; 'rrbg#.' is each colour moved
    // one to the right, which holds only when the copy reads the pixels as they were, since
    // copying left to right in place would give red throughout.
    b.canvas().copyRect({1, 0, 5, 1}, b, {0, 0, 4, 1});
    EXPECT_EQ(art(b), rows({"rrbg#."}));
}

TEST(Canvas, TransparentDrawingLeavesOutExactlyTheKeyColour)
{
    // key and nearKey differ by one in blue, so only a match on the exact colour can keep nearKey.
    const TColor key = rgbColor(10, 200, 30);
    const TColor nearKey = rgbColor(10, 200, 31);
    Bitmap src(3, 2, pf24bit);
    src.fill(key);
    src.setPixel(1, 0, nearKey);
    src.setPixel(2, 1, clRed);

    Bitmap b = whiteBitmap(4, 3);
    // Drawn at (1, 1): source (1, 0) lands on (2, 1) and source (2, 1) on (3, 2); every other
    // source pixel is the key and leaves white.
    b.canvas().drawTransparent(1, 1, src, key);
    EXPECT_EQ(b.pixel(2, 1), nearKey);
    EXPECT_EQ(b.pixel(3, 2), clRed);
    EXPECT_EQ(b.pixel(1, 1), clWhite);
    EXPECT_EQ(b.pixel(3, 1), clWhite);
    EXPECT_EQ(b.pixel(1, 2), clWhite);

    // draw() takes the bottom-left pixel's colour when the bitmap is marked transparent.
    src.setTransparent(true);
    Bitmap d = whiteBitmap(4, 3);
    // src's bottom-left pixel (0, 1) is the key, so with the transparent flag set draw() leaves
    // key pixels out.
    d.canvas().draw(0, 0, src);
    EXPECT_EQ(d.pixel(0, 0), clWhite);
    EXPECT_EQ(d.pixel(1, 0), nearKey);
    EXPECT_EQ(d.pixel(2, 1), clRed);
    src.setTransparent(false);
    Bitmap o = whiteBitmap(4, 3);
    o.canvas().draw(0, 0, src);
    // Without the flag the key colour is copied like any other.
    EXPECT_EQ(o.pixel(0, 0), key);

    // Stretched: every copy of a key pixel is left out.
    Bitmap s = whiteBitmap(6, 4);
    // Scaling 3 x 2 to 6 x 4 doubles each pixel, so the red source pixel (2, 1) becomes the block
    // at columns 4 to 5, rows 2 to 3.
    s.canvas().stretchDrawTransparent({0, 0, 6, 4}, src, key);
    EXPECT_EQ(coloursOf(s), (std::set<TColor>{clWhite, nearKey, clRed}));
    EXPECT_EQ(s.pixel(5, 3), clRed);
    EXPECT_EQ(s.pixel(4, 2), clRed);
}

TEST(Canvas, MaskedDrawingKeepsTheDestinationWhereTheMaskIsSet)
{
    Bitmap src(2, 2, pf24bit);
    src.fill(clBlue);
    Bitmap mask(2, 2, pf1bit); // black and white
    mask.fill(clBlack);
    mask.setPixelIndex(1, 0, 1);
    mask.setPixelIndex(0, 1, 1);
    Bitmap b = whiteBitmap(4, 4);
    b.fill(clRed);
    // Where the mask pixel is index 1 the red destination stays, and elsewhere the blue source is
    // drawn, each mask pixel stretched to a 2 x 2 block.
    b.canvas().stretchDrawMasked({0, 0, 4, 4}, src, mask);
    EXPECT_EQ(art(b), rows({"bbrr", "bbrr", "rrbb", "rrbb"}));
}

TEST(Canvas, StretchDrawCallsTheGraphicsOwnDrawing)
{
    Bitmap src(1, 1, pf24bit);
    src.setPixel(0, 0, clBlue);
    Bitmap b = whiteBitmap(4, 4);
    // The 1 x 1 source stretched into {1, 1, 3, 3} fills columns and rows 1 to 2.
    b.canvas().stretchDraw({1, 1, 3, 3}, src);
    EXPECT_EQ(art(b), rows({"....", ".bb.", ".bb.", "...."}));
    const Graphic& g = src;
    // Drawing through a Graphic reference still puts the bitmap's pixel at (3, 0).
    b.canvas().draw(3, 0, g);
    EXPECT_EQ(art(b), rows({"...b", ".bb.", ".bb.", "...."}));
}

TEST(Canvas, DrawingOnAnIndexedBitmapKeepsPaletteIndexes)
{
    Palette pal;
    // All 256 entries start white, so only the chosen indexes hold other colours; indexes 5 and 9
    // hold the same red.
    for (int i = 0; i < 256; ++i)
        pal.append(PaletteEntry::fromColor(clWhite));
    pal[3] = PaletteEntry::fromColor(clBlue);
    pal[5] = PaletteEntry::fromColor(clRed);
    pal[9] = PaletteEntry::fromColor(clRed); // a second red
    pal[12] = PaletteEntry::fromColor(rgbColor(0, 0, 100));
    Bitmap b(8, 4, pf8bit);
    b.setPalette(pal);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            b.setPixelIndex(x, y, 9);
    Canvas& c = b.canvas();
    c.pen.color = clBlue;
    c.moveTo(0, 1);
    c.lineTo(8, 1);
    // (0, 0, 90) is 10 away in blue from entry 12 at (0, 0, 100) and 165 from blue at index 3, so
    // the line must use index 12.
    c.pen.color = rgbColor(0, 0, 90); // not in the palette: the nearest entry
    c.moveTo(0, 2);
    c.lineTo(4, 2);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(b.pixelIndex(x, 0), 9);
        EXPECT_EQ(b.pixelIndex(x, 1), 3);
        EXPECT_EQ(b.pixelIndex(x, 2), x < 4 ? 12 : 9);
        EXPECT_EQ(b.pixelIndex(x, 3), 9);
    }

    // Copies between bitmaps of one palette keep the indexes too.
    Bitmap d(8, 4, pf8bit);
    d.setPalette(pal);
    d.canvas().draw(0, 0, b);
    // Both bitmaps share one palette, so the indexes copy unchanged, including 9, which shares its
    // colour with 5.
    EXPECT_TRUE(d.samePixels(b));
}

TEST(Canvas, DrawingOnFourAndOneBitBitmaps)
{
    Bitmap four(9, 3, pf4bit);
    four.fill(clWhite);
    Canvas& c = four.canvas();
    c.pen.color = clRed;
    c.moveTo(1, 1);
    // The line from 1 to 8 paints x 1 to 7 on row 1, and art() must read exact red from the 4-bit
    // bitmap.
    c.lineTo(8, 1);
    EXPECT_EQ(art(four), rows({".........", ".rrrrrrr.", "........."}));

    Bitmap one(10, 2, pf1bit);
    one.fill(clWhite);
    Canvas& m = one.canvas();
    m.brush = Brush{clBlack, BrushStyle::Solid};
    // fillRect {3, 0, 9, 1} covers columns 3 to 8 of row 0 only.
    m.fillRect({3, 0, 9, 1});
    EXPECT_EQ(art(one), rows({"...######.", ".........."}));
}

TEST(Canvas, ZeroSizeBitmapIgnoresEveryCall)
{
    ensureGuiApplication();
    Bitmap src(3, 3, pf24bit);
    // Three empty shapes: a default bitmap, zero width and zero height.
    for (const Bitmap& shape : {Bitmap(), Bitmap(0, 5), Bitmap(5, 0)}) {
        Bitmap b = shape;
        Canvas& c = b.canvas();
        c.moveTo(-3, -3);
        c.lineTo(4, 4);
        c.polyline({{0, 0}, {2, 2}, {4, 0}});
        c.rectangle(0, 0, 3, 3);
        c.fillRect({0, 0, 3, 3});
        c.frameRect({0, 0, 3, 3});
        c.drawFocusRect({0, 0, 3, 3});
        c.roundRect(0, 0, 3, 3, 1, 1);
        c.ellipse(0, 0, 3, 3);
        c.arc(0, 0, 3, 3, 0, 0, 3, 3);
        c.pie(0, 0, 3, 3, 0, 0, 3, 3);
        c.chord(0, 0, 3, 3, 0, 0, 3, 3);
        c.polygon({{0, 0}, {2, 0}, {1, 2}});
        c.floodFill(0, 0, clWhite, FillStyle::Surface);
        c.setPixel(0, 0, clRed);
        c.textOut(0, 0, "x");
        c.textRect({0, 0, 3, 3}, 0, 0, "x");
        c.copyRect({0, 0, 3, 3}, src, {0, 0, 3, 3});
        c.draw(0, 0, src);
        c.drawTransparent(0, 0, src, clWhite);
        c.stretchDrawTransparent({0, 0, 6, 6}, src, clWhite);
        // Reading a pixel from an empty canvas gives clNone; every call above, text and copies
        // included, must neither crash nor give the bitmap a size.
        EXPECT_EQ(c.pixel(0, 0), clNone);
        EXPECT_EQ(b.width() * b.height(), 0);
    }
}

TEST(Canvas, FarAwayCoordinatesAreClippedNotFatal)
{
    ensureGuiApplication();
    Bitmap b = whiteBitmap(8, 4);
    Canvas& c = b.canvas();
    // End points a billion pixels off each side must still draw the visible part of row 2 across
    // the full width.
    c.moveTo(-1000000000, 2);
    c.lineTo(1000000000, 2);
    EXPECT_EQ(art(b), rows({"........", "........", "########", "........"}));

    Bitmap e = whiteBitmap(8, 4);
    Canvas& d = blackPenRedBrush(e);
    // Shapes spanning the whole int range must still draw: the red fill covers every pixel, while
    // the black outlines fall outside the bitmap.
    d.ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    d.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(coloursOf(e), std::set<TColor>{clRed});
    d.pen.width = 7;
    d.moveTo(INT_MAX, INT_MIN);
    d.lineTo(INT_MIN, INT_MAX);
    d.polygon({{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}});
    d.pie(INT_MIN, 0, INT_MAX, 4, INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    d.chord(-5, -5, 100, 100, 0, 0, 1, 1);
    d.roundRect(-10, -10, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    d.pen.width = INT_MAX;
    d.moveTo(4, 2);
    d.lineTo(5, 2);
    d.copyRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, b, {0, 0, 8, 4});
    d.draw(INT_MAX, INT_MAX, b);
    d.draw(INT_MIN, INT_MIN, b);
    // Reading outside the bitmap gives clNone.
    EXPECT_EQ(c.pixel(-1, 0), clNone);
    d.setPixel(100, 100, clBlue); // ignored
    d.floodFill(-1, -1, clRed, FillStyle::Surface);
    d.pen.width = 9;
    d.pen.style = PenStyle::InsideFrame;
    d.rectangle(INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX);
    d.ellipse(INT_MIN, INT_MIN, INT_MIN + 2, INT_MIN + 2);
    d.textOut(INT_MAX, INT_MIN, "far");
    d.textOut(INT_MIN, INT_MAX, "far");
    d.drawTextInRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, "far", TextAlign::Right, true);
    d.textRect({INT_MAX, INT_MAX, INT_MIN, INT_MIN}, INT_MIN, INT_MIN, "far");
    // The text rect covers the whole bitmap, so its solid brush fills it.
    EXPECT_EQ(coloursOf(e), std::set<TColor>{clRed});
}

TEST(Canvas, ClipLimitsDrawingAndCanBeARegion)
{
    Bitmap b = whiteBitmap(8, 4);
    Canvas& c = b.canvas();
    c.brush = Brush{clRed, BrushStyle::Solid};
    // The rectangle clip excludes its right and bottom, so the fill lands on columns 2 to 4, rows
    // 1 to 2.
    c.setClipRect({2, 1, 5, 3});
    c.fillRect({0, 0, 8, 4});
    c.clearClip();
    EXPECT_EQ(art(b), rows({"........", "..rrr...", "..rrr...", "........"}));

    Bitmap r = whiteBitmap(8, 4);
    Canvas& d = r.canvas();
    d.pen.style = PenStyle::Clear;
    d.brush = Brush{clBlue, BrushStyle::Solid};
    // A region of two 2 x 2 squares in opposite corners; both the rectangle and setPixel keep to
    // it.
    d.setClipRegion(QRegion(0, 0, 2, 2).united(QRegion(6, 2, 2, 2)));
    d.rectangle(0, 0, 8, 4);
    d.setPixel(4, 2, clRed); // outside the clip
    d.clearClip();
    EXPECT_EQ(art(r), rows({"bb......", "bb......", "......bb", "......bb"}));
}

TEST(Canvas, FigureRegionsHoldExactlyTheFilledPixels)
{
    const std::vector<Point> star{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    struct Case {
        const char* name;
        std::function<void(Canvas&)> fill;
        std::function<QRegion(Canvas&)> region;
    };
    // For each figure the region, used as a clip for a full fill, must give the same pixels as the
    // figure filled with a clear pen.
    const Case cases[] = {
        {"even-odd star", [&](Canvas& c) { c.polygon(star); }, [&](Canvas& c) { return c.polygonRegion(star, false); }},
        {"winding star", [&](Canvas& c) { c.polygon(star, true); },
         [&](Canvas& c) { return c.polygonRegion(star, true); }},
        {"ellipse", [](Canvas& c) { c.ellipse(-3, 2, 17, 19); },
         [](Canvas& c) { return c.ellipseRegion({-3, 2, 17, 19}); }},
        {"round rect", [](Canvas& c) { c.roundRect(1, 1, 20, 15, 9, 7); },
         [](Canvas& c) { return c.roundRectRegion({1, 1, 20, 15}, 9, 7); }},
    };
    for (const Case& t : cases) {
        Bitmap filled = whiteBitmap(21, 21);
        Canvas& c = filled.canvas();
        c.pen.style = PenStyle::Clear;
        c.brush = Brush{clRed, BrushStyle::Solid};
        t.fill(c);

        Bitmap clipped = whiteBitmap(21, 21);
        Canvas& d = clipped.canvas();
        d.brush = Brush{clRed, BrushStyle::Solid};
        d.setClipRegion(t.region(d));
        d.fillRect({0, 0, 21, 21});
        EXPECT_EQ(art(clipped), art(filled)) << t.name;
    }
    Bitmap b = whiteBitmap(4, 4);
    // Points at the int limits must still give a non-empty region, and an empty bitmap's canvas
    // gives an empty region.
    EXPECT_TRUE(b.canvas().polygonRegion({{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}}, false).rectCount() > 0);
    EXPECT_TRUE(Bitmap().canvas().ellipseRegion({0, 0, 5, 5}).isEmpty());
}

TEST(Canvas, FocusRectInvertsEveryOtherBorderPixelAndTakesItselfBack)
{
    Bitmap b = whiteBitmap(6, 5);
    Canvas& c = b.canvas();
    c.drawFocusRect({0, 0, 6, 5});
    // One call inverts border pixels alternately, starting at (0, 0), giving the pattern shown on
    // a 6 x 5 box.
    EXPECT_EQ(art(b), rows({"#.#.#.", ".....#", "#.....", ".....#", "#.#.#."}));
    // A second identical call inverts the same pixels back, leaving only white.
    c.drawFocusRect({0, 0, 6, 5});
    EXPECT_EQ(coloursOf(b), std::set<TColor>{clWhite});
}

TEST(Canvas, HatchedBrushLeavesThePixelsBetweenItsLines)
{
    Bitmap b = whiteBitmap(10, 10);
    Canvas& c = b.canvas();
    c.brush = Brush{clBlue, BrushStyle::Horizontal};
    c.fillRect({0, 0, 10, 10});
    // Horizontal hatch lines fall on rows where y mod 8 is 0, rows 0 and 8 here; the rows between
    // keep the white background.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(b.pixel(x, y), y % 8 == 0 ? clBlue : clWhite) << x << "," << y;
}

TEST(Canvas, StateLastsFromCallToCall)
{
    ensureGuiApplication();
    Bitmap b = whiteBitmap(10, 10);
    b.canvas().pen.color = clRed;
    b.canvas().font.name = "Courier New";
    b.setSize(20, 20); // resizing keeps the canvas and its state
    Canvas& c = b.canvas();
    EXPECT_EQ(c.pen.color, clRed);
    EXPECT_EQ(c.font.name, "Courier New");
    // The red pen set before the resize draws on row 19, which exists only after the resize.
    c.moveTo(0, 19);
    c.lineTo(20, 19);
    EXPECT_EQ(b.pixel(19, 19), clRed);
}

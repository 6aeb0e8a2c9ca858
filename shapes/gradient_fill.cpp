/*
 * Paints a stepped colour ramp over a control's whole area, in one of the TvelFillDirection
 * patterns. paintGradientFill takes the direction's row from kFills, works out the start and end
 * colours, and runs k from 0 up to the row's step count. Each step sets the brush to
 * gradientStepColor's colour for k. It then either draws its figures through the row's Step
 * function or, for a row with a StepShape, fills the part of step k's region that step k+1's
 * region leaves uncovered. FillContext brings the canvas, the transform and the clamped size to
 * every step function, and every figure is mapped through the transform before it reaches the
 * canvas.
 */
#include "shapes/gradient_fill.h"

#include "platform/canvas.h"
#include "platform/mul_div.h"
#include "shapes/shape_arithmetic.h"

#include <QRegion>

#include <array>
#include <vector>

namespace {

using D = TvelFillDirection;

// What one fill paints with: the canvas, the transform and the control's size.
struct FillContext {
    // Wd and Hd come from paintGradientFill already clamped to zero or more, and every step
    // function takes its geometry from them.
    Canvas& canvas;
    const PaintTransform& t;
    int Wd;
    int Hd;

    void rect(int a, int b, int c, int d) const { canvas.fillRect(t.map(Rect{a, b, c, d})); }
    // The pixels a filled rectangle, ellipse or round rectangle with a clear pen covers.
    QRegion rectShape(int a, int b, int c, int d) const { return canvas.rectRegion(t.map(Rect{a, b, c, d})); }
    QRegion ellipseShape(int a, int b, int c, int d) const { return canvas.ellipseRegion(t.map(Rect{a, b, c, d})); }
    QRegion roundRectShape(int a, int b, int c, int d, int cw, int ch) const
    {
        // The corner sizes are scaled separately on each axis, so a transform that stretches one
        // axis stretches the corner with it.
        return canvas.roundRectRegion(t.map(Rect{a, b, c, d}), t.scaleX(cw), t.scaleY(ch));
    }
    // Points given as reals, each coordinate truncated.
    void polygon(std::initializer_list<std::array<double, 2>> points) const
    {
        // Truncation comes before mapping, so fractional band offsets snap to whole control
        // pixels, not to device pixels.
        std::vector<Point> mapped;
        mapped.reserve(points.size());
        for (const auto& p : points)
            mapped.push_back(t.map(truncate(p[0]), truncate(p[1])));
        canvas.polygon(mapped);
    }
};

using Step = void (*)(const FillContext&, int k);
// The one figure step k of a nested fill paints, as a region.
using StepShape = QRegion (*)(const FillContext&, int k);

// A fill paints its steps in order, each over the ones before (step). The nested fills (boxes,
// ellipses and round rectangles shrinking towards the middle) give their steps as shapes
// instead: painting each step's shape without the next one's, a pixel gets the colour of the
// last step that covers it, as painting every shape whole would give, but is painted once
// rather than up to 256 times.
struct FillRow {
    // Rows are looked up by direction as an index, and rowsInOrder checks at compile time that row
    // i holds direction i.
    D direction;
    int (*steps)(int Wd, int Hd); // number of steps
    // The divisor is the k at which the ramp reaches the end colour. With 256 steps and divisor
    // 255, the last step, k = 255, lands exactly on it.
    int (*divisor)(int Wd, int Hd);
    // penClear rows draw with a clear pen, so their figures get no stroked edge. Only the four
    // band fills (Up, Down, Left, Right) keep the solid pen.
    bool penClear;
    // Every row of kFills sets exactly one of step and shape, and paintGradientFill takes the
    // shape path whenever shape is set.
    Step step = nullptr;
    StepShape shape = nullptr;
};

int steps256(int, int) { return 256; }
// The diagonal fills pair steps255 with divisor255, so their last step, k = 254, stops one short
// of the end colour.
int steps255(int, int) { return 255; }
int divisor255(int, int) { return 255; }
// For Wd = 10 there are 6 steps (k = 0..5) with divisor 5, so k = 5, the column pair at the
// centre, gets the end colour.
int stepsAcross(int Wd, int) { return Wd / 2 + 1; }
int divisorAcross(int Wd, int) { return Wd / 2; }
int stepsDown(int, int Hd) { return Hd / 2 + 1; }
int divisorDown(int, int Hd) { return Hd / 2; }

// Step k covers the rows from mulDiv(k, Hd, 256) to mulDiv(k + 1, Hd, 256), so the 256 bands tile
// the height and the last ends exactly at Hd. vgdUp and vgdDown both use this function and differ
// only in colour order.
void bandsDown(const FillContext& f, int k) { f.rect(0, mulDiv(k, f.Hd, 256), f.Wd, mulDiv(k + 1, f.Hd, 256)); }
void bandsRight(const FillContext& f, int k) { f.rect(mulDiv(k, f.Wd, 256), 0, mulDiv(k + 1, f.Wd, 256), f.Hd); }

// The nested boxes of vgdRectOut, vgdRectIn, vgdCircOut and vgdCircIn.
Rect shrinkingBox(const FillContext& f, int k)
{
    // sx and sy spread half the size over 255 steps. For Wd = 510, sx = 1, so step 0 spans x from
    // 1 to 511 and step 254 spans 255 to 257, closing on the centre.
    const double sx = f.Wd / 2.0 / 255.0, sy = f.Hd / 2.0 / 255.0;
    return {truncate((k + 1) * sx), truncate((k + 1) * sy), truncate(f.Wd + 2 - (k + 1) * sx),
            truncate(f.Hd + 2 - (k + 1) * sy)};
}

// vgdRectOut and vgdRectIn share this function, so only their colour order tells them apart.
QRegion nestedRects(const FillContext& f, int k)
{
    const Rect r = shrinkingBox(f, k);
    return f.rectShape(r.left, r.top, r.right, r.bottom);
}

QRegion nestedEllipses(const FillContext& f, int k)
{
    const Rect r = shrinkingBox(f, k);
    return f.ellipseShape(r.left, r.top, r.right, r.bottom);
}

void columnsToCentre(const FillContext& f, int k)
{
    // With Wd = 10 and k = 4 the columns are 4 and 5. k = 5 paints the same pair the other way
    // round.
    f.rect(k, 0, k + 1, f.Hd);
    f.rect(f.Wd - k - 1, 0, f.Wd - k, f.Hd);
}

void rowsToCentre(const FillContext& f, int k)
{
    f.rect(0, k, f.Wd, k + 1);
    f.rect(0, f.Hd - k - 1, f.Wd, f.Hd - k);
}

using Corner = std::array<double, 2> (*)(double t, double Wd, double Hd);

// A diagonal band between the lines through P(a), Q(a) and P(b), Q(b).
void diagonalBand(const FillContext& f, int k, Corner P, Corner Q)
{
    const double Wd = f.Wd, Hd = f.Hd;
    // The border is walked as a length t from 0 to Wd + Hd, and s cuts it into 255 equal parts. P
    // and Q walk it from the same corner in opposite directions, so P(a), P(b), Q(b), Q(a) bound
    // the strip between two cutting lines.
    const double s = (Wd + Hd) / 255.0;
    const double a = k * s, b = (k + 1) * s;
    f.polygon({P(a, Wd, Hd), P(b, Wd, Hd), Q(b, Wd, Hd), Q(a, Wd, Hd)});
}

// The sweep starts at the top-left corner. P runs along the top and then down the right edge, and
// Q runs down the left and then along the bottom. With Wd = 100, Hd = 50 and t = 130, P is (99,
// 30) and Q is (80, 49).
std::array<double, 2> pNWSE(double t, double Wd, double) { return t < Wd ? std::array{t, 0.0} : std::array{Wd - 1, t - Wd}; }
std::array<double, 2> qNWSE(double t, double, double Hd) { return t < Hd ? std::array{0.0, t} : std::array{t - Hd, Hd - 1}; }
// The sweep starts at the top-right corner: P runs down the right edge and then left along the
// bottom, and Q runs left along the top and then down the left edge.
std::array<double, 2> pNESW(double t, double Wd, double Hd)
{
    return t < Hd ? std::array{Wd - 1, t} : std::array{Wd - 1 - (t - Hd), Hd - 1};
}
std::array<double, 2> qNESW(double t, double Wd, double)
{
    return Wd - 1 - t > 0 ? std::array{Wd - 1 - t, 0.0} : std::array{0.0, t - (Wd - 1)};
}
// The sweep starts at the bottom-right corner: P runs up the right edge and then left along the
// top, and Q runs left along the bottom and then up the left edge.
std::array<double, 2> pSENW(double t, double Wd, double Hd)
{
    return Hd - 1 - t > 0 ? std::array{Wd - 1, Hd - 1 - t} : std::array{Wd - 1 + Hd - 1 - t, 0.0};
}
std::array<double, 2> qSENW(double t, double Wd, double Hd)
{
    return Wd - 1 - t > 0 ? std::array{Wd - 1 - t, Hd - 1} : std::array{0.0, Hd - 1 + Wd - 1 - t};
}
// The sweep starts at the bottom-left corner: P runs up the left edge and then right along the
// top, and Q runs right along the bottom and then up the right edge.
std::array<double, 2> pSWNE(double t, double, double Hd)
{
    return Hd - 1 - t > 0 ? std::array{0.0, Hd - 1 - t} : std::array{t - (Hd - 1), 0.0};
}
std::array<double, 2> qSWNE(double t, double Wd, double Hd)
{
    return t < Wd ? std::array{t, Hd - 1} : std::array{Wd - 1, Hd - 1 - (t - Wd)};
}

// The band offsets a = k·w, b = a + w, c = k·h, e = c + h of the U, L and split fills.
struct Band {
    double a, b, c, e;
};
// Consecutive steps abut: step k's b and e are step k+1's a and c.
Band band(int k, double w, double h) { return {k * w, k * w + w, k * h, k * h + h}; }

void uRight(const FillContext& f, int k)
{
    // This is a U strip opening to the right edge. Its back lies at x = a..b and its arms at y =
    // c..e and B - e..B - c. w = Wd/255 carries the back across the whole width, and h = Hd/510
    // brings the arms to the middle.
    const double R = f.Wd - 1, B = f.Hd - 1;
    const Band s = band(k, f.Wd / 255.0, f.Hd / 2.0 / 255.0);
    f.polygon({{R, s.c}, {s.a, s.c}, {s.a, B - s.c}, {R, B - s.c}, {R, B - s.e}, {s.b, B - s.e}, {s.b, s.e}, {R, s.e}});
}

void uLeft(const FillContext& f, int k)
{
    // This mirrors uRight across the width, so the Us open to the left edge.
    const double R = f.Wd - 1, B = f.Hd - 1;
    const Band s = band(k, f.Wd / 255.0, f.Hd / 2.0 / 255.0);
    f.polygon({{0, s.c}, {R - s.a, s.c}, {R - s.a, B - s.c}, {0, B - s.c}, {0, B - s.e}, {R - s.b, B - s.e},
               {R - s.b, s.e}, {0, s.e}});
}

void uDown(const FillContext& f, int k)
{
    // This is a U opening to the bottom edge. Its base lies at y = c..e, and its arms at x = a..b
    // and R - b..R - a run down to B.
    const double R = f.Wd - 1, B = f.Hd - 1;
    const Band s = band(k, f.Wd / 2.0 / 255.0, f.Hd / 255.0);
    f.polygon({{s.a, B}, {s.a, s.c}, {R - s.a, s.c}, {R - s.a, B}, {R - s.b, B}, {R - s.b, s.e}, {s.b, s.e}, {s.b, B}});
}

void uUp(const FillContext& f, int k)
{
    // This mirrors uDown vertically, so the Us open to the top edge.
    const double R = f.Wd - 1, B = f.Hd - 1;
    const Band s = band(k, f.Wd / 2.0 / 255.0, f.Hd / 255.0);
    f.polygon({{s.a, 0}, {s.a, B - s.c}, {R - s.a, B - s.c}, {R - s.a, 0}, {R - s.b, 0}, {R - s.b, B - s.e},
               {s.b, B - s.e}, {s.b, 0}});
}

// The boxes of vgdRCMix and vgdRCModulo, as a round rectangle or an ellipse.
QRegion roundOrEllipse(const FillContext& f, int k, bool round)
{
    // Step 0 is the full area, and each side moves in by k·sx or k·sy, reaching the centre at k =
    // 255.
    const double sx = f.Wd / 2.0 / 255.0, sy = f.Hd / 2.0 / 255.0;
    const int l = truncate(k * sx), t = truncate(k * sy), r = truncate(f.Wd - k * sx), b = truncate(f.Hd - 1 - k * sy);
    if (!round)
        return f.ellipseShape(l, t, r, b);
    // Each corner is a quarter of the box's current width or height. For Wd = 510 and k = 10, cw =
    // 490 / 4 = 122. Step 0 has square corners.
    const int cw = k == 0 ? 0 : truncate(f.Wd - 2 * k * sx) / 4;
    const int ch = k == 0 ? 0 : truncate(f.Hd - 2 * k * sy) / 4;
    return f.roundRectShape(l, t, r, b, cw, ch);
}

// Round rectangles are drawn for k up to 62 and ellipses from 63 on.
QRegion rcMix(const FillContext& f, int k) { return roundOrEllipse(f, k, k <= 62); }

// The flag turns at every k divisible by 10, k = 0 included: 0-9 round, 10-19 ellipses, ...
QRegion rcModulo(const FillContext& f, int k) { return roundOrEllipse(f, k, (k / 10) % 2 == 0); }

void quatro(const FillContext& f, int k)
{
    // There is one rectangle per quadrant, each moving in by k·Wd/1020 and k·Hd/1020 per side, up
    // to a quarter of the size at k = 255. The quadrants meet across hw - 1..hw + 1 and hh - 1..hh
    // + 1.
    const double a = k * (f.Wd / 4.0 / 255.0), c = k * (f.Hd / 4.0 / 255.0);
    const int hw = f.Wd / 2, hh = f.Hd / 2;
    const double R = f.Wd - 1, B = f.Hd - 1;
    f.rect(truncate(a), truncate(c), truncate(hw + 1 - a), truncate(hh + 1 - c));
    f.rect(truncate(a + hw - 1), truncate(c), truncate(R - a), truncate(hh + 1 - c));
    f.rect(truncate(a), truncate(c + hh - 1), truncate(hw + 1 - a), truncate(B - c));
    f.rect(truncate(a + hw - 1), truncate(c + hh - 1), truncate(R - a), truncate(B - c));
}

void duo(const FillContext& f, int k)
{
    // The left and right halves move in by k·Wd/1020 across and k·Hd/510 down, so they shrink
    // toward the centre of each half.
    const double a = k * (f.Wd / 4.0 / 255.0), c = k * (f.Hd / 2.0 / 255.0);
    const int hw = f.Wd / 2;
    const double R = f.Wd - 1, B = f.Hd - 1;
    f.rect(truncate(a), truncate(c), truncate(hw + 1 - a), truncate(B - c));
    f.rect(truncate(a + hw - 1), truncate(c), truncate(R - a), truncate(B - c));
}

void lNE(const FillContext& f, int k)
{
    // This is an L strip with w = Wd/255 and h = Hd/255. Its upright runs to the top at x = a..b,
    // and its foot runs to the right edge at y = B - e..B - c, so the bend moves toward the
    // top-right corner.
    const double R = f.Wd - 1, B = f.Hd - 1;
    const Band s = band(k, f.Wd / 255.0, f.Hd / 255.0);
    f.polygon({{s.a, 0}, {s.a, B - s.c}, {R, B - s.c}, {R, B - s.e}, {s.b, B - s.e}, {s.b, 0}});
}

void lNW(const FillContext& f, int k)
{
    // This mirrors lNE: the upright lies at R - b..R - a, the foot runs to the left edge, and the
    // bend moves toward the top-left.
    const double R = f.Wd - 1, B = f.Hd - 1;
    const Band s = band(k, f.Wd / 255.0, f.Hd / 255.0);
    f.polygon({{R - s.a, 0}, {R - s.a, B - s.c}, {0, B - s.c}, {0, B - s.e}, {R - s.b, B - s.e}, {R - s.b, 0}});
}

void upDown(const FillContext& f, int k)
{
    // The left half's bands move down from the top, and the right half's bands move up from the
    // bottom, each one h = Hd/255 tall.
    const double h = f.Hd / 255.0, c = k * h, B = f.Hd - 1;
    f.rect(0, truncate(c), f.Wd / 2, truncate(c + h));
    f.rect(f.Wd / 2, truncate(B - c - h), f.Wd - 1, truncate(B - c));
}

void leftRight(const FillContext& f, int k)
{
    // The top half's bands move right from the left edge, and the bottom half's bands move left
    // from the right edge, each one w = Wd/255 wide.
    const double w = f.Wd / 255.0, a = k * w, R = f.Wd - 1;
    f.rect(truncate(a), 0, truncate(a + w), f.Hd / 2);
    f.rect(truncate(R - a - w), f.Hd / 2, truncate(R - a), f.Hd - 1);
}

// There is one row per direction, at the direction's index. rowsInOrder below rejects any row out
// of place at compile time.
constexpr std::array<FillRow, kFillDirectionCount> kFills{{
    {D::vgdUp, steps256, divisor255, false, bandsDown},
    {D::vgdDown, steps256, divisor255, false, bandsDown},
    {D::vgdLeft, steps256, divisor255, false, bandsRight},
    {D::vgdRight, steps256, divisor255, false, bandsRight},
    {D::vgdRectOut, steps256, divisor255, true, nullptr, nestedRects},
    {D::vgdRectIn, steps256, divisor255, true, nullptr, nestedRects},
    {D::vgdHorizCenter, stepsAcross, divisorAcross, true, columnsToCentre},
    {D::vgdVertCenter, stepsDown, divisorDown, true, rowsToCentre},
    {D::vgdCircOut, steps256, divisor255, true, nullptr, nestedEllipses},
    {D::vgdCircIn, steps256, divisor255, true, nullptr, nestedEllipses},
    {D::vgdNWSE, steps255, divisor255, true, [](const FillContext& f, int k) { diagonalBand(f, k, pNWSE, qNWSE); }},
    {D::vgdNESW, steps255, divisor255, true, [](const FillContext& f, int k) { diagonalBand(f, k, pNESW, qNESW); }},
    {D::vgdSENW, steps255, divisor255, true, [](const FillContext& f, int k) { diagonalBand(f, k, pSENW, qSENW); }},
    {D::vgdSWNE, steps255, divisor255, true, [](const FillContext& f, int k) { diagonalBand(f, k, pSWNE, qSWNE); }},
    {D::vgdUright, steps256, divisor255, true, uRight},
    {D::vgdULeft, steps256, divisor255, true, uLeft},
    {D::vgdUUp, steps256, divisor255, true, uUp},
    {D::vgdUDown, steps256, divisor255, true, uDown},
    {D::vgdRCMix, steps256, divisor255, true, nullptr, rcMix},
    {D::vgdRCModulo, steps256, divisor255, true, nullptr, rcModulo},
    {D::vgdQuatro, steps256, divisor255, true, quatro},
    {D::vgdDuo, steps256, divisor255, true, duo},
    {D::vgdLNE, steps256, divisor255, true, lNE},
    {D::vgdLNW, steps256, divisor255, true, lNW},
    {D::vgdUpDown, steps256, divisor255, true, upDown},
    {D::vgdLeftRight, steps256, divisor255, true, leftRight},
}};

constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < kFills.size(); ++i)
        if (std::size_t(kFills[i].direction) != i)
            return false;
    return true;
}
static_assert(rowsInOrder(), "fill rows must stand in the order of TvelFillDirection");

std::uint8_t channelStep(int s, int e, int k, int divisor)
{
    // The result is kept to 8 bits by masking, so a value outside 0..255 wraps instead of
    // clamping. With s = 0, e = 255, divisor 255 and k = 128, the result is 128.
    return std::uint8_t(unsigned(s + mulDiv(k, e - s, divisor)) & 0xFF);
}

} // namespace

TColor gradientStepColor(TColor start, TColor end, int k, int divisor)
{
    return rgbColor(channelStep(redOf(start), redOf(end), k, divisor),
                    channelStep(greenOf(start), greenOf(end), k, divisor),
                    channelStep(blueOf(start), blueOf(end), k, divisor));
}

bool fillStartsAtGradientColor(TvelFillDirection direction)
{
    return direction == D::vgdDown || direction == D::vgdRight || direction == D::vgdRectOut ||
           direction == D::vgdCircOut;
}

void paintGradientFill(Canvas& canvas, TvelFillDirection direction, TColor brushColor, TColor gradientColor,
                       int width, int height, const PaintTransform& transform)
{
    const auto i = std::size_t(direction);
    // A direction outside the table paints nothing and leaves the canvas as it was.
    if (i >= kFills.size())
        return;
    const FillRow& row = kFills[i];
    const bool reversed = fillStartsAtGradientColor(direction);
    // Only the low 24 bits of either colour take part in the ramp.
    const TColor start = (reversed ? gradientColor : brushColor) & 0xFFFFFF;
    const TColor end = (reversed ? brushColor : gradientColor) & 0xFFFFFF;
    // Negative sizes count as zero.
    const FillContext f{canvas, transform, std::max(width, 0), std::max(height, 0)};

    canvas.pen.style = PenStyle::Solid;
    canvas.pen.mode = PenMode::Copy;
    canvas.brush.style = BrushStyle::Solid;
    if (row.penClear)
        canvas.pen.style = PenStyle::Clear;
    const int steps = row.steps(f.Wd, f.Hd);
    const int divisor = row.divisor(f.Wd, f.Hd);
    // Step 0's region is built before the loop, so each pass builds only one new region. With no
    // steps, nothing is built.
    QRegion next = row.shape && steps > 0 ? row.shape(f, 0) : QRegion();
    for (int k = 0; k < steps; ++k) {
        canvas.brush.color = gradientStepColor(start, end, k, divisor);
        if (!row.shape) {
            row.step(f, k);
            continue;
        }
        // Step k fills only what step k + 1 leaves uncovered. The last step has an empty next, so
        // it fills its whole shape.
        const QRegion shape = std::move(next);
        next = k + 1 < steps ? row.shape(f, k + 1) : QRegion();
        canvas.fillRegion(shape - next);
    }
    // This restores the solid pen that penClear rows turned off. The brush keeps the last step's
    // colour.
    canvas.pen.style = PenStyle::Solid;
}

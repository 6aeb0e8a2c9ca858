// The transitions: steps that rewrite the output from the two frames S and T.

#include "editor/wizards/tween.h"
#include "editor/wizards/wizard_steps.h"
#include "platform/canvas.h"

#include <cmath>
#include <cstring>
#include <numbers>

using wizard_math::roundReal;

namespace {

constexpr double pi = std::numbers::pi;

// Rows [fromY, fromY + count) of from copied to rows [toY, toY + count) of O.
void copyRows(Bitmap& O, int toY, const Bitmap& from, int fromY, int count)
{
    // Only the 3 bytes of each pixel are copied, so row padding is never read. A count of 0 or
    // less copies nothing.
    const std::size_t bytes = std::size_t(O.width()) * 3;
    for (int i = 0; i < count; ++i)
        std::memcpy(O.scanLine(toY + i), from.scanLine(fromY + i), bytes);
}

// Columns [fromX, fromX + count) of from copied to columns [toX, toX + count) of O, every row.
void copyColumns(Bitmap& O, int toX, const Bitmap& from, int fromX, int count)
{
    // At k = N one half of a Marquee step has no columns (W − a = 0), and this return makes that
    // call copy nothing. from is read on every row of O, so it needs at least O's height.
    if (count <= 0)
        return;
    for (int y = 0; y < O.height(); ++y)
        std::memcpy(O.scanLine(y) + std::size_t(toX) * 3, from.scanLine(y) + std::size_t(fromX) * 3,
                    std::size_t(count) * 3);
}

// Fills all of O with the top-left pixel of from. This is the backdrop the Rotate transitions
// leave showing beside the narrowed picture.
void fillWithPixel(Bitmap& O, const Bitmap& from)
{
    O.fill(from.pixel(0, 0));
}

// from stretched (nearest neighbour) into r of O.
void stretchInto(Bitmap& O, const Bitmap& from, const Rect& r)
{
    O.canvas().copyRect(r, from, Rect{0, 0, from.width(), from.height()});
}

// P(α) on the ellipse (0, 0, W, H).
Point ellipsePoint(const WizardStep& s, double alpha)
{
    // Angle 0 gives (2cx, cy), the middle of the right side, and π/2 gives (cx, 0), the top
    // centre. y is subtracted because bitmap rows grow downward.
    return {roundReal(s.cx + std::cos(alpha) * s.cx), roundReal(s.cy - std::sin(alpha) * s.cy)};
}

enum class Shape { Ellipse, Pie, Chord };

// T inside the shape, S outside; pure white pixels of T inside the shape show S too. The shape
// is drawn on a white mask with a black brush and the default one-pixel black pen.
void maskedBlend(const WizardStep& s, Bitmap& O, Shape shape, const Rect& box, Point from = {}, Point to = {})
{
    // The mask has the frame size, and the loop reads S, T and O over W × H, so O must already
    // have that size; runWizard sees to this.
    Bitmap mask(s.W, s.H, pf24bit);
    mask.fill(clWhite);
    Canvas& c = mask.canvas();
    c.brush = Brush{clBlack, BrushStyle::Solid};
    c.pen = Pen{};
    switch (shape) {
    case Shape::Ellipse:
        c.ellipse(box);
        break;
    case Shape::Pie:
        c.pie(box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
        break;
    case Shape::Chord:
        c.chord(box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
        break;
    }
    for (int y = 0; y < s.H; ++y) {
        const std::uint8_t* m = mask.scanLine(y);
        const std::uint8_t* ps = s.S.scanLine(y);
        const std::uint8_t* pt = s.T.scanLine(y);
        std::uint8_t* po = O.scanLine(y);
        for (int x = 0; x < s.W; ++x, m += 3, ps += 3, pt += 3, po += 3) {
            // Inside means pure black in the mask, which covers the pen outline as well as the
            // filled area.
            const bool inside = m[0] == 0 && m[1] == 0 && m[2] == 0;
            const bool white = pt[0] == 255 && pt[1] == 255 && pt[2] == 255;
            const std::uint8_t* p = inside && !white ? pt : ps;
            po[0] = p[0];
            po[1] = p[1];
            po[2] = p[2];
        }
    }
    O.changed();
}

// The cells are N pixels square, N being the frame count. T wipes into each cell from its left
// side, first in one set of cells and, once k passes N / 2, in the other.
void checkerBoard(const WizardStep& s, Bitmap& O)
{
    copyPicture(O, s.S);
    const int N = s.N;
    const int half = N / 2;
    bool rowFlag = false;
    for (int y = 0; y < s.H; ++y) {
        // rowFlag flips every N rows, and cell starts each row from it and flips every N columns,
        // so neighbouring cells differ both across and down.
        if (y % N == 0)
            rowFlag = !rowFlag;
        bool cell = rowFlag;
        const std::uint8_t* pt = s.T.scanLine(y);
        std::uint8_t* po = O.scanLine(y);
        for (int x = 0; x < s.W; ++x) {
            if (x % N == 0)
                cell = !cell;
            const int f = x % N;
            // For N = 10 (half 5): at k = 3 the first set shows T in columns 0–5 of each cell; at
            // k = 7 the first set is full and the second shows columns 0–3; at k = 10 both sets
            // are full.
            if ((cell && f < 2 * s.k) || (!cell && s.k > half && f < 2 * (s.k - half)))
                std::memcpy(po + std::size_t(x) * 3, pt + std::size_t(x) * 3, 3);
        }
    }
    O.changed();
}

} // namespace

bool transitionStep(int number, const WizardStep& s, Bitmap& O)
{
    const int N = s.N, W = s.W, H = s.H, cx = s.cx, cy = s.cy, k = s.k;
    const Bitmap& S = s.S;
    const Bitmap& T = s.T;
    switch (number) {
    case 0:
        // The weights are N − k and k. With N = 4, step 1 is (3S + T) div 4 and step 4 is T
        // exactly.
        Tween(S, T, O, N - k, k);
        return true;
    case 1:
        // Pass 1 narrows S about the centre and pass 2 widens T from there. With W = 100 and N =
        // 4, c is 25; pass 1 at k = 1 gives L = 12 and S from x 12 to 88, and at k = 4 gives L =
        // 50, an empty box.
        if (s.pass == 1) {
            const int c = W / N;
            const int L = (W - (N - k) * c) / 2;
            fillWithPixel(O, S);
            stretchInto(O, S, Rect{L, 0, W - L, H});
        } else {
            const int c = W / N;
            const int L = (W - k * c) / 2;
            fillWithPixel(O, T);
            stretchInto(O, T, Rect{L, 0, W - L, H});
        }
        return true;
    case 2:
        if (s.pass == 1) {
            const int c = H / N;
            const int U = (H - (N - k) * c) / 2;
            fillWithPixel(O, S);
            stretchInto(O, S, Rect{0, U, W, H - U});
        } else {
            const int c = H / N;
            const int U = (H - k * c) / 2;
            fillWithPixel(O, T);
            stretchInto(O, T, Rect{0, U, W, H - U});
        }
        return true;
    case 3:
        // Rows fall in bands of N. A row shows T once k reaches its offset y mod N: with N = 4, k
        // = 1 gives T on rows 0 and 1 of each band, and from k = N − 1 on every row is T.
        for (int y = 0; y < H; ++y)
            copyRows(O, y, (y % N) > k ? S : T, y, 1);
        O.changed();
        return true;
    case 4: {
        for (int y = 0; y < H; ++y) {
            const std::uint8_t* ps = S.scanLine(y);
            const std::uint8_t* pt = T.scanLine(y);
            std::uint8_t* po = O.scanLine(y);
            for (int x = 0; x < W; ++x)
                std::memcpy(po + std::size_t(x) * 3, ((x % N) > k ? ps : pt) + std::size_t(x) * 3, 3);
        }
        O.changed();
        return true;
    }
    case 5:
        copyPicture(O, S);
        // T takes round(kW / N) columns here, while cases 6 to 8 truncate: W = 100, N = 3, k = 2
        // gives 67 columns here and 66 in case 6.
        copyOver(O, T, Rect{0, 0, int(roundedQuotient(std::int64_t(k) * W, N)), H});
        return true;
    case 6:
        copyPicture(O, S);
        copyOver(O, T, Rect{W - (k * W) / N, 0, W, H});
        return true;
    case 7:
        copyPicture(O, S);
        copyOver(O, T, Rect{0, 0, W, (k * H) / N});
        return true;
    case 8:
        copyPicture(O, S);
        copyOver(O, T, Rect{0, H - (k * H) / N, W, H});
        return true;
    case 9: {
        // The step in a is k × (cx div N). W = 200 and N = 4 give 25, so at k = 1 T fills columns
        // 75 to 125.
        const int a = k * (cx / N);
        copyPicture(O, S);
        copyOver(O, T, Rect{cx - a, 0, cx + a, H});
        return true;
    }
    case 10: {
        const int a = k * (cx / N);
        copyPicture(O, S);
        copyOver(O, T, Rect{0, 0, a, H});
        copyOver(O, T, Rect{W - a, 0, W, H});
        return true;
    }
    case 11: {
        const int a = k * (cy / N);
        copyPicture(O, S);
        copyOver(O, T, Rect{0, cy - a, W, cy + a});
        return true;
    }
    case 12: {
        const int a = k * (cy / N);
        copyPicture(O, S);
        copyOver(O, T, Rect{0, 0, W, a});
        copyOver(O, T, Rect{0, H - a, W, H});
        return true;
    }
    case 13: {
        const int a = k * (cx / N), b = k * (cy / N);
        copyPicture(O, T);
        // S is the box that shrinks onto the centre over T. Once it is empty or inverted, no copy
        // is made.
        if (a < W - a && b < H - b)
            copyOver(O, S, Rect{a, b, W - a, H - b});
        return true;
    }
    case 14: {
        const int a = k * (cx / N), b = k * (cy / N);
        copyPicture(O, S);
        copyOver(O, T, Rect{cx - a, cy - b, cx + a, cy + b});
        return true;
    }
    case 15:
    case 16: {
        const int c = W / N, d = H / N;
        copyPicture(O, S);
        copyOver(O, T, Rect{0, 0, W, k * d});
        // T fills the top k × d rows, plus a strip k × c wide on the left (15) or on the right
        // (16) below them.
        copyOver(O, T, number == 15 ? Rect{0, k * d, k * c, H} : Rect{W - k * c, k * d, W, H});
        return true;
    }
    case 17:
    case 18: {
        const int c = W / N, e = H - k * (H / N);
        copyPicture(O, S);
        copyOver(O, T, Rect{0, e, W, H});
        copyOver(O, T, number == 17 ? Rect{0, 0, k * c, e} : Rect{W - k * c, 0, W, e});
        return true;
    }
    case 19: {
        const int a = k * (cx / N), b = k * (cy / N);
        copyPicture(O, S);
        copyOver(O, T, Rect{0, 0, a, b});
        copyOver(O, T, Rect{W - a, 0, W, b});
        copyOver(O, T, Rect{0, H - b, a, H});
        copyOver(O, T, Rect{W - a, H - b, W, H});
        return true;
    }
    case 20: {
        const int a = k * (cx / N), b = k * (cy / N);
        copyPicture(O, S);
        copyOver(O, T, Rect{cx - a, 0, cx + a, H});
        copyOver(O, T, Rect{0, cy - b, cx - a, cy + b});
        copyOver(O, T, Rect{cx + a, cy - b, W, cy + b});
        return true;
    }
    case 21: {
        const int a = k * (cx / N), b = k * (cy / N);
        maskedBlend(s, O, Shape::Ellipse, Rect{cx - a, cy - b, cx + a, cy + b});
        return true;
    }
    case 22:
        // The pie starts at the top centre, and its second point moves 2πk / N from there toward
        // the left. Case 23 moves the same amount toward the right; case 24 moves πk / N both
        // ways.
        maskedBlend(s, O, Shape::Pie, Rect{0, 0, W, H}, Point{cx, 0}, ellipsePoint(s, 2 * pi * k / N + pi / 2));
        return true;
    case 23:
        maskedBlend(s, O, Shape::Pie, Rect{0, 0, W, H}, ellipsePoint(s, pi / 2 - 2 * pi * k / N), Point{cx, 0});
        return true;
    case 24:
        maskedBlend(s, O, Shape::Pie, Rect{0, 0, W, H}, ellipsePoint(s, pi / 2 - pi * k / N),
                    ellipsePoint(s, pi / 2 + pi * k / N));
        return true;
    case 61:
    case 62:
    case 63:
    case 64: {
        const double phi = pi * k / N;
        // A chord of the frame ellipse through two points φ either side of the top (π / 2), left
        // (π), right (0) or bottom (−π / 2).
        const double centre = number == 61 ? pi / 2 : number == 62 ? pi : number == 63 ? 0.0 : -pi / 2;
        maskedBlend(s, O, Shape::Chord, Rect{0, 0, W, H}, ellipsePoint(s, centre - phi), ellipsePoint(s, centre + phi));
        return true;
    }
    case 25:
    case 26:
    case 27: {
        // H = 100, N = 4, k = 1 gives a = 25. In the upward branch, S rows 25–99 fill rows 0–74
        // and T rows 0–24 fill rows 75–99.
        const int a = int(roundedQuotient(std::int64_t(k) * H, N));
        // Case 27 takes the upward branch in pass 1 and the downward one in pass 2, so it goes
        // there and back; case 30 does the same with columns.
        if (number == 25 || (number == 27 && s.pass == 1)) {
            // The picture moves up; T enters from below.
            copyRows(O, 0, S, a, H - a);
            copyRows(O, H - a, T, 0, a);
        } else {
            // S enters from above and pushes T down.
            copyRows(O, 0, S, H - a, a);
            copyRows(O, a, T, 0, H - a);
        }
        O.changed();
        return true;
    }
    case 28:
    case 29:
    case 30: {
        const int a = int(roundedQuotient(std::int64_t(k) * W, N));
        if (number == 28 || (number == 30 && s.pass == 1)) {
            copyColumns(O, 0, S, a, W - a);
            copyColumns(O, W - a, T, 0, a);
        } else {
            copyColumns(O, 0, S, W - a, a);
            copyColumns(O, a, T, 0, W - a);
        }
        O.changed();
        return true;
    }
    case 31:
    case 32:
    case 33:
    case 34: {
        // S displaced by the blue of T; pixels displaced from outside keep S.
        const int range = number == 31 ? H / 4 : number == 33 ? (2 * H) / 3 : H / 2;
        copyPicture(O, S);
        // The strength is k / N of range: H / 4 for 31, 2H / 3 for 33 and H / 2 for 32 and 34.
        // Only 34 passes 32 as the last argument.
        s.fx.Plasma(S, T, O, double(k) / N * range, number == 34 ? 32.0 : 64.0);
        return true;
    }
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
    case 60: {
        // T resampled to the scale s and drawn over S: growing (s = k / N) or shrinking
        // (s = 1 - 0.9 k / N = (10N - 9k) / 10N).
        const bool grow = number <= 57;
        // With W = 200, H = 100, N = 4 and k = 1, growing gives 50 × 25 at x = 75 and y = 37, 0 or
        // 75. Shrinking gives 31 / 40, which is 155 × 78, and its last step is one tenth, 20 × 10.
        const std::int64_t num = grow ? k : 10 * std::int64_t(N) - 9 * k;
        const std::int64_t den = grow ? N : 10 * std::int64_t(N);
        const int w = int(roundedQuotient(num * W, den));
        const int h = int(roundedQuotient(num * H, den));
        copyPicture(O, S);
        if (w <= 0 || h <= 0)
            return true; // nothing to draw: the resampler never sees an empty size
        const int x = (W - w) / 2;
        const int place = grow ? number - 55 : number - 58; // centre, top, bottom
        const int y = place == 0 ? (H - h) / 2 : place == 1 ? 0 : H - h;
        s.fx.ZoomOnto(S, T, O, double(num) / double(den), x, y);
        return true;
    }
    case 73:
        checkerBoard(s, O);
        return true;
    case 74:
        copyPicture(O, S);
        s.fx.Fold(S, T, O, double(k) / N);
        return true;
    default:
        // A number not handled here returns false, so runWizard can offer it to the effect, text
        // and actor steps.
        return false;
    }
}

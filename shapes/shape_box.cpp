/*
 * Maps control coordinates onto the canvas and lays out the shape box there. makePaintTransform
 * rejects bad scales and clamps the offsets. makeShapeBox insets the control by half the pen, maps
 * the corner and scales the sides, optionally centres a square, and then stores the fractions and
 * the last column and row that the recipes read.
 */
#include "shapes/shape_box.h"

#include "platform/exceptions.h"
#include "shapes/shape_arithmetic.h"

#include <algorithm>
#include <cmath>

Point PaintTransform::map(int x, int y) const
{
    // With x 3 and sx 1.5, the product 4.5 rounds to the even 4 before ox is added.
    return {roundEven(x * sx) + ox, roundEven(y * sy) + oy};
}

Rect PaintTransform::map(const Rect& r) const
{
    const Point a = map(r.left, r.top);
    const Point b = map(r.right, r.bottom);
    return {a.x, a.y, b.x, b.y};
}

int PaintTransform::scaleX(int length) const { return roundEven(length * sx); }
int PaintTransform::scaleY(int length) const { return roundEven(length * sy); }

PaintTransform makePaintTransform(int ox, int oy, double sx, double sy)
{
    // Written as negations so that a NaN scale, which fails every comparison, is rejected too.
    if (!std::isfinite(sx) || !std::isfinite(sy) || !(sx > 0.0) || !(sy > 0.0))
        throw Exception("Shape scale must be a finite number above 0");
    const auto offset = [](int v) { return std::clamp(v, -kMaxShapeCoordinate, kMaxShapeCoordinate); };
    return {offset(ox), offset(oy), sx, sy};
}

ShapeBox makeShapeBox(int width, int height, int penWidth, const PaintTransform& t, bool square)
{
    const int pen = std::clamp(penWidth, 0, kMaxShapeCoordinate);
    const auto side = [](int v) { return std::clamp(v, 1, kMaxShapeCoordinate); };
    ShapeBox b;
    b.x0 = pen / 2;
    b.y0 = pen / 2;
    // A pen of width 0 draws one pixel wide like a pen of width 1.
    const int grow = pen == 0 ? 0 : 1;
    // Width 100 with pen 3 gives x0 1 and W 98; pen 0 keeps W at 100.
    b.W = side(std::clamp(width, 0, kMaxShapeCoordinate) - pen + grow);
    b.H = side(std::clamp(height, 0, kMaxShapeCoordinate) - pen + grow);
    b.x0 = roundEven(b.x0 * t.sx + t.ox);
    b.y0 = roundEven(b.y0 * t.sy + t.oy);
    b.W = side(roundEven(b.W * t.sx));
    b.H = side(roundEven(b.H * t.sy));
    b.S = b.W < b.H ? b.W : b.H;
    if (square) {
        b.x0 += (b.W - b.S) / 2;
        b.y0 += (b.H - b.S) / 2;
        b.W = b.S;
        b.H = b.S;
    }
    b.W2 = b.W / 2, b.W3 = b.W / 3, b.W4 = b.W / 4, b.W8 = b.W / 8, b.W16 = b.W / 16;
    b.H2 = b.H / 2, b.H3 = b.H / 3, b.H4 = b.H / 4, b.H8 = b.H / 8, b.H16 = b.H / 16;
    b.x1 = b.x0 + b.W - roundEven(t.sx);
    b.y1 = b.y0 + b.H - roundEven(t.sy);
    return b;
}

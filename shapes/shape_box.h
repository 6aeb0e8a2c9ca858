#pragma once
// The paint transform and the shape box in which every outline is laid out.
//
// A shape is described in the coordinates of its control (0..Width, 0..Height). Painting maps a
// point (x, y) to (round(x × sx) + ox, round(y × sy) + oy) on the canvas; the control paints
// itself with the identity, the Draw window burns a shape into a frame with its own offset and
// scale. The shape box is computed from the control's size and pen width and already lies in
// canvas coordinates: outline recipes use it as it is, gradient fills go through the transform.
//
// Sizes never collapse: a control smaller than its pen, or a scale that rounds a side to 0,
// still gives a box of at least 1 by 1 pixel, so no recipe sees a negative width or height.
// Scales must be finite and positive (checked by makePaintTransform); box sides are capped at
// kMaxShapeCoordinate, so every recipe's sums stay inside int.

#include "platform/geometry.h"

struct PaintTransform {
    int ox = 0;
    int oy = 0;
    double sx = 1.0;
    double sy = 1.0;

    Point map(int x, int y) const;
    Point map(Point p) const { return map(p.x, p.y); }
    // Both corners mapped.
    Rect map(const Rect& r) const;
    // A length along x or y, without the offset.
    int scaleX(int length) const;
    int scaleY(int length) const;
};

// Throws Exception "Shape scale must be a finite number above 0" for other scales.
PaintTransform makePaintTransform(int ox, int oy, double sx, double sy);

struct ShapeBox {
    int x0 = 0, y0 = 0, W = 1, H = 1, S = 1;
    int W2 = 0, W3 = 0, W4 = 0, W8 = 0, W16 = 0;
    int H2 = 0, H3 = 0, H4 = 0, H8 = 0, H16 = 0;
    int x1 = 0, y1 = 0; // last column and row of the box
};

// The box of a control of width by height with the given pen width; square makes it the
// largest centred square (vstSquare, vstRoundSquare, vstCircle).
ShapeBox makeShapeBox(int width, int height, int penWidth, const PaintTransform& transform, bool square);

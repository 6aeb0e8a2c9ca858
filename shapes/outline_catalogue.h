#pragma once
// The outline catalogue: for every predefined kind, the primitives that draw its outline and the
// region a gradient fill is confined to, laid out in a shape box.
//
// A recipe is data: a list of primitives in drawing order (later ones over earlier ones) and a
// list of region parts combined in order. Polygons fill even-odd when drawn, so the parts a
// self-crossing outline encloses twice stay empty; polygon regions use the winding rule, so a
// gradient shows in the whole silhouette. Rectangles, ellipses, round rectangles and pies take
// their right and bottom bounds exclusive, as the canvas does. `vstUser` has no recipe here: its
// outline is the user polygon (user_polygon.h).

#include "platform/geometry.h"
#include "shapes/shape_box.h"
#include "shapes/shape_kinds.h"

#include <QRegion>

#include <vector>

class Canvas;

struct OutlinePrimitive {
    enum class Kind { Polygon, Rectangle, Ellipse, RoundRect, Pie };
    Kind kind = Kind::Polygon;
    std::vector<Point> points; // Polygon
    Rect box;                  // the other kinds
    int cornerWidth = 0;       // RoundRect
    int cornerHeight = 0;
    Point from, to;            // Pie: counter-clockwise from the ray through `from` to the ray through `to`
};

// How a region part joins the parts before it; the first part's operation is ignored.
enum class RegionOp { Union, Intersect, Xor };

struct RegionPart {
    RegionOp op = RegionOp::Union;
    OutlinePrimitive shape;
    // "Outline points": a winding polygon region through the first stroke's points.
    bool outlinePoints = false;
};

struct Outline {
    std::vector<OutlinePrimitive> strokes;
    std::vector<RegionPart> region;
};

// The outline of kind in box. Throws std::invalid_argument for vstUser.
Outline outlineOf(TvelShapeType kind, const ShapeBox& box);

// Draws the primitives with the canvas's pen and brush.
void drawOutline(Canvas& canvas, const Outline& outline);
void drawPrimitive(Canvas& canvas, const OutlinePrimitive& primitive);

// The gradient region in canvas coordinates, cut to the canvas's bitmap.
QRegion outlineRegion(const Canvas& canvas, const Outline& outline);
QRegion primitiveRegion(const Canvas& canvas, const OutlinePrimitive& primitive);

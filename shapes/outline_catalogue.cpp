/*
 * Builds an Outline for each shape kind from the shape's box. An Outline holds primitives to
 * stroke and region parts that give the pixels the shape covers. outlineOf finds the kind's recipe
 * in kRecipes by index and runs it. drawOutline then draws the strokes in order, and outlineRegion
 * merges the region parts into one QRegion, taking the first part as it is and combining each
 * later part by its operation. The helpers above the table fix how strokes and region parts
 * relate: they share one polygon, copy each stroked primitive, or give a separate silhouette.
 */
#include "shapes/outline_catalogue.h"

#include "platform/canvas.h"

#include <array>
#include <stdexcept>

namespace {

using Kind = OutlinePrimitive::Kind;

OutlinePrimitive polygon(std::vector<Point> points)
{
    // Only kind and points are set here, so the box and corner fields keep OutlinePrimitive's
    // defaults.
    OutlinePrimitive p;
    p.kind = Kind::Polygon;
    p.points = std::move(points);
    return p;
}

OutlinePrimitive boxed(Kind kind, int a, int b, int c, int d)
{
    OutlinePrimitive p;
    p.kind = kind;
    // The box holds left, top, right and bottom in the order given, which is the order
    // drawPrimitive and primitiveRegion read.
    p.box = {a, b, c, d};
    return p;
}

OutlinePrimitive rectangle(int a, int b, int c, int d) { return boxed(Kind::Rectangle, a, b, c, d); }
OutlinePrimitive ellipse(int a, int b, int c, int d) { return boxed(Kind::Ellipse, a, b, c, d); }

OutlinePrimitive roundRect(int a, int b, int c, int d, int corner)
{
    // One corner size serves both axes. boxRoundRect passes S / 4, so S = 40 gives 10-by-10
    // corners.
    OutlinePrimitive p = boxed(Kind::RoundRect, a, b, c, d);
    p.cornerWidth = corner;
    p.cornerHeight = corner;
    return p;
}

OutlinePrimitive pie(int a, int b, int c, int d, Point from, Point to)
{
    // from and to are the two arc end points, which drawPrimitive passes to the canvas after the
    // box.
    OutlinePrimitive p = boxed(Kind::Pie, a, b, c, d);
    p.from = from;
    p.to = to;
    return p;
}

// One polygon, its region through the same points.
Outline polygonOutline(std::vector<Point> points)
{
    Outline o;
    o.strokes.push_back(polygon(std::move(points)));
    // The region part carries no shape of its own. outlinePoints = true makes outlineRegion take
    // the region of the first stroke, so the points are held once.
    o.region.push_back({RegionOp::Union, {}, true});
    return o;
}

// Primitives drawn in order whose region is the first one combined with each later one by op.
Outline combined(std::vector<OutlinePrimitive> strokes, RegionOp op)
{
    Outline o;
    // Each stroke is copied into a region part before the strokes are moved in, so both lists hold
    // the same primitives. outlineRegion ignores the first part's op. With Xor a torus becomes the
    // outer ellipse less the inner one, and with Union two ellipses merge into one region.
    for (const OutlinePrimitive& s : strokes)
        o.region.push_back({op, s, false});
    o.strokes = std::move(strokes);
    return o;
}

// A polygon drawn as given whose region is a different (silhouette) polygon.
Outline polygonWithRegion(std::vector<Point> points, std::vector<Point> silhouette)
{
    // The drawn polygon may retrace edges to show inner lines, as the cube and roof recipes do.
    // The silhouette is only the outer boundary, so the region covers the whole figure.
    Outline o;
    o.strokes.push_back(polygon(std::move(points)));
    o.region.push_back({RegionOp::Union, polygon(std::move(silhouette)), false});
    return o;
}

// A single primitive that is its own region.
Outline single(OutlinePrimitive p)
{
    Outline o;
    // The region part must take its copy before p is moved into the strokes, since a moved-from p
    // holds unspecified contents.
    o.region.push_back({RegionOp::Union, p, false});
    o.strokes.push_back(std::move(p));
    return o;
}

// A pie whose region is the ellipse cut to one half of the box.
Outline bowl(const ShapeBox& b, Point from, Point to, Rect half)
{
    Outline o;
    // The pie is stroked over the whole box between its two arc ends. The region is the full
    // ellipse intersected with the half rectangle, because primitiveRegion has no pie region of
    // its own.
    o.strokes.push_back(pie(b.x0, b.y0, b.x0 + b.W, b.y0 + b.H, from, to));
    o.region.push_back({RegionOp::Union, ellipse(b.x0, b.y0, b.x0 + b.W, b.y0 + b.H), false});
    o.region.push_back({RegionOp::Intersect, rectangle(half.left, half.top, half.right, half.bottom), false});
    return o;
}

// The box's names as the recipes use them.
#define SHAPE_BOX [[maybe_unused]] const auto& [x0, y0, W, H, S, W2, W3, W4, W8, W16, H2, H3, H4, H8, H16, x1, y1] = b

using Recipe = Outline (*)(const ShapeBox&);

struct RecipeRow {
    // kind lets rowsInOrder check the row's position, and recipe builds the outline from the box.
    TvelShapeType kind;
    Recipe recipe;
};

Outline boxRectangle(const ShapeBox& b)
{
    // The names bind to ShapeBox's members by position, so they must follow its member order.
    // [[maybe_unused]] covers the names a recipe leaves unused.
    SHAPE_BOX;
    // vstSquare shares this recipe, so any difference between the two lies only in the box passed.
    return single(rectangle(x0, y0, x0 + W, y0 + H));
}
Outline boxRoundRect(const ShapeBox& b)
{
    SHAPE_BOX;
    // vstRoundSquare shares this recipe, with corners of S / 4 on both axes.
    return single(roundRect(x0, y0, x0 + W, y0 + H, S / 4));
}
Outline boxEllipse(const ShapeBox& b)
{
    SHAPE_BOX;
    // vstCircle shares this recipe with vstEllipse.
    return single(ellipse(x0, y0, x0 + W, y0 + H));
}

using T = TvelShapeType;

// Kind by kind, in enumeration order.
constexpr std::array<RecipeRow, kShapeTypeCount - 1> kRecipes{{
    {T::vstRectangle, boxRectangle},
    {T::vstSquare, boxRectangle},
    {T::vstRoundRect, boxRoundRect},
    {T::vstRoundSquare, boxRoundRect},
    {T::vstEllipse, boxEllipse},
    {T::vstCircle, boxEllipse},
    {T::vstValve, [](const ShapeBox& b) { SHAPE_BOX; return polygonOutline({{x0, y0}, {x1, y1}, {x1, y0}, {x0, y1}}); }},
    {T::vstValveUp, [](const ShapeBox& b) { SHAPE_BOX; return polygonOutline({{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}); }},
    {T::vstHouse, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The peak is at the top middle, the eaves are at half height, and the walls run down to
         // y1.
         return polygonOutline({{x0 + W2, y0}, {x1, y0 + H2}, {x1, y1}, {x0, y1}, {x0, y0 + H2}});
     }},
    {T::vstTriangleRight, [](const ShapeBox& b) { SHAPE_BOX; return polygonOutline({{x0, y0}, {x1, y0 + H2}, {x0, y1}}); }},
    {T::vstTriangleUp, [](const ShapeBox& b) { SHAPE_BOX; return polygonOutline({{x0 + W2, y0}, {x1, y1}, {x0, y1}}); }},
    {T::vstTriangleLeft, [](const ShapeBox& b) { SHAPE_BOX; return polygonOutline({{x1, y0}, {x1, y1}, {x0, y0 + H2}}); }},
    {T::vstTriangleDown, [](const ShapeBox& b) { SHAPE_BOX; return polygonOutline({{x0, y0}, {x1, y0}, {x0 + W2, y1}}); }},
    {T::vstArrowRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The shaft runs H16 above and below the middle line. The head starts W4 from the right,
         // spans the full height, and has its tip at x0 + W - 1.
         return polygonOutline({{x0, y0 + H2 - H16}, {x0 + W - W4 - 1, y0 + H2 - H16}, {x0 + W - W4 - 1, y0},
                                {x0 + W - 1, y0 + H2}, {x0 + W - W4 - 1, y0 + H - 1},
                                {x0 + W - W4 - 1, y0 + H2 + H16}, {x0, y0 + H2 + H16}});
     }},
    {T::vstArrowUp, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The shaft extends W16 either side of the middle. The head fills the top H4 and spans
         // the full width.
         return polygonOutline({{x0 + W2 - W16, y0 + H - 1}, {x0 + W2 - W16, y0 + H4}, {x0, y0 + H4}, {x0 + W2, y0},
                                {x0 + W - 1, y0 + H4}, {x0 + W2 + W16, y0 + H4}, {x0 + W2 + W16, y0 + H - 1}});
     }},
    {T::vstArrowLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This mirrors the right arrow: the head takes the left W4, and the shaft runs to x0 + W
         // - 1.
         return polygonOutline({{x0 + W - 1, y0 + H2 - H16}, {x0 + W4, y0 + H2 - H16}, {x0 + W4, y0}, {x0, y0 + H2},
                                {x0 + W4, y0 + H - 1}, {x0 + W4, y0 + H2 + H16}, {x0 + W - 1, y0 + H2 + H16}});
     }},
    {T::vstArrowDown, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This mirrors the up arrow: the head fills the bottom H4, and the shaft starts at the
         // top edge.
         return polygonOutline({{x0 + W2 - W16, y0}, {x0 + W2 - W16, y0 + H - H4 - 1}, {x0, y0 + H - H4 - 1},
                                {x0 + W2, y0 + H - 1}, {x0 + W - 1, y0 + H - H4 - 1},
                                {x0 + W2 + W16, y0 + H - H4 - 1}, {x0 + W2 + W16, y0}});
     }},
    {T::vstArrowUpDown, [](const ShapeBox& b) {
         SHAPE_BOX;
         // There are heads H8 tall at both ends, and the shaft is inset W8 from each side.
         return polygonOutline({{x0 + W2, y0}, {x0, y0 + H8}, {x0 + W8, y0 + H8}, {x0 + W8, y1 - H8}, {x0, y1 - H8},
                                {x0 + W2, y1}, {x1, y1 - H8}, {x1 - W8, y1 - H8}, {x1 - W8, y0 + H8}, {x1, y0 + H8}});
     }},
    {T::vstArrowLeftRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // There are heads W8 wide at both ends, and the shaft is inset H8 from top and bottom.
         return polygonOutline({{x0, y0 + H2}, {x0 + W8, y1}, {x0 + W8, y1 - H8}, {x1 - W8, y1 - H8}, {x1 - W8, y1},
                                {x1, y0 + H2}, {x1 - W8, y0}, {x1 - W8, y0 + H8}, {x0 + W8, y0 + H8}, {x0 + W8, y0}});
     }},
    {T::vstDiamond, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonOutline({{x0 + W2, y0}, {x0 + W - 1, y0 + H2}, {x0 + W2, y0 + H - 1}, {x0, y0 + H2}});
     }},
    {T::vstOctagon, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Every corner is cut W3 across and H3 down, measured from x0 + W - 1 and y0 + H - 1 on
         // the far sides.
         return polygonOutline({{x0 + W3, y0}, {x0 + W - W3 - 1, y0}, {x0 + W - 1, y0 + H3},
                                {x0 + W - 1, y0 + H - H3 - 1}, {x0 + W - W3 - 1, y0 + H - 1}, {x0 + W3, y0 + H - 1},
                                {x0, y0 + H - H3 - 1}, {x0, y0 + H3}});
     }},
    {T::vstHexagon, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The points are at the top and bottom middle, with straight sides from y0 + H4 to y1 -
         // H4.
         return polygonOutline({{x0 + W2, y0}, {x1, y0 + H4}, {x1, y1 - H4}, {x0 + W2, y1}, {x0, y1 - H4}, {x0, y0 + H4}});
     }},
    {T::vstHexagonFlat, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The points are at the left and right middle, with top and bottom edges inset W4 from
         // each end.
         return polygonOutline({{x0 + W4, y0}, {x1 - W4, y0}, {x1, y0 + H2}, {x1 - W4, y1}, {x0 + W4, y1}, {x0, y0 + H2}});
     }},
    {T::vstUBarUp, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This is a U open at the top, with walls W4 and a floor H4 thick, traced along the
         // outside and back along the inside.
         return polygonOutline({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x1 - W4, y0}, {x1 - W4, y1 - H4},
                                {x0 + W4, y1 - H4}, {x0 + W4, y0}});
     }},
    {T::vstUBarLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This is a U open at the left, with the back W4 wide at the right and arms H4 thick.
         return polygonOutline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y1 - H4}, {x1 - W4, y1 - H4},
                                {x1 - W4, y0 + H4}, {x0, y0 + H4}});
     }},
    {T::vstUBarDown, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This is a U open at the bottom: a top bar H4 thick with legs W4 wide.
         return polygonOutline({{x0, y0}, {x0, y1}, {x0 + W4, y1}, {x0 + W4, y0 + H4}, {x1 - W4, y0 + H4},
                                {x1 - W4, y1}, {x1, y1}, {x1, y0}});
     }},
    {T::vstUBarRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This is a U open at the right, with the back W4 wide at the left and arms H4 thick.
         return polygonOutline({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y1 - H4}, {x0 + W4, y1 - H4}, {x0 + W4, y0 + H4},
                                {x1, y0 + H4}, {x1, y0}});
     }},
    {T::vstChairLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The back post is W4 wide at the right and runs the full height. The seat lies between
         // half height and y1 - H4, and the front leg is W4 wide at the left.
         return polygonOutline({{x1, y0}, {x1 - W4, y0}, {x1 - W4, y0 + H2}, {x0, y0 + H2}, {x0, y1}, {x0 + W4, y1},
                                {x0 + W4, y1 - H4}, {x1 - W4, y1 - H4}, {x1 - W4, y1}, {x1, y1}});
     }},
    {T::vstChairRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This mirrors the left chair: the back post is at the left and the front leg at the
         // right.
         return polygonOutline({{x0, y0}, {x0 + W4, y0}, {x0 + W4, y0 + H2}, {x1, y0 + H2}, {x1, y1}, {x1 - W4, y1},
                                {x1 - W4, y1 - H4}, {x0 + W4, y1 - H4}, {x0 + W4, y1}, {x0, y1}});
     }},
    {T::vstBowlLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The arc ends are the top and bottom middle, and the region keeps the left half.
         return bowl(b, {x0 + W2, y0}, {x0 + W2, y0 + H}, {x0, y0, x0 + W2, y0 + H});
     }},
    {T::vstBowlRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The arc ends are the bottom and top middle, and the region keeps the right half.
         return bowl(b, {x0 + W2, y0 + H}, {x0 + W2, y0}, {x0 + W2, y0, x0 + W, y0 + H});
     }},
    {T::vstBowlDown, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The arc ends are the left and right middle, and the region keeps the lower half.
         return bowl(b, {x0, y0 + H2}, {x0 + W, y0 + H2}, {x0, y0 + H2, x0 + W, y0 + H});
     }},
    {T::vstBowlUp, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The arc ends are the right and left middle, and the region keeps the upper half.
         return bowl(b, {x0 + W, y0 + H2}, {x0, y0 + H2}, {x0, y0, x0 + W, y0 + H2});
     }},
    {T::vstIBar, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Flanges H4 tall run the full width at top and bottom, joined by a web inset W4 from
         // each side.
         return polygonOutline({{x0, y0}, {x1, y0}, {x1, y0 + H4}, {x1 - W4, y0 + H4}, {x1 - W4, y1 - H4},
                                {x1, y1 - H4}, {x1, y1}, {x0, y1}, {x0, y1 - H4}, {x0 + W4, y1 - H4},
                                {x0 + W4, y0 + H4}, {x0, y0 + H4}});
     }},
    {T::vstHBar, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Uprights W4 wide run the full height at both sides, joined by a bar from y0 + H4 to y1
         // - H4.
         return polygonOutline({{x0, y0}, {x0 + W4, y0}, {x0 + W4, y0 + H4}, {x1 - W4, y0 + H4}, {x1 - W4, y0},
                                {x1, y0}, {x1, y1}, {x1 - W4, y1}, {x1 - W4, y1 - H4}, {x0 + W4, y1 - H4},
                                {x0 + W4, y1}, {x0, y1}});
     }},
    {T::vst4Point, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The points sit at the four corners. The sides are pinched in by H4 at the top and
         // bottom middle and by W4 at the left and right middle.
         return polygonOutline({{x0, y0}, {x0 + W2, y0 + H4}, {x1, y0}, {x1 - W4, y0 + H2}, {x1, y1},
                                {x0 + W2, y1 - H4}, {x0, y1}, {x0 + W4, y0 + H2}});
     }},
    {T::vstWaggle, [](const ShapeBox& b) {
         SHAPE_BOX;
         // There are sixteen points: corners and middles on the edges, with notches between them
         // H8 deep on the top and bottom and W8 deep on the sides.
         return polygonOutline({{x0, y0}, {x0 + W4, y0 + H8}, {x0 + W2, y0}, {x1 - W4, y0 + H8}, {x1, y0},
                                {x1 - W8, y0 + H4}, {x1, y0 + H2}, {x1 - W8, y1 - H4}, {x1, y1}, {x1 - W4, y1 - H8},
                                {x0 + W2, y1}, {x0 + W4, y1 - H8}, {x0, y1}, {x0 + W8, y1 - H4}, {x0, y0 + H2},
                                {x0 + W8, y0 + H4}});
     }},
    {T::vstCloudLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // There are two ellipses, each three quarters of the box, one at the top-left and one at
         // the bottom-right. The later one is stroked over the earlier, and their regions merge.
         return combined({ellipse(x0, y0, x1 - W4, y1 - H4), ellipse(x0 + W4, y0 + H4, x1, y1)}, RegionOp::Union);
     }},
    {T::vstCloudRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This mirrors vstCloudLeft: the ellipses sit at the top-right and bottom-left.
         return combined({ellipse(x0 + W4, y0, x1, y1 - H4), ellipse(x0, y0 + H4, x1 - W4, y1)}, RegionOp::Union);
     }},
    {T::vstDoubleOval, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Two ellipses sit side by side, one in each half of the width.
         return combined({ellipse(x0, y0, x0 + W2, y1), ellipse(x0 + W2, y0, x1, y1)}, RegionOp::Union);
     }},
    {T::vstDoubleOvalV, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Two ellipses are stacked, one in each half of the height.
         return combined({ellipse(x0, y0, x1, y0 + H2), ellipse(x0, y0 + H2, x1, y1)}, RegionOp::Union);
     }},
    {T::vstTorus, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Xor with the ellipse inset W4 and H4 leaves a ring, and the inner ellipse is also
         // stroked as the hole's edge.
         return combined({ellipse(x0, y0, x1, y1), ellipse(x0 + W4, y0 + H4, x1 - W4, y1 - H4)}, RegionOp::Xor);
     }},
    {T::vstFrame, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Xor with the rectangle inset W4 and H4 leaves a frame of that thickness.
         return combined({rectangle(x0, y0, x1, y1), rectangle(x0 + W4, y0 + H4, x1 - W4, y1 - H4)}, RegionOp::Xor);
     }},
    {T::vstFrameNarrow, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This is the same as vstFrame with an inset of W8 and H8, so the frame is half as thick.
         return combined({rectangle(x0, y0, x1, y1), rectangle(x0 + W8, y0 + H8, x1 - W8, y1 - H8)}, RegionOp::Xor);
     }},
    {T::vstLBarUpLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The arm runs along the top, H4 tall, and the upright is W4 wide at the left.
         return polygonOutline({{x0, y0}, {x1, y0}, {x1, y0 + H4}, {x0 + W4, y0 + H4}, {x0 + W4, y1}, {x0, y1}});
     }},
    // The two right-hand L bars measure their vertical bar with H4, as they always have.
    {T::vstLBarUpRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonOutline({{x0, y0}, {x1, y0}, {x1, y1}, {x1 - H4, y1}, {x1 - H4, y0 + H4}, {x0, y0 + H4}});
     }},
    {T::vstLBarLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The upright is W4 wide at the left, and the foot runs along the bottom, H4 tall.
         return polygonOutline({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y1 - H4}, {x0 + W4, y1 - H4}, {x0 + W4, y0}});
     }},
    {T::vstLBarRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonOutline({{x1, y0}, {x1, y1}, {x0, y1}, {x0, y1 - H4}, {x1 - H4, y1 - H4}, {x1 - H4, y0}});
     }},
    {T::vst2HoleHoriz, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Each hole sits in one half of the width, inset W8 from that half's sides and H4 from
         // top and bottom. The holes do not touch, so xor takes each out of the ellipse where it
         // lies inside it.
         return combined({ellipse(x0, y0, x1, y1), ellipse(x0 + W8, y0 + H4, x0 + W2 - W8, y1 - H4),
                          ellipse(x0 + W2 + W8, y0 + H4, x1 - W8, y1 - H4)},
                         RegionOp::Xor);
     }},
    {T::vst2HoleVert, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This is the vertical version: each hole sits in one half of the height, inset H8 within
         // its half and W4 from the sides.
         return combined({ellipse(x0, y0, x1, y1), ellipse(x0 + W4, y0 + H8, x1 - W4, y0 + H2 - H8),
                          ellipse(x0 + W4, y0 + H2 + H8, x1 - W4, y1 - H8)},
                         RegionOp::Xor);
     }},
    {T::vstCubeUpRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // One polyline strokes the front face, then the right side, then the top, retracing
         // shared edges. The region is the six-sided silhouette.
         return polygonWithRegion({{x1 - W3, y0 + H3}, {x0, y0 + H3}, {x0, y1}, {x1 - W3, y1}, {x1 - W3, y0 + H3},
                                   {x1, y0}, {x1, y1 - H3}, {x1 - W3, y1}, {x1 - W3, y0 + H3}, {x0, y0 + H3},
                                   {x0 + W3, y0}, {x1, y0}},
                                  {{x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x1, y0}, {x0 + W3, y0}, {x0, y0 + H3}});
     }},
    {T::vstCubeUpLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This mirrors vstCubeUpRight: the side face is on the left and the top slants toward the
         // left.
         return polygonWithRegion({{x0 + W3, y0 + H3}, {x1, y0 + H3}, {x1, y1}, {x0 + W3, y1}, {x0 + W3, y0 + H3},
                                   {x0, y0}, {x0, y1 - H3}, {x0 + W3, y1}, {x0 + W3, y0 + H3}, {x1, y0 + H3},
                                   {x1 - W3, y0}, {x0, y0}},
                                  {{x0, y0}, {x0, y1 - H3}, {x0 + W3, y1}, {x1, y1}, {x1, y0 + H3}, {x1 - W3, y0}});
     }},
    {T::vstCubeDownRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonWithRegion({{x1 - W3, y1 - H3}, {x0, y1 - H3}, {x0, y0}, {x1 - W3, y0}, {x1 - W3, y1 - H3},
                                   {x1 - W3, y0}, {x1, y0 + H3}, {x1, y1}, {x1 - W3, y1 - H3}, {x0, y1 - H3},
                                   {x0 + W3, y1}, {x1, y1}},
                                  {{x0, y0}, {x0, y1 - H3}, {x0 + W3, y1}, {x1, y1}, {x1, y0 + H3}, {x1 - W3, y0}});
     }},
    {T::vstCubeDownLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonWithRegion({{x0 + W3, y1 - H3}, {x1, y1 - H3}, {x1, y0}, {x0 + W3, y0}, {x0 + W3, y1 - H3},
                                   {x0 + W3, y0}, {x0, y0 + H3}, {x0, y1}, {x0 + W3, y1 - H3}, {x1, y1 - H3},
                                   {x1 - W3, y1}, {x0, y1}},
                                  {{x0, y0 + H3}, {x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x1, y0}, {x0 + W3, y0}});
     }},
    {T::vstCubeHalf, [](const ShapeBox& b) {
         SHAPE_BOX;
         // This is drawn like vstCubeUpRight but only 2·H3 tall, its top at y1 - 2·H3, so the box
         // above that stays outside the region.
         return polygonWithRegion({{x1 - W3, y1 - H3}, {x0, y1 - H3}, {x0, y1}, {x1 - W3, y1}, {x1 - W3, y1 - H3},
                                   {x1, y1 - 2 * H3}, {x1, y1 - H3}, {x1 - W3, y1}, {x1 - W3, y1 - H3},
                                   {x0, y1 - H3}, {x0 + W3, y1 - 2 * H3}, {x1, y1 - 2 * H3}},
                                  {{x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x1, y1 - 2 * H3}, {x0 + W3, y1 - 2 * H3},
                                   {x0, y1 - H3}});
     }},
    {T::vstRoofRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The front is a triangle and the right side a slope, both stroked in one path. The
         // silhouette is the five-sided outer boundary.
         return polygonWithRegion({{x1 - W3, y1}, {x1 - W3, y0 + H3}, {x0, y1}, {x1 - W3, y1}, {x1, y1 - H3},
                                   {x1, y0}, {x1 - W3, y0 + H3}},
                                  {{x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x1, y0}, {x1 - W3, y0 + H3}});
     }},
    {T::vstRoofLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonWithRegion({{x0, y0 + H3}, {x0, y1}, {x1 - W3, y1}, {x0, y0 + H3}, {x0 + W3, y0},
                                   {x1, y1 - H3}, {x1 - W3, y1}},
                                  {{x0, y0 + H3}, {x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x0 + W3, y0}});
     }},
    {T::vstRoofFront, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonWithRegion({{x1 - W3, y1}, {x1, y0}, {x0 + W3, y0}, {x0, y1}, {x1 - W3, y1}, {x1, y1 - H3},
                                   {x1, y0}},
                                  {{x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x1, y0}, {x0 + W3, y0}});
     }},
    {T::vstRoofBack, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonWithRegion({{x1 - W3, y1}, {x1 - W3, y0}, {x0, y0}, {x0, y1}, {x1 - W3, y1}, {x1, y1 - H3},
                                   {x1 - W3, y0}},
                                  {{x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x1 - W3, y0}, {x0, y0}});
     }},
    {T::vstPyramid, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The apex is at the top middle, with the front face and the right side face below it.
         // The silhouette is a quadrilateral.
         return polygonWithRegion({{x1 - W3, y1}, {x0 + W2, y0}, {x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x0 + W2, y0}},
                                  {{x0, y1}, {x1 - W3, y1}, {x1, y1 - H3}, {x0 + W2, y0}});
     }},
    {T::vstMoret, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonOutline({{x0, y0}, {x0, y0 + H4}, {x0 + W8, y0 + H4}, {x0 + W8, y1 - H4}, {x0, y1 - H4},
                                {x0, y1}, {x0 + W4, y1}, {x0 + W4, y1 - H8}, {x1 - W4, y1 - H8}, {x1 - W4, y1},
                                {x1, y1}, {x1, y1 - H4}, {x1 - W8, y1 - H4}, {x1 - W8, y0 + H4}, {x1, y0 + H4},
                                {x1, y0}, {x1 - W4, y0}, {x1 - W4, y0 + H8}, {x0 + W4, y0 + H8}, {x0 + W4, y0}});
     }},
    {T::vstZ, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Bars H4 tall run at top and bottom, joined by a diagonal band from the top bar's right
         // part to the bottom bar's left part.
         return polygonOutline({{x0, y0}, {x0, y0 + H4}, {x1 - W3, y0 + H4}, {x0, y1 - H4}, {x0, y1}, {x1, y1},
                                {x1, y1 - H4}, {x0 + W3, y1 - H4}, {x1, y0 + H4}, {x1, y0}});
     }},
    {T::vstN, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Strokes W4 wide run at left and right, joined by a diagonal band from the top-left to
         // the bottom-right.
         return polygonOutline({{x0, y0}, {x0, y1}, {x0 + W4, y1}, {x0 + W4, y0 + H3}, {x1 - W4, y1}, {x1, y1},
                                {x1, y0}, {x1 - W4, y0}, {x1 - W4, y1 - H3}, {x0 + W4, y0}});
     }},
    {T::vstMatta, [](const ShapeBox& b) {
         SHAPE_BOX;
         // There are four corner wedges, each returning to the centre point, so they meet only
         // there.
         return polygonOutline({{x0, y0}, {x0, y0 + H4}, {x0 + W2, y0 + H2}, {x0, y1 - H4}, {x0, y1}, {x0 + W4, y1},
                                {x0 + W2, y0 + H2}, {x1 - W4, y1}, {x1, y1}, {x1, y1 - H4}, {x0 + W2, y0 + H2},
                                {x1, y0 + H4}, {x1, y0}, {x1 - W4, y0}, {x0 + W2, y0 + H2}, {x0 + W4, y0}});
     }},
    {T::vstPistacheTop, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The region is the ellipse merged with the lower half rectangle: round on top, square
         // below.
         return combined({ellipse(x0, y0, x1, y1), rectangle(x0, y0 + H2, x1, y1)}, RegionOp::Union);
     }},
    {T::vstPistacheBottom, [](const ShapeBox& b) {
         SHAPE_BOX;
         return combined({ellipse(x0, y0, x1, y1), rectangle(x0, y0, x1, y0 + H2)}, RegionOp::Union);
     }},
    {T::vstPistacheLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The ellipse is merged with the right half rectangle, so only the left side stays round.
         return combined({ellipse(x0, y0, x1, y1), rectangle(x0 + W2, y0, x1, y1)}, RegionOp::Union);
     }},
    {T::vstPistacheRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         return combined({ellipse(x0, y0, x1, y1), rectangle(x0, y0, x0 + W2, y1)}, RegionOp::Union);
     }},
    {T::vst1Hole, [](const ShapeBox& b) {
         SHAPE_BOX;
         // Xor with the ellipse inset W4 and H4 cuts an oval hole in the rectangle.
         return combined({rectangle(x0, y0, x1, y1), ellipse(x0 + W4, y0 + H4, x1 - W4, y1 - H4)}, RegionOp::Xor);
     }},
    {T::vst1HoleBig, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The hole is inset only W8 and H8, so it is larger than vst1Hole's.
         return combined({rectangle(x0, y0, x1, y1), ellipse(x0 + W8, y0 + H8, x1 - W8, y1 - H8)}, RegionOp::Xor);
     }},
    {T::vstflower, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The petals are left, top, right and bottom, each half the box along one axis and its
         // middle third across. region.back() is the copy of the bottom petal, and only that copy
         // changes, so the stroked petal keeps y1.
         Outline o = combined({ellipse(x0, y0 + H3, x0 + W2, y1 - H3), ellipse(x0 + W3, y0, x1 - W3, y0 + H2),
                               ellipse(x0 + W2, y0 + H3, x1, y1 - H3), ellipse(x0 + W3, y0 + H2, x1 - W3, y1)},
                              RegionOp::Union);
         // The region's lower petal reaches one row further than the drawn one.
         o.region.back().shape.box.bottom = y0 + H;
         return o;
     }},
    {T::vstFatArrowUp, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The shaft is inset W8 from each side, and the head is the top H8 at full width.
         return polygonOutline({{x0 + W8, y1}, {x0 + W8, y0 + H8}, {x0, y0 + H8}, {x0 + W2, y0}, {x1, y0 + H8},
                                {x1 - W8, y0 + H8}, {x1 - W8, y1}});
     }},
    {T::vstFatArrowLeft, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonOutline({{x1, y0 + H8}, {x0 + W8, y0 + H8}, {x0 + W8, y0}, {x0, y0 + H2}, {x0 + W8, y1},
                                {x0 + W8, y1 - H8}, {x1, y1 - H8}});
     }},
    {T::vstFatArrowDown, [](const ShapeBox& b) {
         SHAPE_BOX;
         return polygonOutline({{x0 + W8, y0}, {x0 + W8, y1 - H8}, {x0, y1 - H8}, {x0 + W2, y1}, {x1, y1 - H8},
                                {x1 - W8, y1 - H8}, {x1 - W8, y0}});
     }},
    {T::vstFatArrowRight, [](const ShapeBox& b) {
         SHAPE_BOX;
         // The shaft is inset H8 from top and bottom, and the head is the right W8 at full height.
         return polygonOutline({{x0, y0 + H8}, {x1 - W8, y0 + H8}, {x1 - W8, y0}, {x1, y0 + H2}, {x1 - W8, y1},
                                {x1 - W8, y1 - H8}, {x0, y1 - H8}});
     }},
}};

#undef SHAPE_BOX

// Every row stands at its kind's position, so the lookup is an index.
constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < kRecipes.size(); ++i)
        if (std::size_t(kRecipes[i].kind) != i)
            return false;
    return true;
}
static_assert(rowsInOrder(), "outline recipes must stand in the order of TvelShapeType");

} // namespace

Outline outlineOf(TvelShapeType kind, const ShapeBox& box)
{
    const auto i = std::size_t(kind);
    // The table holds kShapeTypeCount - 1 rows, so the last kind, like any value past it, throws
    // std::invalid_argument instead of reading past the table.
    if (i >= kRecipes.size())
        throw std::invalid_argument("the user shape has no outline recipe");
    return kRecipes[i].recipe(box);
}

// Draws with whatever pen and brush the canvas holds at the time.
void drawPrimitive(Canvas& canvas, const OutlinePrimitive& p)
{
    const Rect& r = p.box;
    switch (p.kind) {
    case Kind::Polygon: canvas.polygon(p.points); break;
    case Kind::Rectangle: canvas.rectangle(r); break;
    case Kind::Ellipse: canvas.ellipse(r); break;
    case Kind::RoundRect: canvas.roundRect(r.left, r.top, r.right, r.bottom, p.cornerWidth, p.cornerHeight); break;
    case Kind::Pie: canvas.pie(r.left, r.top, r.right, r.bottom, p.from.x, p.from.y, p.to.x, p.to.y); break;
    }
}

void drawOutline(Canvas& canvas, const Outline& outline)
{
    // Strokes are drawn in list order, so a later primitive paints over an earlier one.
    for (const OutlinePrimitive& p : outline.strokes)
        drawPrimitive(canvas, p);
}

QRegion primitiveRegion(const Canvas& canvas, const OutlinePrimitive& p)
{
    switch (p.kind) {
    // An empty point list gives an empty region.
    case Kind::Polygon: return p.points.empty() ? QRegion() : canvas.polygonRegion(p.points, true);
    case Kind::Rectangle: return canvas.rectRegion(p.box);
    case Kind::RoundRect: return canvas.roundRectRegion(p.box, p.cornerWidth, p.cornerHeight);
    case Kind::Ellipse:
    case Kind::Pie: break; // no recipe clips to a pie; its ellipse is the nearest region
    }
    return canvas.ellipseRegion(p.box);
}

QRegion outlineRegion(const Canvas& canvas, const Outline& outline)
{
    // An outline with no region parts gives an empty region.
    QRegion region;
    bool first = true;
    for (const RegionPart& part : outline.region) {
        // An outlinePoints part takes the first stroke's region, or an empty one if there are no
        // strokes. Any other part uses its own shape.
        const QRegion r = part.outlinePoints ? (outline.strokes.empty() ? QRegion()
                                                                       : primitiveRegion(canvas, outline.strokes.front()))
                                             : primitiveRegion(canvas, part.shape);
        // The first part's op is ignored. Later parts merge by Union, by Intersect, or by Xor for
        // any other op.
        if (first)
            region = r;
        else if (part.op == RegionOp::Union)
            region = region.united(r);
        else if (part.op == RegionOp::Intersect)
            region = region.intersected(r);
        else
            region = region.xored(r);
        first = false;
    }
    return region;
}

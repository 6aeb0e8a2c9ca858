/*
 * Paints one shape. paintShape takes the style's pen and brush, lays out the box, fills the region
 * of a user polygon or a catalogue outline with a gradient when asked, draws the outline and then
 * the caption. fillInside clips the gradient to the region and readies a clear brush and the
 * style's pen.
 */
#include "shapes/shape_painter.h"

#include "shapes/gradient_fill.h"
#include "shapes/outline_catalogue.h"

#include <QRegion>

namespace {

bool isSquareKind(TvelShapeType kind)
{
    return kind == TvelShapeType::vstSquare || kind == TvelShapeType::vstRoundSquare ||
           kind == TvelShapeType::vstCircle;
}

// Fills region with the gradient and leaves the canvas ready to stroke the outline over it.
void fillInside(Canvas& canvas, const ShapeStyle& style, const QRegion& region, int width, int height,
                const PaintTransform& t)
{
    canvas.brush.style = BrushStyle::Solid;
    canvas.setClipRegion(region);
    paintGradientFill(canvas, style.fillDirection, style.brush.color, style.gradientColor, width, height, t);
    canvas.clearClip();
    // The clear brush keeps the stroked outline from covering the gradient; the pen's colour,
    // width and style are then reset from the style.
    canvas.brush.style = BrushStyle::Clear;
    canvas.pen.color = style.pen.color;
    canvas.pen.width = style.pen.width;
    canvas.pen.style = style.pen.style;
}

} // namespace

ShapeBox paintShape(Canvas& canvas, const ShapeStyle& style, int width, int height, const PaintTransform& t)
{
    canvas.pen = style.pen;
    canvas.brush = style.brush;
    const ShapeBox box = makeShapeBox(width, height, style.pen.width, t, isSquareKind(style.kind));

    if (style.kind == TvelShapeType::vstUser) {
        const std::vector<Point> points = userPolygonPoints(style.userPoints, box);
        // An empty point list skips both the fill and the polygon, while polyline mode still
        // passes it to polyline.
        if (style.polyLineMode) {
            canvas.polyline(points);
        } else {
            if (style.gradient && !points.empty())
                fillInside(canvas, style, canvas.polygonRegion(points, true), width, height, t);
            if (!points.empty())
                canvas.polygon(points);
        }
    } else {
        const Outline outline = outlineOf(style.kind, box);
        if (style.gradient)
            fillInside(canvas, style, outlineRegion(canvas, outline), width, height, t);
        drawOutline(canvas, outline);
    }

    if (style.drawCaption)
        drawCaption(canvas, style.caption, width, height, box, t);
    return box;
}

Rect selectionMarker(const ShapeBox& box)
{
    // With x0 10 and W 41, the centre is column 30 and the marker spans 26 to 34.
    const int cx = box.x0 + box.W2, cy = box.y0 + box.H2;
    return {cx - 4, cy - 4, cx + 4, cy + 4};
}

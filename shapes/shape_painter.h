#pragma once
// Painting one shape onto any canvas: the one drawing routine behind the shape control, the Draw
// window's burning of shapes into frames and `zoetra-cli shape`.
//
// The order: the canvas takes the shape's pen and brush; the shape box is laid out; with a
// gradient, the outline's region becomes the canvas's clip, the fill paints the whole control
// area, the clip is removed (any clip the canvas had before is gone too) and the outline is
// stroked with a clear brush; without one the outline is drawn filled with the brush. A user
// shape in polyline mode is an open line, never filled. Then the caption, unless the caller
// draws its own.

#include "platform/canvas.h"
#include "shapes/shape_box.h"
#include "shapes/shape_caption.h"
#include "shapes/shape_kinds.h"
#include "shapes/user_polygon.h"

#include <vector>

struct ShapeStyle {
    TvelShapeType kind = TvelShapeType::vstRectangle;
    Pen pen;
    Brush brush;
    bool gradient = false;
    TColor gradientColor = clBlack;
    TvelFillDirection fillDirection = TvelFillDirection::vgdUp;
    bool polyLineMode = false;
    std::vector<UserPoint> userPoints{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    CaptionStyle caption;
    bool drawCaption = true; // false when the owner draws over the shape itself
};

// Paints a shape of width by height (control coordinates) through the transform; returns the
// shape box it used.
ShapeBox paintShape(Canvas& canvas, const ShapeStyle& style, int width, int height,
                    const PaintTransform& transform = {});

// The selection marker's rectangle: 9 by 9 pixels around the box's centre.
Rect selectionMarker(const ShapeBox& box);

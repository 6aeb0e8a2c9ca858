#pragma once
// The Draw window's tool-bar and menu pictures, drawn in code (the program carries no picture
// resources): one per raster tool and per tool-bar command.

#include <QIcon>

enum class DrawIcon {
    Pointer,
    Rectangle,
    Line,
    Ellipse,
    RoundRect,
    Freehand,
    FloodFill,
    Select,
    Paste,
    Dropper,
    Erase,
    ClearBrush,
    SolidBrush,
    TextGadget,
    GradientGadget,
    ShapeGadget,
    MoveShape,
    SizeShape,
    MoveShapeText,
    RotateShapeText,
    SizeToFrame,
    PaintShape,
    UpdateFrame,
};

// A 20 by 20 picture of the command.
QIcon drawIcon(DrawIcon icon);

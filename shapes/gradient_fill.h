#pragma once
// The 26 gradient fills.
//
// A fill paints the whole control area (width by height, in control coordinates) in bands of
// stepped colour through the paint transform; the canvas's clip (the outline's region) decides
// what shows. Each direction is a table row: its step count, the divisor of its colour ramp,
// whether it runs from the gradient colour to the brush colour, and the shapes of one step.
//
// Step k of a ramp with divisor d has, per channel, S + mulDiv(k, E - S, d) taken modulo 256,
// where S and E are the start and end colours; so step 0 is S and step d is E, and a divisor of
// 0 (vgdHorizCenter on a control 1 pixel wide) gives S - 1 in every channel.
//
// The canvas is left with a solid pen in copy mode and a solid brush of the last step's colour;
// a caller that strokes an outline afterwards sets its own pen and brush again.

#include "platform/color.h"
#include "shapes/shape_box.h"
#include "shapes/shape_kinds.h"

class Canvas;

TColor gradientStepColor(TColor start, TColor end, int k, int divisor);

// Start and end colour of a direction: most run from the brush colour to the gradient colour;
// vgdDown, vgdRight, vgdRectOut and vgdCircOut run the other way.
bool fillStartsAtGradientColor(TvelFillDirection direction);

void paintGradientFill(Canvas& canvas, TvelFillDirection direction, TColor brushColor, TColor gradientColor,
                       int width, int height, const PaintTransform& transform);

#pragma once
// The caption of a shape: placed centred or at a point, turned by an angle, drawn without a
// background in the font's colour.
//
// The caption is written into a white scratch bitmap the size of the control (scaled) and that
// bitmap is drawn over the shape with white as its colour key, so a caption in pure white does
// not show. Its placement is worked out in the control's own (scaled) coordinates, never in the
// canvas's: a caption wider than the shape box starts 5 pixels from the left (likewise for the
// height), and it does so in the same place whether the shape paints itself or is painted into a
// frame at an offset.
//
// Font heights follow the platform's convention: negative is the character height, positive the
// cell height. The caption's font height is scaled by the vertical scale; the turned text is
// drawn with a cell height of its absolute value and escapement of CaptionAngle (degrees,
// counter-clockwise, taken modulo 360) about the text's start point.

#include "platform/canvas.h"
#include "shapes/shape_box.h"

#include <string>

struct CaptionStyle {
    std::string text;
    Font font;
    bool centered = true;
    int x = 0; // control coordinates, used when not centred
    int y = 0;
    int angle = 0; // degrees, counter-clockwise
};

// The platform's signed font height of font (see above).
int fontHeight(const Font& font);
// The font with its height scaled by sy (at least one pixel, at most Font::kMaxPixelHeight).
Font scaledFont(const Font& font, double sy);

// Where the caption's text starts in the scratch bitmap.
Point captionOrigin(const CaptionStyle& caption, int textWidth, int textHeight, int width, int height,
                    const ShapeBox& box, const PaintTransform& transform);

// Draws the caption of a control of width by height; an empty text draws nothing. Needs a
// running QGuiApplication, as all text drawing does.
void drawCaption(Canvas& canvas, const CaptionStyle& caption, int width, int height, const ShapeBox& box,
                 const PaintTransform& transform);

#pragma once
// How the Draw window's gadgets paint themselves into the picture, without a widget: the text
// label (plain or with a shadow), the gradient text and the actors. The shape gadget paints
// through the shapes library's paintShape.
//
// Positions are in the picture's pixels. The text label and the gradient text paint only when
// their top-left corner lies on the picture (gadgetCornerOnPicture); the window asks before it
// calls. Every paint goes through the picture's canvas and leaves its state as the window's
// drawing state expects: the text paints leave the brush clear.

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/geometry.h"

#include <QImage>

#include <string>

// Whether a gadget whose top-left corner is at topLeft (in the picture's pixels) starts on a
// picture of width by height.
bool gadgetCornerOnPicture(Point topLeft, int width, int height);

// The label's "Paint": the canvas takes the font, the brush becomes clear and the caption is
// written with its cell's top-left at p.
void paintLabelText(Canvas& canvas, const Font& font, const std::string& caption, Point p);

// The label's "Paint Shadow": the caption first in the canvas's brush colour 4 pixels right of
// and below p, then in the font's own colour at p; the brush ends clear.
void paintLabelShadow(Canvas& canvas, const Font& font, const std::string& caption, Point p);

// The gradient text's "Paint": its picture (white meaning transparent, as the control shows
// it) drawn at p without its white pixels.
void paintGradientText(Canvas& canvas, const QImage& picture, Point p);

// An actor's "Paint": its picture drawn at p with its transparency (an empty one draws
// nothing).
void paintActor(Canvas& canvas, const Bitmap& actor, Point p);

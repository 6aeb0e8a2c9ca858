#pragma once
// The picture of the gradient text control, made without a widget: one or more lines of text
// whose letters are filled with a colour gradient, everything else white (the control draws
// white as transparent).
//
// How the picture is made:
// 1. The lines are joined with a carriage return between them (none after the last).
// 2. The text is measured with word wrap from the control's width (a word wider than that
//    still takes one line and widens the result); the picture and the control take the
//    measured size.
// 3. The picture is filled with the gradient from the begin colour to the end colour, per
//    channel begin + mulDiv(k, end − begin, d) modulo 256, in steps k = 0..d:
//    - gsHorizontal: 256 vertical bands, band k from x = mulDiv(k, w, 256) to mulDiv(k + 1, w, 256);
//    - gsVertical: the same with horizontal bands;
//    - gsRectangle: nested rectangles for k = 1..256 from (k·w/510, k·h/510) to
//      (w + 1 − k·w/510, h + 1 − k·h/510) (truncated, right and bottom edges exclusive), in step k − 1;
//    - gsVertCenter: n = h div 2, for k = 0..n the rows k and h − k − 1 in step k of d = n, so
//      the colours run from the top and the bottom edge toward the middle;
//    - gsHorizCenter: the same with columns, n = w div 2.
//    For a centre style on a text less than 2 pixels high (or wide) n is 0 and every step is
//    begin − 1 per channel (mulDiv's −1), not a division by zero.
// 4. A mask is filled white and the text drawn on it in the font's colour, without
//    antialiasing, wrapped and aligned as measured. Where the mask is black the gradient stays;
//    every other pixel takes the mask's colour. So a black font shows the gradient through its
//    letters and a font of another colour draws solid letters in that colour; white pixels of
//    the gradient itself become transparent too.

#include "platform/canvas.h"
#include "platform/color.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

enum class TGradientStyle { gsHorizontal, gsVertical, gsRectangle, gsVertCenter, gsHorizCenter };
enum class TJustification { jLeft, jCenter, jRight };

struct GradTextLook {
    TColor beginColor = clYellow;
    TColor endColor = clRed;
    TGradientStyle gradientStyle = TGradientStyle::gsVertical;
    TJustification justification = TJustification::jCenter;
    Font font = defaultFont();

    // Times New Roman, 18 points, bold italic, black.
    static Font defaultFont();
    friend bool operator==(const GradTextLook&, const GradTextLook&) = default;
};

// The lines joined with a carriage return (character 13) between them.
QString joinGradTextLines(const QStringList& lines);
// A text split into lines at CR LF, CR or LF.
QStringList splitGradTextLines(const QString& text);

// Step k of d of the gradient from begin to end (see above).
TColor gradientStep(TColor begin, TColor end, int k, int d);

// Fills the whole of an RGB32 image with the gradient of the style.
void fillGradient(QImage& image, TColor begin, TColor end, TGradientStyle style);

// The size the joined text takes with word wrap within `width`. Needs a QGuiApplication.
QSize measureGradText(const QString& joined, const Font& font, TJustification justification, int width);

// The picture (RGB32, white meaning transparent) of the joined text in `size`, normally the
// measured one; a null image for an empty size. Needs a QGuiApplication.
QImage renderGradText(const QString& joined, const GradTextLook& look, QSize size);

// The picture with white made fully transparent (ARGB32), ready to be drawn over anything.
QImage whiteToTransparent(const QImage& picture);
// The picture with the pixels of colour key made fully transparent (ARGB32): a colour-keyed
// picture (an actor, a text on a background) as a widget shows it.
QImage keyToTransparent(const QImage& picture, TColor key);

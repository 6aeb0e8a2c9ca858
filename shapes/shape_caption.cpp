/*
 * Works out the caption's signed font height, scales it and places the text. It then draws the
 * text into a white scratch bitmap the size of the scaled control and copies that onto the canvas
 * at the transform's offset, with white as transparent.
 */
#include "shapes/shape_caption.h"

#include "platform/bitmap.h"
#include "shapes/shape_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int fontHeight(const Font& font)
{
    // Pixel height wins, then cell height. A negative size gives a cell height of its magnitude,
    // and a positive size counts as points at 96 per inch, so 12 gives -16.
    if (font.pixelHeight > 0)
        return -font.pixelHeight;
    if (font.cellHeight > 0)
        return font.cellHeight;
    if (font.size < 0)
        return -font.size;
    return -roundEven(font.size * 96.0 / 72.0);
}

Font scaledFont(const Font& font, double sy)
{
    Font f = font;
    const int h = std::clamp(roundEven(fontHeight(font) * sy), -Font::kMaxPixelHeight, Font::kMaxPixelHeight);
    f.pixelHeight = 0;
    f.cellHeight = 0;
    if (h < 0)
        f.pixelHeight = -h;
    else
        f.cellHeight = std::max(h, 1);
    return f;
}

Point captionOrigin(const CaptionStyle& caption, int textWidth, int textHeight, int width, int height,
                    const ShapeBox& box, const PaintTransform& t)
{
    if (!caption.centered)
        return {t.scaleX(caption.x), t.scaleY(caption.y)};
    // The box's last column and row in the control's own (scaled) coordinates.
    const int lastColumn = box.x1 - t.ox;
    const int lastRow = box.y1 - t.oy;
    const int dx = textWidth > lastColumn ? 5 : (t.scaleX(width) - textWidth) / 2;
    const int dy = textHeight > lastRow ? 5 : (t.scaleY(height) - textHeight) / 2;
    return {dx, dy};
}

void drawCaption(Canvas& canvas, const CaptionStyle& caption, int width, int height, const ShapeBox& box,
                 const PaintTransform& t)
{
    if (caption.text.empty())
        return;
    const int bw = t.scaleX(width), bh = t.scaleY(height);
    // Nothing is drawn when the scaled area is empty or larger than Bitmap::kMaxPixels; the
    // product is taken in 64 bits so it cannot overflow int.
    if (bw <= 0 || bh <= 0 || std::int64_t(bw) * bh > Bitmap::kMaxPixels)
        return;
    Bitmap scratch(bw, bh, pf24bit);
    scratch.fill(clWhite);
    Canvas& text = scratch.canvas();
    text.font = scaledFont(caption.font, t.sy);
    const int tw = text.textWidth(caption.text);
    const int th = text.textHeight(caption.text);
    const Point at = captionOrigin(caption, tw, th, width, height, box, t);

    Font turned = text.font;
    turned.cellHeight = std::abs(fontHeight(text.font));
    turned.pixelHeight = 0;
    turned.style.strikeOut = false;
    // Escapement is in tenths of a degree, so an angle of 450 gives 900; a negative angle stays
    // negative, since % keeps the sign.
    turned.escapement = (caption.angle % 360) * 10;
    text.font = turned;
    text.brush.style = BrushStyle::Clear;
    text.textOut(at.x, at.y, caption.text);
    canvas.drawTransparent(t.ox, t.oy, scratch, clWhite);
}

/*
 * Paints the label, gradient text and actor gadgets through the canvas's font, brush and draw
 * calls.
 */
#include "draw/model/gadget_painting.h"

bool gadgetCornerOnPicture(Point topLeft, int width, int height)
{
    return topLeft.x >= 0 && topLeft.x < width && topLeft.y >= 0 && topLeft.y < height;
}

void paintLabelText(Canvas& canvas, const Font& font, const std::string& caption, Point p)
{
    canvas.font = font;
    canvas.brush.style = BrushStyle::Clear;
    canvas.textOut(p.x, p.y, caption);
}

void paintLabelShadow(Canvas& canvas, const Font& font, const std::string& caption, Point p)
{
    canvas.font = font;
    canvas.brush.style = BrushStyle::Clear;
    // The shadow's text colour is the canvas's brush colour as it stood before this call.
    canvas.font.color = canvas.brush.color;
    canvas.textOut(p.x + 4, p.y + 4, caption);
    // Restored so the second textOut, at p itself, writes over the shadow in the font's own
    // colour.
    canvas.font.color = font.color;
    canvas.textOut(p.x, p.y, caption);
}

void paintGradientText(Canvas& canvas, const QImage& picture, Point p)
{
    if (picture.isNull())
        return;
    // The picture goes through an RGB32 copy into a Bitmap, which drawTransparent then draws with
    // white as the key.
    const Bitmap copy = Bitmap::fromQImage(picture.convertToFormat(QImage::Format_RGB32));
    canvas.drawTransparent(p.x, p.y, copy, clWhite);
}

void paintActor(Canvas& canvas, const Bitmap& actor, Point p)
{
    if (actor.empty())
        return;
    canvas.draw(p.x, p.y, actor);
}

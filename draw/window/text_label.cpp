/*
 * TTextLabel keeps a caption and a font, and every change that really alters one of them renders
 * the text again into shown_, an image whose transparent background comes from a keyed colour. The
 * paint event only draws shown_, and render() also fixes the widget's size to that image, so the
 * label is always exactly as large as its text. A right click pops up the menu handed in from
 * outside; the QPointer becomes null if that menu is deleted, and then nothing pops up.
 */
#include "draw/window/text_label.h"

#include "draw/model/gradient_text_image.h"
#include "platform/bitmap.h"

#include <QContextMenuEvent>
#include <QPainter>

TTextLabel::TTextLabel(QWidget* parent) : TMouseControl(parent) { render(); }

void TTextLabel::setCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    render();
}

void TTextLabel::setTextFont(const Font& font)
{
    if (font == font_)
        return;
    font_ = font;
    render();
}

void TTextLabel::render()
{
    // The text is written on a background of another colour, which then becomes transparent.
    const TColor background = (font_.color & 0xFFFFFF) == clWhite ? clBlack : clWhite;
    // This 1 by 1 bitmap only serves to measure the text in the font.
    Bitmap measure(1, 1, pf24bit);
    measure.canvas().font = font_;
    const int w = std::max(1, measure.canvas().textWidth(caption_));
    // An empty caption is 1 pixel wide but keeps the height of a line ("X"), and neither size is
    // ever below 1.
    const int h = std::max(1, measure.canvas().textHeight(caption_.empty() ? std::string("X") : caption_));
    Bitmap text(w, h, pf24bit);
    text.fill(background);
    Canvas& c = text.canvas();
    c.font = font_;
    // With a clear brush, textOut writes only the glyphs, so the rest stays background and becomes
    // transparent.
    c.brush.style = BrushStyle::Clear;
    c.textOut(0, 0, caption_);
    shown_ = keyToTransparent(text.toQImage(), background);
    setFixedSize(shown_.size());
    update();
}

void TTextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

void TTextLabel::contextMenuEvent(QContextMenuEvent* event)
{
    if (popupmenu_)
        popupmenu_->popup(event->globalPos());
}

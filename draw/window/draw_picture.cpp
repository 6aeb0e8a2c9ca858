/*
 * Owns the edited bitmap and ties it to the control. The bitmap's change callback resizes and
 * repaints the control. loadPicture copies a picture into the bitmap as opaque 24-bit pixels.
 */
#include "draw/window/draw_picture.h"

#include "platform/canvas.h"

#include <QImage>
#include <QPainter>

TDrawPicture::TDrawPicture(QWidget* parent) : TMouseControl(parent)
{
    setObjectName("pic");
    // The callback captures this; the destructor clears it, so a later change to the bitmap does
    // not call into a destroyed widget.
    bitmap_.onChange = [this](Graphic&) { bitmapChanged(); };
    // The first call sizes the control to the bitmap as constructed.
    bitmapChanged();
}

TDrawPicture::~TDrawPicture() { bitmap_.onChange = nullptr; }

void TDrawPicture::loadPicture(const Bitmap& picture)
{
    bitmap_.setSize(picture.width(), picture.height());
    bitmap_.setPixelFormat(pf24bit);
    bitmap_.setTransparent(false);
    Bitmap opaque = picture;
    // Transparency is turned off on the copy so every pixel is copied, those of the transparent
    // colour included.
    opaque.setTransparent(false);
    bitmap_.canvas().copyRect(Rect{0, 0, picture.width(), picture.height()}, opaque,
                              Rect{0, 0, picture.width(), picture.height()});
    bitmapChanged();
}

void TDrawPicture::bitmapChanged()
{
    const QSize size(bitmap_.width(), bitmap_.height());
    if (size != this->size()) {
        setFixedSize(size);
        // resized is emitted only when the size really changed; a plain repaint does not emit it.
        emit resized(this);
    }
    update();
}

void TDrawPicture::paintEvent(QPaintEvent*)
{
    if (bitmap_.empty())
        return;
    QPainter painter(this);
    if (bitmap_.pixelFormat() == pf24bit) {
        painter.drawImage(0, 0, bitmap_.toQImage());
        return;
    }
    // A bitmap that is not 24-bit is converted on a copy just for painting, leaving its format
    // unchanged.
    Bitmap shown = bitmap_;
    shown.setPixelFormat(pf24bit);
    painter.drawImage(0, 0, shown.toQImage());
}

/*
 * Keeps a 32-bit image of the actor's picture for painting, with the control sized to it and the
 * transparent colour keyed out when the picture is transparent.
 */
#include "draw/window/actor_image.h"

#include "draw/model/gradient_text_image.h"

#include <QPainter>

TActorImage::TActorImage(QWidget* parent) : TMouseControl(parent) {}

void TActorImage::setPicture(const Bitmap& picture)
{
    if (picture.empty()) {
        shown_ = QImage();
        // An empty picture shrinks the control to nothing, so it covers nothing.
        setFixedSize(0, 0);
        update();
        return;
    }
    Bitmap copy = picture;
    // The conversion to 24 bits works on a copy, leaving the caller's bitmap in its own format.
    copy.setPixelFormat(pf24bit);
    shown_ = picture.transparent() ? keyToTransparent(copy.toQImage(), picture.transparentColor())
                                   : copy.toQImage().convertToFormat(QImage::Format_ARGB32);
    setFixedSize(shown_.size());
    update();
}

void TActorImage::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

/*
 * Paints its own bitmap surface_, centred, in place of QLabel's content whenever hasSurface_ is
 * set. play, showBitmap and clearPicture each detach the previous onChange callback before
 * replacing surface_. That stops earlier painters' draws from requesting repaints of this control.
 */
#include "widgets/preview_image.h"

#include "gif/gif_image.h"
#include "platform/canvas.h"

#include <QImage>
#include <QMetaObject>
#include <QPainter>

TPreviewImage::TPreviewImage(QWidget* parent) : QLabel(parent) {}

TPreviewImage::~TPreviewImage() { surface_.onChange = {}; }

void TPreviewImage::showBitmap(const Bitmap& bitmap)
{
    surface_.onChange = {};
    surface_ = bitmap;
    surface_.setTransparent(false);
    hasSurface_ = !surface_.empty();
    update();
}

void TPreviewImage::play(TGIFImage& gif)
{
    surface_.onChange = {};
    // An empty or zero-sized GIF shows nothing.
    if (gif.GetEmpty() || gif.GetWidth() <= 0 || gif.GetHeight() <= 0) {
        clearPicture();
        return;
    }
    surface_ = Bitmap(gif.GetWidth(), gif.GetHeight(), pf24bit);
    const QColor background = palette().color(backgroundRole());
    // TColor holds red in the low byte and blue in bits 16-23: pure red is 0xFF.
    surface_.fill(TColor(background.red() | background.green() << 8 | background.blue() << 16));
    hasSurface_ = true;
    // Painting may come from the painter's hand-off to this thread or from this thread itself.
    surface_.onChange = [this](Graphic&) { QMetaObject::invokeMethod(this, [this] { update(); }); };
    gif.Draw(surface_.canvas(), Rect{0, 0, gif.GetWidth(), gif.GetHeight()});
    update();
}

void TPreviewImage::clearPicture()
{
    surface_.onChange = {};
    surface_ = Bitmap();
    hasSurface_ = false;
    clear();
    update();
}

void TPreviewImage::paintEvent(QPaintEvent* event)
{
    if (!hasSurface_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QImage image = surface_.toQImage();
    QSize size = image.size();
    // Fitted example: a 400x300 image in a 200x200 control is drawn at 200x150 from y=25.
    // Unfitted, a larger image gets negative offsets and is cut on all sides.
    if (fitted_ && (size.width() > width() || size.height() > height())) {
        size.scale(this->size(), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(QRect((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height()),
                      image);
}

void TPreviewImage::setFitted(bool fitted)
{
    fitted_ = fitted;
    update();
}

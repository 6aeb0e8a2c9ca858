/*
 * Plays a GIF image's painters onto a Bitmap this widget owns and shows that bitmap centred, each
 * pixel enlarged by the zoom. play stops the painters, detaches the bitmap's change callback and
 * builds a new bitmap, sized from the visible area or from the logical screen reduced by
 * previewDivisor. It fills the bitmap with the palette's Base colour and any background picture,
 * reattaches a callback that queues update(), and asks the image to draw. paintEvent then copies
 * the bitmap to the screen. clear, setImage and the destructor stop the painters first, so none is
 * left drawing into a bitmap that is replaced or gone.
 */
#include "explorer/animation_view.h"

#include "explorer/model/preview_geometry.h"
#include "gif/gif_image.h"
#include "platform/canvas.h"

#include <QMetaObject>
#include <QPainter>

#include <algorithm>

TAnimationView::TAnimationView(QWidget* parent) : QWidget(parent) { setObjectName("ImagePreview"); }

TAnimationView::~TAnimationView()
{
    stop();
    // Detached after the painters stop, so later changes of the bitmap no longer queue an update
    // on this widget.
    surface_.onChange = {};
}

void TAnimationView::setImage(TGIFImage* gif)
{
    // Stopped before gif_ changes, because stop() reaches the painters only through gif_.
    stop();
    gif_ = gif;
}

void TAnimationView::setBackground(const QImage& picture, bool tiled)
{
    background_ = picture;
    tiledBackground_ = tiled;
}

void TAnimationView::stop()
{
    if (gif_)
        gif_->StopPainters();
}

void TAnimationView::clear()
{
    stop();
    // The callback is dropped before the bitmap is replaced by an empty one.
    surface_.onChange = {};
    surface_ = Bitmap();
    divisor_ = 1;
    setMinimumSize(0, 0);
    update();
}

void TAnimationView::play(TGIFPaintOptions options, bool fill, QSize visibleArea)
{
    stop();
    surface_.onChange = {};
    // An empty image or one with a non-positive logical screen shows nothing at all.
    if (!gif_ || gif_->GetEmpty() || gif_->GetWidth() <= 0 || gif_->GetHeight() <= 0) {
        clear();
        return;
    }
    int w = 0, h = 0;
    if (fill) {
        divisor_ = 1;
        w = std::max(visibleArea.width(), 1);
        h = std::max(visibleArea.height(), 1);
        // The visible area is reduced by the divisor previewDivisor gives for it, but divisor_
        // stays 1 because the screen itself is not scaled down here; the image is stretched or
        // tiled over the smaller bitmap.
        const int d = previewDivisor(w, h);
        w /= d, h /= d;
    } else {
        divisor_ = previewDivisor(gif_->GetWidth(), gif_->GetHeight());
        // Rounds up: a 1001 pixel wide screen at divisor 2 gives (1001 + 1) / 2 = 501 columns, so
        // the last column is not lost.
        w = (gif_->GetWidth() + divisor_ - 1) / divisor_;
        h = (gif_->GetHeight() + divisor_ - 1) / divisor_;
    }
    fill_ = fill;
    // In fill mode there is no minimum, so the scroll area can shrink the view to its viewport.
    // Otherwise the minimum is the bitmap times the zoom: 501 x 300 at zoom 3 needs 1503 x 900.
    setMinimumSize(fill ? QSize(0, 0) : QSize(w, h) * zoom_);
    surface_ = Bitmap(w, h, pf24bit);
    const QColor window = palette().color(QPalette::Base);
    // TColor takes red in the low byte, then green, then blue.
    surface_.fill(TColor(window.red() | window.green() << 8 | window.blue() << 16));
    if (!background_.isNull()) {
        QImage target = surface_.toQImage();
        QPainter painter(&target);
        if (tiledBackground_)
            painter.fillRect(target.rect(), QBrush(background_));
        else
            painter.drawImage(0, 0, background_);
    }
    // Painting comes from the painter's hand-off to this thread or from this thread itself.
    surface_.onChange = [this](Graphic&) { QMetaObject::invokeMethod(this, [this] { update(); }); };
    // Paint options are set only when they differ from the image's current ones.
    if (gif_->PaintOptions != options)
        gif_->SetPaintOptions(options);
    gif_->Draw(surface_.canvas(), Rect{0, 0, w, h});
    update();
}

void TAnimationView::setZoom(int zoom)
{
    // Zoom outside 1 to 16 is clamped: 0 becomes 1 and 20 becomes 16.
    zoom_ = std::clamp(zoom, 1, 16);
    if (!fill_ && !surface_.empty())
        setMinimumSize(QSize(surface_.width(), surface_.height()) * zoom_);
    update();
}

void TAnimationView::paintEvent(QPaintEvent*)
{
    if (surface_.empty())
        return;
    QPainter painter(this);
    const QImage image = surface_.toQImage();
    // A filled bitmap already matches the viewport, so it is drawn at zoom 1.
    const int zoom = fill_ ? 1 : zoom_;
    const QSize shown = image.size() * zoom;
    // Centred inside the widget. A 600 pixel image in an 800 pixel widget starts at x = 100; an
    // image larger than the widget starts at 0, so its top left stays visible.
    const QRect target(std::max(0, (width() - shown.width()) / 2), std::max(0, (height() - shown.height()) / 2),
                       shown.width(), shown.height());
    painter.drawImage(target, image); // nearest neighbour: no smoothing is asked for
}

/*
 * Turns one GIF frame into an ARGB picture and draws it on a zoomed view of the logical screen
 * with a margin on each side, and reports the colour under the mouse. framePicture maps every
 * pixel index through a 256-entry table built from the frame's active colour map. setFrame caches
 * that picture, drops any composed screen and resizes the view through setZoom. paintEvent fills
 * only the exposed rectangle, clipping the frame, or the composed screen, to it. mouseMoveEvent
 * maps the mouse through framePixelAt to a frame pixel and passes its index and colour to
 * onColorInfo.
 */
#include "explorer/frame_view.h"

#include "explorer/model/preview_geometry.h"
#include "gif/gif_color_map.h"
#include "gif/gif_sub_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// A 16 x 16 tile: light 8-pixel squares at top left and bottom right on a darker fill. It is
// painted before the zoom is applied, so it keeps this size.
QBrush checkerboard()
{
    QPixmap tile(16, 16);
    tile.fill(QColor(0xCC, 0xCC, 0xCC));
    QPainter p(&tile);
    p.fillRect(0, 0, 8, 8, QColor(0xF4, 0xF4, 0xF4));
    p.fillRect(8, 8, 8, 8, QColor(0xF4, 0xF4, 0xF4));
    return QBrush(tile);
}

} // namespace

QImage framePicture(TGIFSubImage& frame)
{
    // The pixel data must be exactly width x height bytes: 10 x 4 needs 40. The product is taken
    // in 64 bits, so 65535 x 65535 does not overflow.
    if (frame.Empty() || frame.DataSize() != std::int64_t(frame.Width()) * frame.Height())
        return {};
    QRgb colors[256];
    TGIFColorMap& table = frame.ActiveColorMap();
    const int count = table.Count();
    const std::uint8_t* rgb = table.Data();
    for (int i = 0; i < 256; ++i) {
        // An index at or past the table's count uses entry 0; an empty table makes every entry
        // black.
        const int c = i < count ? i : 0;
        colors[i] = count > 0 ? qRgb(rgb[3 * c], rgb[3 * c + 1], rgb[3 * c + 2]) : qRgb(0, 0, 0);
    }
    const int transparent = frame.TransparentIndex();
    // A transparent index outside 0 to 255 is ignored.
    if (transparent >= 0 && transparent < 256)
        colors[transparent] = qRgba(0, 0, 0, 0);
    QImage picture(frame.Width(), frame.Height(), QImage::Format_ARGB32);
    // The loops read exactly width x height bytes, the size checked above.
    const TGIFPixels pixels = frame.ReadPixels();
    const std::uint8_t* in = pixels.data();
    for (int y = 0; y < frame.Height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < frame.Width(); ++x)
            out[x] = colors[*in++];
    }
    return picture;
}

TFrameView::TFrameView(QWidget* parent) : QWidget(parent)
{
    setObjectName("PaintBoxImage");
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void TFrameView::setFrame(TGIFSubImage* frame, int screenWidth, int screenHeight)
{
    frame_ = frame;
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    // A null frame leaves a null picture, which paintEvent and mouseMoveEvent treat as nothing to
    // show.
    picture_ = frame ? framePicture(*frame) : QImage();
    // The composed screen belonged to the previous frame; the caller sets a new one afterwards.
    // setZoom resizes the view for the new screen.
    composed_ = QImage();
    setZoom(zoom_);
}

void TFrameView::setComposed(const QImage& screen)
{
    composed_ = screen;
    update();
}

void TFrameView::setZoom(int zoom)
{
    zoom_ = std::clamp(zoom, 1, 16);
    // The screen plus the margin on each side; the scroll box shows the part in view.
    const int w = frame_ ? (screenWidth_ + 2 * kFrameViewMargin) * zoom_ : 0;
    const int h = frame_ ? (screenHeight_ + 2 * kFrameViewMargin) * zoom_ : 0;
    setFixedSize(w, h);
    update();
}

// The hint is the current fixed size, so the scroll area lays out exactly what setZoom chose.
QSize TFrameView::sizeHint() const { return size(); }

void TFrameView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Window));
    if (!frame_)
        return;
    const QRect screen(kFrameViewMargin, kFrameViewMargin, screenWidth_, screenHeight_);
    // The checkerboard keeps its size at every zoom.
    const QRect screenOnView(screen.topLeft() * zoom_, screen.size() * zoom_);
    // The tiles start at the screen's top left, so they line up whichever part of the view is
    // repainted.
    painter.setBrushOrigin(screenOnView.topLeft());
    painter.fillRect(area & screenOnView, checkerboard());
    // Content coordinates: one unit a pixel of the screen (plus the margin), zoom_ points each.
    painter.scale(zoom_, zoom_);
    // The exposed area in screen units. The + 2 makes up for integer division at both edges: left
    // 5 at zoom 4 gives 1, and width 7 gives 7 / 4 + 2 = 3 units.
    const QRect content(area.left() / zoom_, area.top() / zoom_, area.width() / zoom_ + 2, area.height() / zoom_ + 2);
    const QRect place(kFrameViewMargin + frame_->Left(), kFrameViewMargin + frame_->Top(), frame_->Width(),
                      frame_->Height());
    if (!composed_.isNull()) {
        // Clipped to the exposed part, to the screen and to the composed image's own size, in case
        // that image is smaller than the screen.
        const QRect shown = content & screen & QRect(screen.topLeft(), composed_.size());
        if (!shown.isEmpty())
            painter.drawImage(shown.topLeft(), composed_, shown.translated(-screen.topLeft()));
    } else {
        const QRect visible = content & place;
        if (!visible.isEmpty() && !picture_.isNull())
            painter.drawImage(visible.topLeft(), picture_, visible.translated(-place.topLeft()));
    }
    QPen dotted(palette().color(QPalette::WindowText), 0, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    // Outlines one screen pixel outside (the pen is one device pixel wide at every zoom).
    painter.drawRect(QRectF(screen).adjusted(-0.5, -0.5, 0.5, 0.5));
    // The frame's dashed red outline appears only when the frame does not cover exactly the
    // screen.
    if (place != screen) {
        painter.setPen(QPen(QColor(0xD0, 0x20, 0x20), 0, Qt::DashLine));
        painter.drawRect(QRectF(place).adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

void TFrameView::mouseMoveEvent(QMouseEvent* event)
{
    if (!onColorInfo)
        return;
    if (!frame_ || picture_.isNull()) {
        onColorInfo(-1, 0);
        return;
    }
    const QPoint at = event->position().toPoint();
    const Point p = framePixelAt(Point{at.x(), at.y()}, frame_->BoundsRect(), zoom_);
    // framePixelAt returns a negative x for a point outside the frame.
    if (p.x < 0) {
        onColorInfo(-1, 0);
        return;
    }
    const int index = frame_->PixelAt(p.x, p.y);
    TGIFColorMap& table = frame_->ActiveColorMap();
    const std::uint8_t* rgb = table.Data();
    // Uses the same fallback as framePicture, so an index past the table reports entry 0, and an
    // empty table reports black.
    const int c = index < table.Count() ? index : 0;
    onColorInfo(index, table.Count() > 0 ? qRgb(rgb[3 * c], rgb[3 * c + 1], rgb[3 * c + 2]) : qRgb(0, 0, 0));
}

void TFrameView::leaveEvent(QEvent*)
{
    // Leaving the view clears the colour panel.
    if (onColorInfo)
        onColorInfo(-1, 0);
}

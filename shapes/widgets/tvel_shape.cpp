/*
 * Implements the shape control. Setters store a style value and drop the cached picture.
 * paintEvent rebuilds that cache by painting the shape on white and on black and keeping only the
 * pixels that match. All painting goes through paintOn, which hands the style to paintShape and,
 * in by-user mode, calls onUserDraw while userCanvas() returns the canvas being painted. Mouse
 * handlers move or resize the control, or move or turn the caption, according to mouseMode. Grid
 * snapping and joint moves come from the controller returned by modeController. lastKnownBounds
 * carries the position from the press through the moves that follow.
 */
#include "shapes/widgets/tvel_shape.h"

#include "platform/bitmap.h"
#include "shapes/shape_arithmetic.h"
#include "shapes/widgets/tvel_shape_controller.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The bounds of the shape at the last mouse press or move, shared by all shapes (the user moves
// one shape at a time).
QRect lastKnownBounds;

// Integer division truncates toward zero: snapped(23, 10) = 20, and snapped(-7, 10) = 0.
int snapped(int v, int grid) { return (v / grid) * grid; }

} // namespace

TvelShape::TvelShape(QWidget* parent) : QWidget(parent), userVectorString_(kDefaultUserVectorString)
{
    resize(kDefaultSize, kDefaultSize);
    setMinimumSize(kMinimumSize, kMinimumSize);
}

TvelShape::~TvelShape() = default;

// Comparing first means an unchanged value neither drops the cache nor schedules a repaint; T
// needs an ==.
template <class T>
void TvelShape::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    invalidate();
}

void TvelShape::invalidate()
{
    // A null image makes the next paintEvent rebuild the picture.
    shown_ = QImage();
    update();
}

void TvelShape::resizeEvent(QResizeEvent* event)
{
    // Clears the cache without scheduling a repaint. paintEvent also rebuilds whenever the cached
    // size differs from the control.
    shown_ = QImage();
    QWidget::resizeEvent(event);
}

bool TvelShape::setUserVectorString(const std::string& text)
{
    const auto points = parseUserVectorString(text);
    if (!points)
        return false;
    userVectorString_ = text;
    style_.userPoints = *points;
    invalidate();
    return true;
}

void TvelShape::setBrush(const Brush& brush)
{
    // Only colour and style are compared; an equal brush leaves the cache alone.
    if (brush.color == style_.brush.color && brush.style == style_.brush.style)
        return;
    style_.brush = brush;
    invalidate();
}

void TvelShape::setPen(const Pen& pen)
{
    const Pen& p = style_.pen;
    // A pen counts as unchanged only when colour, width, style and mode are all equal.
    if (pen.color == p.color && pen.width == p.width && pen.style == p.style && pen.mode == p.mode)
        return;
    style_.pen = pen;
    invalidate();
}

void TvelShape::setGradientColor(TColor color) { change(style_.gradientColor, color); }
void TvelShape::setGradient(bool on) { change(style_.gradient, on); }
void TvelShape::setShape(TvelShapeType kind) { change(style_.kind, kind); }
void TvelShape::setFillDirection(TvelFillDirection direction) { change(style_.fillDirection, direction); }
void TvelShape::setCaptionFont(const Font& font) { change(style_.caption.font, font); }
void TvelShape::setCaption(const std::string& text) { change(style_.caption.text, text); }
void TvelShape::setCaptionX(int x) { change(style_.caption.x, x); }
void TvelShape::setCaptionY(int y) { change(style_.caption.y, y); }
void TvelShape::setCaptionCentered(bool on) { change(style_.caption.centered, on); }
void TvelShape::setCaptionAngle(int degrees) { change(style_.caption.angle, degrees); }
void TvelShape::setByUser(bool on) { change(byUser_, on); }
void TvelShape::setPolyLineMode(bool on) { change(style_.polyLineMode, on); }
void TvelShape::setSelected(bool on) { change(selected_, on); }

void TvelShape::setPopupMenu(TvelShapeController* controller) { controller_ = controller; }

void TvelShape::setBounds(int left, int top, int width, int height)
{
    // Each side is clamped up to kMinimumSize: a width of -10 becomes 4. The position is used as
    // given.
    setGeometry(left, top, std::max(width, kMinimumSize), std::max(height, kMinimumSize));
}

ShapeBox TvelShape::paintOn(Canvas& canvas, const PaintTransform& transform)
{
    // paintCanvas_ is set only while paintOn runs, so userCanvas() is null outside painting.
    paintCanvas_ = &canvas;
    ShapeStyle style = style_;
    // A copy of the style is painted, so in by-user mode the caption is switched off without
    // changing the stored style.
    style.drawCaption = !byUser_;
    const ShapeBox box = paintShape(canvas, style, width(), height(), transform);
    if (byUser_ && onUserDraw)
        onUserDraw(*this);
    paintCanvas_ = nullptr;
    return box;
}

void TvelShape::paintTo(Canvas& canvas, int x, int y, double scaleX, double scaleY)
{
    paintOn(canvas, makePaintTransform(x, y, scaleX, scaleY));
}

Bitmap TvelShape::picture()
{
    Bitmap b(width(), height(), pf24bit);
    b.fill(clWhite);
    const ShapeBox box = paintOn(b.canvas(), {});
    if (selected_)
        drawMarker(b.canvas(), box);
    return b;
}

void TvelShape::drawMarker(Canvas& canvas, const ShapeBox& box)
{
    canvas.pen = Pen{};
    canvas.brush = Brush{clRed, BrushStyle::Solid};
    canvas.rectangle(selectionMarker(box));
}

void TvelShape::paintEvent(QPaintEvent*)
{
    // In by-user mode the picture is rebuilt on every paint, because onUserDraw may draw something
    // different each time.
    if (shown_.isNull() || shown_.size() != size() || byUser_) { // user drawing may change any time
        // The shape on white and on black: pixels that agree are the shape's, the others show
        // the parent through. Kept until the shape or its size changes.
        const Bitmap onWhite = picture();
        Bitmap onBlack(width(), height(), pf24bit);
        onBlack.fill(clBlack);
        const ShapeBox box = paintOn(onBlack.canvas(), {});
        if (selected_)
            drawMarker(onBlack.canvas(), box);
        shown_ = QImage(width(), height(), QImage::Format_ARGB32);
        for (int y = 0; y < height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
            for (int x = 0; x < width(); ++x) {
                const TColor c = onWhite.pixel(x, y);
                // A pixel the shape covers has the same colour on both backgrounds and stays
                // opaque. An uncovered pixel is white on one and black on the other and becomes
                // fully transparent. Blended edge pixels also differ, so they turn transparent as
                // well.
                line[x] = c == onBlack.pixel(x, y) ? qRgb(redOf(c), greenOf(c), blueOf(c)) : qRgba(0, 0, 0, 0);
            }
        }
    }
    QPainter(this).drawImage(0, 0, shown_);
}

TvelShapeController* TvelShape::modeController() const
{
    // Returns the controller only when its mouseModeController flag is set; otherwise the shape's
    // own mouseMode and no snapping apply.
    return controller_ && controller_->mouseModeController ? controller_.data() : nullptr;
}

void TvelShape::mousePressEvent(QMouseEvent* event)
{
    // Recorded at every press so that the first move can give jointMove its offset from this
    // position.
    lastKnownBounds = geometry();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (event->modifiers() & Qt::ShiftModifier) {
            // A shift-click only toggles the selection (when a controller exists and activeMouse
            // is on); it starts no drag.
            if (controller_ && activeMouse)
                controller_->toggleSelection(this);
        } else {
            if (TvelShapeController* c = modeController())
                mouseMode = c->mouseMode;
            buttonDown_ = true;
            // In size mode grab_ keeps the pointer's distance from the bottom-right corner.
            // Example: width 65 and a press at x = 60 give grab 5; a move to x = 80 then gives
            // width 85. In other modes it is the pointer's offset inside the control.
            grab_ = mouseMode == TShapeMouseMode::mmSizeObject ? QPoint(width() - at.x(), height() - at.y()) : at;
        }
    }
    event->accept(); // the shape takes the mouse until the button is released
    emit mousePressed(this);
}

void TvelShape::mouseMoveEvent(QMouseEvent* event)
{
    // Moves do nothing unless activeMouse is on and a press started a drag.
    if (!activeMouse || !buttonDown_)
        return;
    const QPoint at = event->position().toPoint();
    TvelShapeController* c = modeController();
    // A grid of 0 turns snapping off; grid sizes below 2 are ignored.
    const int grid = c && c->mouseGrid && c->mouseGridSize >= 2 ? c->mouseGridSize : 0;
    switch (mouseMode) {
    case TShapeMouseMode::mmMoveObject: {
        int left = x() + at.x() - grab_.x(), top = y() + at.y() - grab_.y();
        if (grid) {
            // Example: grid 10 and left 23 snap to 20 - 1 = 19.
            left = snapped(left, grid) - 1;
            top = snapped(top, grid) - 1;
        }
        setBounds(left, top, width(), height());
        if (c)
            c->jointMove(this, left - lastKnownBounds.left(), top - lastKnownBounds.top());
        lastKnownBounds.moveTo(left, top);
        break;
    }
    case TShapeMouseMode::mmSizeObject: {
        int w = at.x() + grab_.x(), h = at.y() + grab_.y();
        if (grid) {
            // Example: grid 10 and width 57 snap to 50 + 1 = 51.
            w = snapped(w, grid) + 1;
            h = snapped(h, grid) + 1;
        }
        setBounds(x(), y(), w, h);
        break;
    }
    case TShapeMouseMode::mmMoveText:
        // Centering is turned off so that the caption position or angle set next takes effect.
        setCaptionCentered(false);
        setCaptionX(grid ? snapped(at.x(), grid) : at.x());
        setCaptionY(grid ? snapped(at.y(), grid) : at.y());
        break;
    case TShapeMouseMode::mmRotateText: {
        setCaptionCentered(false);
        // dy is inverted because screen y grows downward. A dx of 0 becomes 1, so a pointer
        // straight above the centre gives an angle near 90.
        const int dy = height() / 2 - at.y();
        int dx = at.x() - width() / 2;
        if (dx == 0)
            dx = 1;
        setCaptionAngle(roundEven(std::atan2(double(dy), double(dx)) / std::numbers::pi * 180.0));
        break;
    }
    // In fixed mode the control stays where it is, but mouseMoved is still emitted.
    case TShapeMouseMode::mmfixed: break;
    }
    emit mouseMoved(this);
}

void TvelShape::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends the drag, so moves are ignored until the next press.
    buttonDown_ = false;
    event->accept();
    emit mouseReleased(this);
}

void TvelShape::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click opens the controller's menu aimed at this shape; without a controller,
    // QWidget's default handling runs.
    if (controller_)
        controller_->popupFor(this, event->globalPos());
    else
        QWidget::contextMenuEvent(event);
}

/*
 * Turns Qt mouse events into the control's signals, with positions rounded to whole pixels, and
 * raises onClick when a left press on this control is released inside its rectangle.
 */
#include "draw/mouse_control.h"

#include <QMouseEvent>

void TMouseControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    emit onMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TMouseControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit onMouseMove(event->modifiers(), p.x(), p.y());
}

void TMouseControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // onMouseUp is emitted before any onClick, so its handlers see the release first.
    emit onMouseUp(event->button(), event->modifiers(), p.x(), p.y());
    // leftPressed_ keeps a release that had no left press here from counting as a click.
    if (event->button() == Qt::LeftButton && leftPressed_) {
        leftPressed_ = false;
        if (rect().contains(p))
            emit onClick();
    }
}

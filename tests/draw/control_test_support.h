#pragma once
// Helpers of the control tests: mouse events sent straight to a widget, a counter of the paint
// events a widget receives, and pixels of what a widget shows.

#include "platform/color.h"
#include "tests/support/qt_application_environment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, button);
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button);
}

// Counts the paint events of one widget from the moment it is made.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget)
    {
        widget->show();
        widget->window()->show();
        flush();
        widget->installEventFilter(this);
    }
    // Lets pending repaints happen; returns how many paint events came since the last call.
    int paintsSinceLast()
    {
        flush();
        const int n = count_;
        count_ = 0;
        return n;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    static void flush()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QWidget* widget_;
    int count_ = 0;
};

inline TColor pixelOf(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return rgbColor(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

// What the widget shows, at one pixel per logical pixel.
inline QImage grabbed(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

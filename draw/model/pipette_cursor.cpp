#include "draw/model/pipette_cursor.h"

#include <QPainter>

QImage pipetteCursorImage()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The tube: a black stroke three pixels wide with a white core, tip to bulb.
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(3, 12, 9, 6);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(3, 12, 9, 6);
    // The tip, one black pixel at the hot spot.
    p.setPen(QPen(Qt::black, 1));
    p.drawPoint(kPipetteHotSpot);
    p.drawPoint(2, 13);
    // The bulb.
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(9, 1, 6, 6));
    // The collar between tube and bulb.
    p.drawLine(7, 5, 10, 8);
    return image;
}

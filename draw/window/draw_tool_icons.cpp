/*
 * Paints each toolbar icon of the Draw window into a 20 × 20 transparent pixmap and wraps it in a
 * QIcon. drawIcon makes the pixmap and the painter, and drawPicture draws the picture for the
 * DrawIcon value, chosen in a switch. The shape-editing icons share a filled box from shapeBox and
 * arrow tips from arrowHead, drawn over it. All colours come from a small fixed palette.
 */
#include "draw/window/draw_tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <cmath>

namespace {

// Palette: kInk for outlines and text, kPaper for white fills, and the rest for shape fills,
// gradients and marks.
const QColor kInk(30, 30, 30);
const QColor kBlue(40, 90, 200);
const QColor kRed(210, 30, 30);
const QColor kYellow(250, 210, 40);
const QColor kGreen(20, 150, 50);
const QColor kPaper(255, 255, 255);

// The light blue 11 × 9 box at (4, 5) that the shape icons draw first and then mark.
void shapeBox(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(120, 160, 240));
    p.drawRect(4, 5, 11, 9);
}

// Fills a triangle pointing at tip, away from from: d is the unit direction, n its normal, the
// base 4 pixels back and 3 to each side. For tip (10, 1) from (10, 10): d = (0, -1), base centre
// (10, 5), corners (13, 5) and (7, 5).
void arrowHead(QPainter& p, QPoint tip, QPoint from)
{
    // Dividing by at least 1 keeps equal tip and from from dividing by zero.
    const QPointF d = QPointF(tip - from) / std::max(1.0, std::hypot(double(tip.x() - from.x()), double(tip.y() - from.y())));
    const QPointF n(-d.y(), d.x());
    const QPointF back = QPointF(tip) - d * 4;
    p.drawPolygon(QPolygonF({QPointF(tip), back + n * 3, back - n * 3}));
}

void drawPicture(QPainter& p, DrawIcon icon)
{
    // Antialiasing is on for every icon; a value without a case leaves the pixmap transparent.
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (icon) {
    case DrawIcon::Pointer:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        // The mouse pointer arrow, white with an outline, for the pointer choice.
        p.drawPolygon(QPolygon({{5, 2}, {5, 16}, {9, 12}, {12, 18}, {14, 17}, {11, 11}, {16, 11}}));
        break;
    case DrawIcon::Rectangle:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBlue);
        p.drawRect(3, 5, 14, 10);
        break;
    case DrawIcon::Line:
        p.setPen(QPen(kInk, 2));
        p.drawLine(3, 16, 17, 4);
        break;
    case DrawIcon::Ellipse:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBlue);
        p.drawEllipse(2, 5, 16, 11);
        break;
    case DrawIcon::RoundRect:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBlue);
        p.drawRoundedRect(3, 5, 14, 10, 4, 4);
        break;
    case DrawIcon::Freehand: {
        // One cubic curve from the lower left to the upper right as a freehand stroke.
        QPainterPath path(QPointF(2, 14));
        path.cubicTo(6, 2, 10, 20, 18, 6);
        p.setPen(QPen(kInk, 2));
        p.drawPath(path);
        break;
    }
    case DrawIcon::FloodFill:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        // A white diamond for the bucket and a blue drop beside it.
        p.drawPolygon(QPolygon({{4, 9}, {10, 3}, {16, 9}, {10, 15}}));
        p.setBrush(kBlue);
        p.drawEllipse(14, 11, 4, 6);
        break;
    case DrawIcon::Select:
        // A dashed, unfilled frame like the selection band.
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(3, 4, 14, 12);
        break;
    case DrawIcon::Paste:
        // A brown board, a white sheet over it and a dashed selection on the sheet.
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 160, 100));
        p.drawRect(4, 3, 12, 15);
        p.setBrush(kPaper);
        p.drawRect(7, 7, 10, 11);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.drawRect(9, 10, 5, 4);
        break;
    case DrawIcon::Dropper:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        // A slanted white tube with a black bulb at its upper right.
        p.drawPolygon(QPolygon({{3, 17}, {4, 13}, {12, 5}, {15, 8}, {7, 16}}));
        p.setBrush(kInk);
        p.drawEllipse(12, 2, 6, 6);
        break;
    case DrawIcon::Erase:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(2, 3, 16, 14);
        p.setBrush(QColor(240, 120, 150));
        // A white sheet with a pink eraser slanted across it.
        p.drawPolygon(QPolygon({{6, 14}, {12, 6}, {17, 10}, {11, 18}}));
        break;
    case DrawIcon::ClearBrush:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(3, 3, 14, 14);
        // A red diagonal across the white square marks the brush as clear.
        p.setPen(QPen(kRed, 2));
        p.drawLine(4, 16, 16, 4);
        break;
    case DrawIcon::SolidBrush:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(3, 3, 14, 14);
        break;
    case DrawIcon::TextGadget: {
        QFont font("Liberation Serif");
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kRed);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, "A");
        break;
    }
    case DrawIcon::GradientGadget: {
        // A vertical gradient from yellow at y = 2 to red at y = 18 fills the letter.
        QLinearGradient gradient(0, 2, 0, 18);
        gradient.setColorAt(0, kYellow);
        gradient.setColorAt(1, kRed);
        QFont font("Liberation Serif");
        font.setPixelSize(17);
        font.setBold(true);
        font.setItalic(true);
        QPainterPath path;
        // addText places the letter's baseline at y = 16; the path is then outlined thinly and
        // filled with the gradient.
        path.addText(3, 16, font, "G");
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(gradient);
        p.drawPath(path);
        break;
    }
    case DrawIcon::ShapeGadget:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygon({{10, 2}, {18, 17}, {2, 17}}));
        break;
    case DrawIcon::MoveShape:
        shapeBox(p);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kInk);
        // Two crossing lines with an arrow tip at each of their four ends, all pointing out from
        // the centre (10, 10).
        p.drawLine(10, 1, 10, 18);
        p.drawLine(1, 10, 18, 10);
        arrowHead(p, {10, 1}, {10, 10});
        arrowHead(p, {10, 18}, {10, 10});
        arrowHead(p, {1, 10}, {10, 10});
        arrowHead(p, {18, 10}, {10, 10});
        break;
    case DrawIcon::SizeShape:
        shapeBox(p);
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kInk);
        // A diagonal from the box towards the bottom right corner, tipped with an arrow.
        p.drawLine(9, 9, 17, 17);
        arrowHead(p, {18, 18}, {9, 9});
        break;
    case DrawIcon::MoveShapeText: {
        shapeBox(p);
        QFont font("Liberation Sans");
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kPaper);
        // A white T in the same rectangle as shapeBox's box, and an arrow below it pointing right.
        p.drawText(QRect(4, 5, 11, 9), Qt::AlignCenter, "T");
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kInk);
        p.drawLine(12, 16, 18, 16);
        arrowHead(p, {19, 16}, {12, 16});
        break;
    }
    case DrawIcon::RotateShapeText: {
        shapeBox(p);
        p.setPen(QPen(kRed, 1.5));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree from three o'clock counter-clockwise: 270 ×
        // 16 draws three quarters of the circle, ending at its bottom point (12, 18), where the
        // arrow sits.
        p.drawArc(QRectF(6, 6, 12, 12), 0, 270 * 16);
        p.setBrush(kRed);
        arrowHead(p, {12, 18}, {16, 17});
        break;
    }
    case DrawIcon::SizeToFrame:
        // A dashed frame with the box grown almost to fill it.
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 17, 17);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(120, 160, 240));
        p.drawRect(2, 2, 15, 15);
        break;
    case DrawIcon::PaintShape:
        shapeBox(p);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow);
        // A yellow paint triangle and a brown brush handle over the box.
        p.drawPolygon(QPolygon({{12, 18}, {14, 11}, {19, 13}}));
        p.setPen(QPen(QColor(140, 80, 30), 2));
        p.drawLine(16, 12, 19, 4);
        break;
    case DrawIcon::UpdateFrame:
        // A thick green tick with round caps and joins.
        p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygon({{3, 10}, {8, 15}, {17, 4}}));
        break;
    }
}

} // namespace

QIcon drawIcon(DrawIcon icon)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        drawPicture(p, icon);
    }
    return QIcon(pixmap);
}

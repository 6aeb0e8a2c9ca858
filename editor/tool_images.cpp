/*
 * Supplies the small pictures of the tool bar and menus. toolImage asks the current icon theme for
 * the name kThemeNames lists against each ToolImage. When the theme lacks it, toolImage falls back
 * to drawnToolImage, which paints the picture into a transparent 16 by 16 pixmap through drawImage
 * and a few shape helpers. makeImageList collects all of them by index, and both lookups return a
 * null icon for a number outside the enum's range.
 */
#include "editor/tool_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <array>

namespace {

// Indexed by the ToolImage value, so the entries must stay in the enum's order; the comments name
// the picture each entry serves.
constexpr std::array<const char*, kImageListSize> kThemeNames = {
    "document-new", // NewAnimation
    "media-playback-start", // Animate
    "media-skip-forward", // AnimateSelection
    "document-edit", // EditFrame
    "list-add", // NewFrame
    "edit-delete", // DeleteFrames
    "document-open", // OpenGIF
    "document-save", // Save
    "media-playback-stop", // StopAnimation
    "edit-copy", // DuplicateFrame
    "appointment-soon", // FrameDelay
    "tools-wizard", // Wizards
    "insert-image", // InsertWizardFrames
    "system-run", // WizardsOnArrow
    "object-flip-vertical", // FlipUpDown
    "object-flip-horizontal", // FlipLeftRight
    "object-rotate-right", // Rotate
    "applications-graphics", // FrameEffects
    "draw-freehand", // Trace
};

const QColor kOutline(40, 40, 40);
const QColor kFrameFill(255, 255, 255);
const QColor kGreen(0, 150, 40);
const QColor kRed(200, 20, 20);
const QColor kBlue(30, 70, 180);
const QColor kYellow(250, 210, 40);

// A small picture frame: white with a dark border and a blue "sky" band.
void drawFrame(QPainter& p, const QRect& r)
{
    p.setPen(kOutline);
    p.setBrush(kFrameFill);
    // A rectangle outlined with a one-pixel pen covers one pixel more than its width and height,
    // so shrinking it keeps the border inside r: QRect(1, 3, 11, 10) gets its border on columns 1
    // to 11 and rows 3 to 12.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The band sits inside the border and takes a third of the height, at least one row: a height
    // of 10 gives 3 rows, and a height of 7 gives 2.
    p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, std::max(1, r.height() / 3)), QColor(150, 190, 240));
}

void drawPlus(QPainter& p, int cx, int cy, const QColor& color)
{
    // Two filled bars, 7 by 3 and 3 by 7, cross on (cx, cy); at (12, 12) they reach from 9 to 15,
    // the pixmap's last column and row.
    p.fillRect(QRect(cx - 3, cy - 1, 7, 3), color);
    p.fillRect(QRect(cx - 1, cy - 3, 3, 7), color);
}

void drawPlay(QPainter& p, const QRect& r, const QColor& color)
{
    p.setPen(kOutline);
    p.setBrush(color);
    // A triangle with its flat side on the left edge of r and its tip at the middle of the right
    // edge.
    p.drawPolygon(QPolygon({r.topLeft(), QPoint(r.right(), r.center().y()), r.bottomLeft()}));
}

void drawStar(QPainter& p, int cx, int cy, const QColor& color)
{
    // Four one-pixel lines through (cx, cy), reaching 3 pixels each way, make an eight-pointed
    // star 7 pixels across.
    p.setPen(QPen(color, 1));
    p.drawLine(cx - 3, cy, cx + 3, cy);
    p.drawLine(cx, cy - 3, cx, cy + 3);
    p.drawLine(cx - 2, cy - 2, cx + 2, cy + 2);
    p.drawLine(cx - 2, cy + 2, cx + 2, cy - 2);
}

void drawWand(QPainter& p, const QColor& starColor)
{
    // A thick handle runs from near the top-left corner to the bottom-right, with the star on its
    // upper end.
    p.setPen(QPen(kOutline, 2));
    p.drawLine(5, 6, 14, 15);
    drawStar(p, 4, 4, starColor);
}

void drawImage(QPainter& p, ToolImage image)
{
    // A value without a case draws nothing and leaves the pixmap transparent.
    switch (image) {
    case ToolImage::NewAnimation: // a blank page with a star
        p.setPen(kOutline);
        p.setBrush(kFrameFill);
        p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
        p.drawLine(10, 1, 10, 4);
        p.drawLine(10, 4, 13, 4);
        drawStar(p, 11, 11, QColor(220, 150, 0));
        break;
    case ToolImage::Animate:
        drawPlay(p, QRect(4, 2, 9, 12), kGreen);
        break;
    case ToolImage::AnimateSelection: // play over a dotted selection box
        p.setPen(QPen(kBlue, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 13, 13);
        drawPlay(p, QRect(5, 4, 6, 8), kGreen);
        break;
    case ToolImage::EditFrame: // a pencil over a frame
        drawFrame(p, QRect(1, 4, 11, 11));
        p.setPen(QPen(QColor(170, 110, 30), 3));
        p.drawLine(7, 10, 13, 3);
        p.setPen(QPen(kOutline, 1));
        p.drawLine(6, 11, 7, 10);
        break;
    case ToolImage::NewFrame:
        drawFrame(p, QRect(1, 3, 11, 10));
        drawPlus(p, 12, 12, kGreen);
        break;
    case ToolImage::DeleteFrames:
        drawFrame(p, QRect(1, 3, 11, 10));
        p.setPen(QPen(kRed, 2));
        p.drawLine(8, 8, 14, 14);
        p.drawLine(14, 8, 8, 14);
        break;
    case ToolImage::OpenGIF: // a folder
        p.setPen(kOutline);
        p.setBrush(kYellow);
        p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(6, 4), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
        p.setBrush(QColor(255, 235, 130));
        p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
        break;
    case ToolImage::Save: // a diskette
        p.setPen(kOutline);
        p.setBrush(kBlue);
        p.drawRect(1, 1, 13, 13);
        p.fillRect(QRect(4, 2, 7, 5), Qt::white);
        p.fillRect(QRect(4, 9, 8, 5), QColor(200, 200, 200));
        break;
    case ToolImage::StopAnimation:
        p.setPen(kOutline);
        p.setBrush(kRed);
        p.drawRect(3, 3, 10, 10);
        break;
    case ToolImage::DuplicateFrame:
        drawFrame(p, QRect(1, 1, 10, 9));
        drawFrame(p, QRect(5, 6, 10, 9));
        break;
    case ToolImage::FrameDelay: // a clock
        p.setPen(kOutline);
        p.setBrush(Qt::white);
        p.drawEllipse(1, 1, 13, 13);
        p.drawLine(8, 8, 8, 3);
        p.drawLine(8, 8, 11, 10);
        break;
    case ToolImage::Wizards:
        drawWand(p, QColor(220, 150, 0));
        break;
    case ToolImage::InsertWizardFrames: // frames with an arrow pointing in
        drawFrame(p, QRect(0, 8, 7, 7));
        drawFrame(p, QRect(9, 8, 7, 7));
        p.setPen(kOutline);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygon({QPoint(5, 1), QPoint(10, 1), QPoint(10, 4), QPoint(12, 4), QPoint(8, 8), QPoint(3, 4),
                                QPoint(5, 4)}));
        break;
    case ToolImage::WizardsOnArrow: // the pointer is on the drop-down part
        drawWand(p, kRed);
        drawStar(p, 12, 4, kRed);
        break;
    case ToolImage::FlipUpDown:
        p.setPen(kOutline);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(13, 6), QPoint(3, 6)}));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(8, 14), QPoint(13, 9), QPoint(3, 9)}));
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawLine(0, 7, 15, 7);
        break;
    case ToolImage::FlipLeftRight:
        p.setPen(kOutline);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygon({QPoint(1, 8), QPoint(6, 3), QPoint(6, 13)}));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(14, 8), QPoint(9, 3), QPoint(9, 13)}));
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawLine(7, 0, 7, 15);
        break;
    case ToolImage::Rotate: { // a circular arrow
        p.setPen(QPen(kBlue, 2));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps
        // 270° counter-clockwise, leaving the top-right quarter open where the arrowhead below
        // sits.
        p.drawArc(QRect(2, 2, 11, 11), 90 * 16, 270 * 16);
        p.setPen(kOutline);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygon({QPoint(7, 0), QPoint(11, 2), QPoint(7, 5)}));
        break;
    }
    case ToolImage::FrameEffects: // a painter's palette
        p.setPen(kOutline);
        p.setBrush(QColor(230, 200, 150));
        p.drawEllipse(1, 2, 14, 12);
        p.fillRect(QRect(4, 5, 3, 3), kRed);
        p.fillRect(QRect(8, 4, 3, 3), kGreen);
        p.fillRect(QRect(10, 8, 3, 3), kBlue);
        p.fillRect(QRect(5, 9, 3, 3), kYellow);
        break;
    case ToolImage::Trace: { // an outline drawn round a shape
        p.setPen(QPen(kOutline, 1));
        p.setBrush(QColor(210, 210, 210));
        p.drawEllipse(3, 3, 9, 9);
        p.setPen(QPen(kRed, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(1, 1, 13, 13);
        break;
    }
    default:
        break;
    }
}

} // namespace

QIcon drawnToolImage(ToolImage image)
{
    // A ToolImage can be made from any int, so the value is checked before it picks a picture.
    if (int(image) < 0 || int(image) >= kImageListSize)
        return {};
    // A new pixmap's contents are undefined, so it is cleared to transparent before drawing.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        drawImage(p, image);
    }
    return QIcon(pixmap);
}

QIcon toolImage(ToolImage image)
{
    if (int(image) < 0 || int(image) >= kImageListSize)
        return {};
    const QString name = QString::fromLatin1(kThemeNames[std::size_t(image)]);
    // Only a name the theme actually has is requested, since fromTheme would otherwise give a null
    // icon; the drawn picture fills in instead.
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return drawnToolImage(image);
}

std::vector<QIcon> makeImageList()
{
    std::vector<QIcon> list;
    // Position i holds ToolImage(i), so the list can be indexed directly by a ToolImage's number.
    list.reserve(kImageListSize);
    for (int i = 0; i < kImageListSize; ++i)
        list.push_back(toolImage(ToolImage(i)));
    return list;
}

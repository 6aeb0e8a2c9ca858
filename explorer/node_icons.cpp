/*
 * Draws the tree's icons at run time as 16-pixel pixmaps. Most kinds get a coloured rounded square
 * with a white letter, and the palette gets a four-colour grid. They are returned in the index
 * order that the icon numbers use.
 */
#include "explorer/node_icons.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon letterIcon(const QColor& color, const QString& letter)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color.darker(150));
    p.setBrush(color);
    // The half-pixel offset puts the antialiased border on whole pixels. The border is the fill
    // colour darkened.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

QIcon paletteIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor cells[4] = {QColor(0xE0, 0x40, 0x40), QColor(0x40, 0xB0, 0x40), QColor(0x40, 0x60, 0xE0),
                             QColor(0xF0, 0xC0, 0x30)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(1 + (i % 2) * 7, 1 + (i / 2) * 7, 7, 7, cells[i]);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

} // namespace

QList<QIcon> explorerNodeIcons()
{
    // The position in this list is the icon number, so the entries must stay in the order the
    // header names.
    return {
        letterIcon(QColor(0x30, 0x60, 0xB0), "G"), // 0 image
        letterIcon(QColor(0x20, 0x90, 0x90), "L"), // 1 loop extension
        letterIcon(QColor(0x70, 0x50, 0xA0), "A"), // 2 other application extension
        letterIcon(QColor(0x80, 0x80, 0x80), "?"), // 3 anything else
        letterIcon(QColor(0x30, 0x90, 0x40), "I"), // 4 frame
        letterIcon(QColor(0xC0, 0x80, 0x20), "C"), // 5 comment
        letterIcon(QColor(0xA0, 0x60, 0x30), "T"), // 6 plain text
        letterIcon(QColor(0x50, 0x50, 0x70), "H"), // 7 header
        paletteIcon(),                             // 8 palette
        letterIcon(QColor(0xC0, 0x40, 0x40), "D"), // 9 graphic control (delay, disposal)
    };
}

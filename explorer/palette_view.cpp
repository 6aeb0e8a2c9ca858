/*
 * Shows a colour table as a grid of cells. setColorMap copies the table's RGB triples, and
 * computeGrid, run again on each resize, lays the cells out over the widget and asks for a
 * repaint. paintEvent draws only the cells that meet the repaint area. Mouse movement reports the
 * entry under the pointer through onColorInfo, and -1 once the pointer leaves.
 */
#include "explorer/palette_view.h"

#include "explorer/model/explorer_messages.h"
#include "gif/gif_color_map.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <iostream>

TPaletteView::TPaletteView(QWidget* parent) : QWidget(parent)
{
    setObjectName("PaintBoxPalette");
    // Without tracking, move events come only while a button is held, and onColorInfo would not
    // follow the pointer.
    setMouseTracking(true);
}

void TPaletteView::setColorMap(const TGIFColorMap* table)
{
    colors_.clear();
    if (table) {
        const std::uint8_t* rgb = table->Data();
        // Data holds three bytes per entry (red, green, blue), so entry i starts at byte 3 * i.
        for (int i = 0; i < table->Count(); ++i)
            colors_.push_back(qRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]));
    }
    computeGrid();
}

void TPaletteView::computeGrid()
{
    grid_ = paletteGrid(int(colors_.size()), width(), height());
    // paintEvent refuses to draw cells until this has run at least once.
    hasGrid_ = true;
    update();
}

QRgb TPaletteView::colorAt(int index) const
{
    return index >= 0 && std::size_t(index) < colors_.size() ? colors_[std::size_t(index)] : 0;
}

void TPaletteView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor boxColor = palette().color(QPalette::Window);
    if (!hasGrid_) {
        // Painting before a grid exists is a fault of this program; it must not throw here.
        painter.fillRect(event->rect(), boxColor);
        std::cerr << "Zoetra: " << explorermsg::PaintBoxWithoutGrid << std::endl;
        return;
    }
    if (!grid_.drawable()) {
        painter.fillRect(event->rect(), boxColor);
        return;
    }
    painter.fillRect(event->rect(), boxColor);
    const QRect area = event->rect();
    // QRect's right and bottom are the last pixels inside it, so one is added to give the
    // exclusive edges Rect uses.
    const Rect cells = grid_.cellsIn(Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    for (int row = cells.top; row < cells.bottom; ++row)
        for (int column = cells.left; column < cells.right; ++column) {
            const Rect r = grid_.cellRect(row, column);
            QRect cell(r.left, r.top, r.width(), r.height());
            const int index = row * grid_.columns + column;
            // The last row may be only partly filled. With 10 colours in 4 columns, cells 10 and
            // 11 keep the box colour.
            if (index >= grid_.count)
                continue; // past the last colour: the box colour
            if (grid_.edged()) {
                // A sunken inner edge: dark above and left, light below and right.
                painter.fillRect(cell, light);
                // The dark fill covers all but the right column and bottom row, so the light fill
                // shows only there. The inset then leaves the colour one pixel inside both edges.
                painter.fillRect(QRect(cell.left(), cell.top(), cell.width() - 1, cell.height() - 1), dark);
                cell.adjust(1, 1, -1, -1);
            }
            painter.fillRect(cell, QColor::fromRgb(colors_[std::size_t(index)]));
        }
}

void TPaletteView::resizeEvent(QResizeEvent*) { computeGrid(); }

void TPaletteView::mouseMoveEvent(QMouseEvent* event)
{
    if (!onColorInfo)
        return;
    const QPoint at = event->position().toPoint();
    // colorAt returns 0 for any index outside the table, including -1.
    const int index = grid_.indexAt(Point{at.x(), at.y()});
    onColorInfo(index, colorAt(index));
}

void TPaletteView::leaveEvent(QEvent*)
{
    if (onColorInfo)
        onColorInfo(-1, 0);
}

#pragma once
// The palette preview: a colour table as a grid of cells (paletteGrid) filling the box. Only
// the cells in the repaint area are drawn; cells too small to tell apart make the box one plain
// fill. The mouse names the cell under it.

#include "explorer/model/palette_grid.h"

#include <QWidget>

#include <functional>
#include <vector>

class TGIFColorMap;

class TPaletteView : public QWidget {
    Q_OBJECT
public:
    explicit TPaletteView(QWidget* parent = nullptr);

    // Shows table (null: none); the colours are copied.
    void setColorMap(const TGIFColorMap* table);
    const PaletteGrid& grid() const { return grid_; }
    // Recomputes the grid for the present size (done on every resize).
    void computeGrid();
    // The colour of entry index (0 outside the table).
    QRgb colorAt(int index) const;

    // The cell under the mouse: index and colour, or index -1 outside every cell.
    std::function<void(int index, QRgb color)> onColorInfo;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::vector<QRgb> colors_;
    bool hasGrid_ = false;
    PaletteGrid grid_;
};

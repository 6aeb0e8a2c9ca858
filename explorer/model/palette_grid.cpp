/*
 * Lays out a colour table as a grid. paletteGrid fixes the rows, columns, cell size and centring
 * offsets once. cellRect, indexAt and cellsIn then map between cells and box coordinates from
 * those fields alone.
 */
#include "explorer/model/palette_grid.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>

PaletteGrid paletteGrid(int colors, int width, int height)
{
    PaletteGrid grid;
    grid.count = std::max(colors, 0);
    if (grid.count == 0 || width <= 0 || height <= 0)
        return grid;
    // Halves to even, as the rest of the program rounds; sqrt of a count is never a half.
    grid.rows = int(roundHalfEven(std::sqrt(double(grid.count))));
    // Columns are the count divided by rows, rounded up: 10 colours give 3 rows and 4 columns, and
    // the last row holds 2. Cells take the box's whole share and the remainder is split as
    // offsets: 256 colours in 100 x 80 give 16 x 16 cells of 6 x 5, with offsetX 2.
    grid.columns = (grid.count + grid.rows - 1) / grid.rows;
    grid.cellHeight = height / grid.rows;
    grid.cellWidth = width / grid.columns;
    grid.offsetX = (width - grid.columns * grid.cellWidth) / 2;
    grid.offsetY = (height - grid.rows * grid.cellHeight) / 2;
    return grid;
}

Rect PaletteGrid::cellRect(int row, int column) const
{
    const int left = offsetX + column * cellWidth;
    const int top = offsetY + row * cellHeight;
    return Rect{left, top, left + cellWidth, top + cellHeight};
}

int PaletteGrid::indexAt(Point p) const
{
    // Points left of or above the grid are rejected before dividing, because integer division
    // truncates toward zero and would put them in row or column 0.
    if (!drawable() || p.x < offsetX || p.y < offsetY)
        return -1;
    const int column = (p.x - offsetX) / cellWidth;
    const int row = (p.y - offsetY) / cellHeight;
    if (column >= columns || row >= rows)
        return -1;
    const int index = row * columns + column;
    // In a partly filled last row, cells past the last colour give -1: with 10 colours in 3 x 4,
    // row 2 column 2 would be index 10.
    return index < count ? index : -1;
}

Rect PaletteGrid::cellsIn(const Rect& area) const
{
    if (!drawable())
        return {};
    auto clampTo = [](int v, int hi) { return std::clamp(v, 0, hi); };
    // Division truncates toward zero, so an area starting before the grid would round up;
    // subtracting 1 and clamping makes it start at 0.
    const int firstColumn = clampTo((area.left - offsetX) / cellWidth - (area.left < offsetX ? 1 : 0), columns);
    const int firstRow = clampTo((area.top - offsetY) / cellHeight - (area.top < offsetY ? 1 : 0), rows);
    // Right and bottom round up so that a partly covered cell is repainted, and all four bounds
    // are clamped into the grid.
    const int lastColumn = clampTo((area.right - offsetX + cellWidth - 1) / cellWidth, columns);
    const int lastRow = clampTo((area.bottom - offsetY + cellHeight - 1) / cellHeight, rows);
    return Rect{firstColumn, firstRow, lastColumn, lastRow};
}

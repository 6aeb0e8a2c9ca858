#pragma once
// The palette view: a colour table as a grid of cells filling a box, as near to square as the
// number of colours allows, centred in the box.

#include "platform/geometry.h"

struct PaletteGrid {
    int count = 0; // colours in the table
    int rows = 0;
    int columns = 0;
    int cellHeight = 0;
    int cellWidth = 0;
    int offsetX = 0;
    int offsetY = 0;

    // Cells of at least 2 x 2 pixels; smaller ones are not drawn (the box is one fill).
    bool drawable() const { return rows > 0 && cellWidth >= 2 && cellHeight >= 2; }
    // Sunken edges inside cells more than 6 high and more than 3 wide.
    bool edged() const { return cellHeight > 6 && cellWidth > 3; }
    // The cell rectangle of row and column (in box coordinates).
    Rect cellRect(int row, int column) const;
    // The colour index under the point, -1 outside the cells or past the last colour.
    int indexAt(Point p) const;
    // The rows and columns a repaint area touches: [firstRow, lastRow) x [firstColumn, lastColumn).
    Rect cellsIn(const Rect& area) const;

    friend bool operator==(const PaletteGrid&, const PaletteGrid&) = default;
};

// rows = round(sqrt(n)); columns = (n + rows - 1) / rows; cells = box / rows and columns;
// offsets centre the grid. An empty table (or box) gives a grid of no rows.
PaletteGrid paletteGrid(int colors, int width, int height);

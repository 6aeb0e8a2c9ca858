#pragma once
// The geometry of the array button: a grid of cols × rows push buttons inside a one-pixel
// margin, and what each button shows, worked out without a widget.
//
// Cell width cw = (width − 2) div cols, cell height ch = (height − 2) div rows; the cell in
// column c and row r spans (c·cw + 1, r·ch + 1)-(c·cw + cw + 1, r·ch + ch + 1), right and bottom
// edges exclusive, and its list index is r·cols + c. The pixels left over to the right of and
// below the last cells belong to no cell.
//
// A point maps to (x div cw, y div ch), which can lie outside the grid (a press in the last few
// pixels of a 90 pixel wide 3 × 3 grid reports column 3): whoever acts on a cell checks it with
// contains(). A grid whose cells are 0 pixels wide or high maps no point at all, so a control
// too small for its grid ignores clicks and hints rather than dividing by zero.

#include "platform/color.h"
#include "platform/geometry.h"

#include <QString>
#include <QStringList>

#include <optional>

struct ArrayCell {
    int col = 0;
    int row = 0;
    friend bool operator==(const ArrayCell&, const ArrayCell&) = default;
};

struct ArrayButtonGrid {
    int width = 0;
    int height = 0;
    int cols = 1; // at least 1
    int rows = 1; // at least 1

    int cellWidth() const { return (width - 2) / cols; }
    int cellHeight() const { return (height - 2) / rows; }
    Rect cellRect(ArrayCell cell) const;
    // The cell a point maps to; nothing when the cells have no size.
    std::optional<ArrayCell> cellAt(int x, int y) const;
    bool contains(ArrayCell cell) const
    {
        return cell.col >= 0 && cell.col < cols && cell.row >= 0 && cell.row < rows;
    }
    int indexOf(ArrayCell cell) const { return cell.row * cols + cell.col; }
};

// The parallel lists a button takes its look from, entry i for the cell of index i.
struct ArrayButtonLists {
    QStringList captions;
    QStringList hints;
    QStringList backColors; // colour text (see colorFromText)
    QStringList foreColors;
    QStringList fontSizes;  // integers
};

struct ArrayButtonLook {
    QString caption;
    TColor backColor = clSilver;
    TColor foreColor = clBlack;
    int fontSize = 10;
    friend bool operator==(const ArrayButtonLook&, const ArrayButtonLook&) = default;
};

constexpr int kArrayButtonDefaultFontSize = 10;
// Font sizes outside this range (in points) are not used; the default size is.
constexpr int kArrayButtonMaxFontSize = 200;

// The look of the button of list index `index`: missing entries, texts that are no colour and
// sizes that are no integer (or not in 1..kArrayButtonMaxFontSize) give empty, silver, black
// and 10.
ArrayButtonLook arrayButtonLook(const ArrayButtonLists& lists, int index);

// The hint of a cell: its entry of `hints`, or `fallback` when the list is shorter or the cell
// lies outside the grid.
QString arrayButtonHint(const ArrayButtonGrid& grid, const QStringList& hints, const QString& fallback,
                        ArrayCell cell);

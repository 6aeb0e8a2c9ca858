/*
 * Turns the grid geometry into cell rectangles and point lookups, and gives each button the look
 * and hint its list index picks from the parallel lists.
 */
#include "draw/model/array_button_grid.h"

#include "draw/model/color_text.h"

#include "platform/integer_text.h"

Rect ArrayButtonGrid::cellRect(ArrayCell cell) const
{
    const int cw = cellWidth();
    const int ch = cellHeight();
    // For width 92 and 3 columns, cw = 30, so column 1 spans x 31 to 61, 61 exclusive.
    return makeRect(cell.col * cw + 1, cell.row * ch + 1, cell.col * cw + cw + 1, cell.row * ch + ch + 1);
}

std::optional<ArrayCell> ArrayButtonGrid::cellAt(int x, int y) const
{
    const int cw = cellWidth();
    const int ch = cellHeight();
    // Checked before dividing, as a cell size of zero would divide by zero.
    if (cw <= 0 || ch <= 0)
        return std::nullopt;
    return ArrayCell{x / cw, y / ch};
}

namespace {

QString entry(const QStringList& list, int index)
{
    // An index outside the list gives an empty text instead of reading past it.
    return index >= 0 && index < list.size() ? list[index] : QString();
}

} // namespace

ArrayButtonLook arrayButtonLook(const ArrayButtonLists& lists, int index)
{
    ArrayButtonLook look;
    look.caption = entry(lists.captions, index);
    if (const auto back = colorFromText(entry(lists.backColors, index).toStdString()))
        look.backColor = *back;
    if (const auto fore = colorFromText(entry(lists.foreColors, index).toStdString()))
        look.foreColor = *fore;
    const auto size = parseIntegerText(entry(lists.fontSizes, index).toStdString());
    if (size && *size >= 1 && *size <= kArrayButtonMaxFontSize)
        look.fontSize = *size;
    return look;
}

QString arrayButtonHint(const ArrayButtonGrid& grid, const QStringList& hints, const QString& fallback,
                        ArrayCell cell)
{
    if (!grid.contains(cell))
        return fallback;
    const int index = grid.indexOf(cell);
    // index is not negative here, since contains() passed, so only the upper end needs checking.
    return index < hints.size() ? hints[index] : fallback;
}

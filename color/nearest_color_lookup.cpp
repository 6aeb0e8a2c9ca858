/*
 * Builds the candidate lists that TNearestColorLookup::search narrows each colour's search to. The
 * constructor only copies the palette entries. buildCell runs the first time a colour falls into a
 * cell and appends that cell's candidates to the shared candidates_ vector.
 */
#include "color/nearest_color_lookup.h"

#include <algorithm>
#include <cstdlib>

TNearestColorLookup::TNearestColorLookup(const Palette& palette) : TColorLookup(std::min(palette.count(), 256))
{
    for (int i = 0; i < colorCount_; ++i)
        entries_[std::size_t(i)] = palette[i];
}

void TNearestColorLookup::buildCell(int key)
{
    // Undoes the key's packing of red, green and blue in five bits each: key 33 gives red 8, green
    // 8, blue 0, and each channel of the cell spans lo to lo + 7.
    const int lo[3] = {(key & 31) << 3, ((key >> 5) & 31) << 3, ((key >> 10) & 31) << 3};
    // Squared distances from an entry to the nearest and the farthest point of the cell.
    auto nearest = [&](const PaletteEntry& e) {
        const int c[3] = {e.red, e.green, e.blue};
        int sum = 0;
        for (int k = 0; k < 3; ++k) {
            const int d = c[k] < lo[k] ? lo[k] - c[k] : (c[k] > lo[k] + 7 ? c[k] - lo[k] - 7 : 0);
            sum += d * d;
        }
        return sum;
    };
    auto farthest = [&](const PaletteEntry& e) {
        const int c[3] = {e.red, e.green, e.blue};
        int sum = 0;
        for (int k = 0; k < 3; ++k) {
            const int d = std::max(std::abs(c[k] - lo[k]), std::abs(c[k] - lo[k] - 7));
            sum += d * d;
        }
        return sum;
    };
    // Every colour of the cell lies within bound of the entry with the smallest farthest distance.
    // So an entry whose nearest point is farther than bound can never win, while <= keeps entries
    // that only tie.
    int bound = 1 << 30;
    for (int i = 0; i < colorCount_; ++i)
        bound = std::min(bound, farthest(entries_[std::size_t(i)]));
    Cell& cell = cells_[std::size_t(key)];
    // That best entry always passes its own test, so the list is never empty whenever colorCount_
    // is above zero.
    cell.first = std::int32_t(candidates_.size());
    for (int i = 0; i < colorCount_; ++i)
        if (nearest(entries_[std::size_t(i)]) <= bound)
            candidates_.push_back(std::uint8_t(i));
    cell.count = std::int32_t(candidates_.size()) - cell.first;
}

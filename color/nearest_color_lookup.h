#pragma once
// TNearestColorLookup: the truly nearest palette entry for every colour (squared RGB distance,
// the lowest index winning ties), fast enough for every pixel of an animation.
//
// The colour cube is split into the 32768 cells of 8 x 8 x 8 colours that TFastColorLookup uses
// as keys. The first colour of a cell builds the cell's candidate list: the entries whose
// nearest point of the cell is no farther than the best entry's farthest point, which is every
// entry that can be nearest to some colour of the cell. Each colour is then searched among its
// cell's candidates only, usually a handful. Unlike TFastColorLookup it answers every colour of
// a cell on its own, so a palette made to fit the picture closely loses nothing in the mapping.

#include "color/color_lookup.h"

#include <array>
#include <cstdint>
#include <vector>

class TNearestColorLookup final : public TColorLookup {
public:
    // Takes up to the first 256 entries of the palette; ColorCount is the number taken. Like every
    // lookup, it must not be asked for colours when ColorCount is 0.
    explicit TNearestColorLookup(const Palette& palette);

    std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                          std::uint8_t& outGreen, std::uint8_t& outBlue) override
    {
        const int key = ((blue & 0xF8) << 7) | ((green & 0xF8) << 2) | (red >> 3);
        if (cells_[std::size_t(key)].count < 0)
            buildCell(key);
        const Cell cell = cells_[std::size_t(key)];
        const std::uint8_t* candidate = candidates_.data() + cell.first;
        int best = candidate[0];
        int bestDistance = distance(best, red, green, blue);
        for (int i = 1; i < cell.count; ++i) {
            const int d = distance(candidate[i], red, green, blue);
            if (d < bestDistance || (d == bestDistance && candidate[i] < best)) {
                bestDistance = d;
                best = candidate[i];
            }
        }
        const PaletteEntry& e = entries_[std::size_t(best)];
        outRed = e.red;
        outGreen = e.green;
        outBlue = e.blue;
        return std::uint8_t(best);
    }

private:
    struct Cell {
        std::int32_t first = 0;
        std::int32_t count = -1; // -1: not built yet
    };

    int distance(int index, int red, int green, int blue) const
    {
        const PaletteEntry& e = entries_[std::size_t(index)];
        const int dr = e.red - red, dg = e.green - green, db = e.blue - blue;
        return dr * dr + dg * dg + db * db;
    }
    void buildCell(int key);

    std::array<PaletteEntry, 256> entries_{};
    std::vector<Cell> cells_ = std::vector<Cell>(32768);
    std::vector<std::uint8_t> candidates_;
};

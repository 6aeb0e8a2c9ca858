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
//
// In front of the search sits a direct-mapped cache of recent answers: 16384 slots chosen by a
// hash of the 24-bit colour, each holding the whole colour and its index. A slot answers only the
// colour it holds, so the cache returns exactly what the search would; a colour whose slot holds
// another is searched and replaces it. Pictures repeat colours a lot, dithered ones too, and a
// hit costs one load instead of a candidate loop.
//
// The lookup depends on the palette alone, so one lookup can serve every frame reduced to the
// same palette; its cells and cache then carry over from frame to frame.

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
        const std::uint32_t color = std::uint32_t(red) | (std::uint32_t(green) << 8) | (std::uint32_t(blue) << 16);
        CacheSlot& slot = cache_[(color * 0x9E3779B1u) >> (32 - kCacheBits)];
        int best;
        if (slot.color == color) {
            best = slot.index;
        } else {
            best = search(red, green, blue);
            slot.color = color;
            slot.index = std::uint8_t(best);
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
    struct CacheSlot {
        std::uint32_t color = 0xFFFFFFFFu; // a 24-bit colour; the initial value matches none
        std::uint8_t index = 0;
    };
    static constexpr int kCacheBits = 14;

    // The nearest entry among the candidates of the colour's cell, the lowest index on ties.
    int search(int red, int green, int blue)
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
        return best;
    }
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
    std::vector<CacheSlot> cache_ = std::vector<CacheSlot>(std::size_t(1) << kCacheBits);
};

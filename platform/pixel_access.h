#pragma once
// Pixels in a bitmap's own memory, in any of its formats, for the loops that walk them: packed
// palette indexes of 1, 4 and 8 bits (the leftmost pixel in the high bits), 24-bit rows of blue,
// green, red, and the nearest palette entry of a colour, remembered.
//
// The bitmap's own pixel access and the canvas's drawing share these, so that both pack, unpack
// and match colours the same way. Everything here is inline: it runs once per pixel.

#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/palette.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The index of pixel x in a row of 1, 4 or 8 bits per pixel.
inline int readIndex(const std::uint8_t* row, int x, int bits)
{
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return row[x];
    }
}

// Sets the index of pixel x in a row of 1, 4 or 8 bits per pixel (only the bits that fit).
inline void writeIndex(std::uint8_t* row, int x, int bits, int index)
{
    switch (bits) {
    case 1: {
        const auto mask = std::uint8_t(0x80 >> (x & 7));
        if (index & 1)
            row[x >> 3] |= mask;
        else
            row[x >> 3] &= std::uint8_t(~mask);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = std::uint8_t((row[x >> 1] & 0xF0) | (index & 0x0F));
        else
            row[x >> 1] = std::uint8_t((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default: row[x] = std::uint8_t(index); break;
    }
}

// Maps colours to the index of their nearest palette entry (0 for an empty palette), remembering
// every colour seen: a conversion or a drawing call meets few distinct colours.
class NearestIndexCache {
public:
    explicit NearestIndexCache(const Palette& palette) : palette_(palette) {}
    int operator()(TColor c)
    {
        auto it = cache_.find(c);
        if (it != cache_.end())
            return it->second;
        const int index = std::max(0, palette_.nearestIndex(c));
        cache_.emplace(c, index);
        return index;
    }

private:
    const Palette& palette_;
    std::unordered_map<TColor, int> cache_;
};

// Reads the pixels of a bitmap as indexes (indexed formats) or colours (every format). The
// bitmap's pixels and palette must stay as they are while it is in use.
class PixelReader {
public:
    explicit PixelReader(const Bitmap& bitmap)
        : data_(bitmap.bits()), stride_(bitmap.bytesPerLine()), bits_(bitmap.bitsPerPixel())
    {
        if (bits_ != 24)
            for (const PaletteEntry& e : bitmap.palette().entries())
                colors_.push_back(e.color());
    }

    bool indexed() const { return bits_ != 24; }
    int bits() const { return bits_; }

    int index(int x, int y) const { return readIndex(data_ + std::ptrdiff_t(y) * stride_, x, bits_); }

    TColor paletteColor(int index) const
    {
        return index >= 0 && std::size_t(index) < colors_.size() ? colors_[std::size_t(index)] : clBlack;
    }

    TColor color(int x, int y) const
    {
        if (bits_ == 24) {
            const std::uint8_t* p = data_ + std::ptrdiff_t(y) * stride_ + 3 * std::ptrdiff_t(x);
            return rgbColor(p[2], p[1], p[0]);
        }
        return paletteColor(index(x, y));
    }

private:
    const std::uint8_t* data_;
    int stride_;
    int bits_;
    std::vector<TColor> colors_;
};

// Writes pixels of a bitmap by index or by colour; an indexed bitmap takes the nearest palette
// entry of each colour.
class PixelWriter : public PixelReader {
public:
    explicit PixelWriter(Bitmap& bitmap)
        : PixelReader(bitmap), data_(bitmap.bits()), stride_(bitmap.bytesPerLine()), nearest_(bitmap.palette())
    {
    }

    void setIndex(int x, int y, int index) { writeIndex(data_ + std::ptrdiff_t(y) * stride_, x, bits(), index); }

    void setColor(int x, int y, TColor c)
    {
        if (!indexed()) {
            std::uint8_t* p = data_ + std::ptrdiff_t(y) * stride_ + 3 * std::ptrdiff_t(x);
            p[0] = blueOf(c);
            p[1] = greenOf(c);
            p[2] = redOf(c);
        } else {
            setIndex(x, y, nearest_(c));
        }
    }

private:
    std::uint8_t* data_;
    int stride_;
    NearestIndexCache nearest_;
};

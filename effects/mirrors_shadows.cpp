// Flips, mirrors and the four drop shadows, on 24 bits.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"

#include <algorithm>
#include <cstdint>

using effects::prepare24Bit;

namespace {

// One shadow: the partner of (x, y) is (x + dx, y + dy), four pixels away.
void shadow(Bitmap& bitmap, int dx, int dy)
{
    if (!prepare24Bit(bitmap))
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Pictures under 5 pixels wide or high stay unchanged.
    if (width < 5 || height < 5)
        return;
    // The pixels are read and written in the copy, which replaces the bitmap only after every
    // pixel is done.
    Bitmap copy = bitmap;
    // Rows and columns run away from the partner, so a partner is never a pixel already changed.
    for (int j = 0; j < height - 4; ++j) {
        // With dy = 4, rows go from the top down, so partner row y + 4 is not yet visited. With dy
        // = -4 they go from the bottom up: height 10 visits rows 9..4 and reads rows 5..0.
        const int y = dy > 0 ? j : height - 1 - j;
        for (int i = 0; i < width - 4; ++i) {
            const int x = dx > 0 ? i : width - 1 - i;
            std::uint8_t* p = copy.scanLine(y) + 3 * x;
            const std::uint8_t* s = copy.scanLine(y + dy) + 3 * (x + dx);
            // A pixel becomes one step brighter than its partner only where the partner's first
            // byte is darker: p = 200 and s = 90 give 91 in all three bytes.
            if (s[0] < p[0])
                for (int c = 0; c < 3; ++c)
                    p[c] = std::uint8_t(s[c] + 1);
        }
    }
    bitmap = std::move(copy);
}

} // namespace

void TvelPaintFX::FlipVertical(Bitmap& bitmap) const
{
    if (!prepare24Bit(bitmap))
        return;
    Bitmap flipped(bitmap.width(), bitmap.height(), pf24bit);
    for (int y = 0; y < bitmap.height(); ++y)
        std::copy_n(bitmap.scanLine(bitmap.height() - 1 - y), 3 * bitmap.width(), flipped.scanLine(y));
    bitmap = std::move(flipped);
}

void TvelPaintFX::FlipHorizontal(Bitmap& bitmap) const
{
    if (!prepare24Bit(bitmap))
        return;
    const int width = bitmap.width();
    Bitmap flipped(width, bitmap.height(), pf24bit);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < width; ++x)
            std::copy_n(bitmap.scanLine(y) + 3 * (width - 1 - x), 3, flipped.scanLine(y) + 3 * x);
    bitmap = std::move(flipped);
}

void TvelPaintFX::MirrorRight(Bitmap& bitmap) const
{
    if (!prepare24Bit(bitmap))
        return;
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        // Copies the left half over the right. Width 4 copies 0 to 3 and 1 to 2, then x = 2 writes
        // the copy of 1 back onto 1, leaving it unchanged. The middle column of an odd width is
        // skipped.
        for (int x = 0; x <= width / 2; ++x)
            if (x != width - 1 - x)
                std::copy_n(row + 3 * x, 3, row + 3 * (width - 1 - x));
    }
}

void TvelPaintFX::MirrorDown(Bitmap& bitmap) const
{
    if (!prepare24Bit(bitmap))
        return;
    const int height = bitmap.height();
    for (int y = 0; y <= height / 2; ++y)
        if (y != height - 1 - y)
            std::copy_n(bitmap.scanLine(y), 3 * bitmap.width(), bitmap.scanLine(height - 1 - y));
}

void TvelPaintFX::ShadowUpLeft(Bitmap& bitmap) const { shadow(bitmap, 4, 4); }
void TvelPaintFX::ShadowUpRight(Bitmap& bitmap) const { shadow(bitmap, -4, 4); }
void TvelPaintFX::ShadowDownLeft(Bitmap& bitmap) const { shadow(bitmap, 4, -4); }
void TvelPaintFX::ShadowDownRight(Bitmap& bitmap) const { shadow(bitmap, -4, -4); }

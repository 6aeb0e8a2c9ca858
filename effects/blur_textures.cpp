// Neighbourhood blurs and textures: the four-sample blur and its repetition, mosaic blocks, the
// bevelled button border and the triangle colour-hold texture. All work in place on 24 bits.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using effects::clampChannel;
using effects::prepare24Bit;

namespace {

// The near index i - a, or i itself when that falls before the first.
int nearSample(int i, int a)
{
    return std::int64_t(i) - a < 0 ? i : i - a;
}

// The far index i + a; when that reaches size, the mirrored size - i, limited to the last index
// (size - i is size itself at i = 0).
int farSample(int i, int a, int size)
{
    if (std::int64_t(i) + a < size)
        return i + a;
    return std::min(size - i, size - 1);
}

// One in-place pass of the four-sample blur; returns whether any channel changed.
bool splitBlurPass(Bitmap& bitmap, int a)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    bool changed = false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* upper = bitmap.scanLine(nearSample(y, a));
        const std::uint8_t* lower = bitmap.scanLine(farSample(y, a, height));
        std::uint8_t* row = bitmap.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int left = 3 * nearSample(x, a);
            const int right = 3 * farSample(x, a, width);
            for (int c = 0; c < 3; ++c) {
                const auto v = std::uint8_t((upper[left + c] + lower[left + c] + upper[right + c] + lower[right + c]) >> 2);
                changed = changed || v != row[3 * x + c];
                row[3 * x + c] = v;
            }
        }
    }
    return changed;
}

// Brightness and Darkness of one pixel by b.
void lighten(std::uint8_t* p, int b)
{
    for (int c = 0; c < 3; ++c)
        p[c] = clampChannel(p[c] + std::int64_t(b) * (255 - p[c]) / 255);
}

void darken(std::uint8_t* p, int b)
{
    for (int c = 0; c < 3; ++c)
        p[c] = clampChannel(p[c] - std::int64_t(b) * p[c] / 255);
}

} // namespace

void TvelPaintFX::SplitBlur(Bitmap& bitmap, int distance) const
{
    if (!prepare24Bit(bitmap) || distance <= 0)
        return;
    splitBlurPass(bitmap, distance);
}

void TvelPaintFX::GaussianBlur(Bitmap& bitmap, int count) const
{
    if (!prepare24Bit(bitmap) || count < 0)
        return;
    // A pass that changes nothing leaves the next pass the same picture, so the rest are skipped.
    for (std::int64_t pass = 0; pass <= count; ++pass)
        if (!splitBlurPass(bitmap, 3))
            break;
}

void TvelPaintFX::Mosaic(Bitmap& bitmap, int size) const
{
    if (!prepare24Bit(bitmap) || size <= 1)
        return;
    // Every pixel takes its block's top-left pixel, which itself is never changed, so the walk
    // can read and write the same bitmap.
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* source = bitmap.scanLine(y / size * size);
        std::uint8_t* row = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x)
            std::copy_n(source + 3 * (x / size * size), 3, row + 3 * x);
    }
}

void TvelPaintFX::Buttonize(Bitmap& bitmap, int band, int amount) const
{
    if (!prepare24Bit(bitmap) || band <= 0)
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    auto at = [&](int x, int y) { return bitmap.scanLine(y) + 3 * x; };
    // Bands beyond the bitmap's rows or columns have no pixels: both ranges stop at the last one.
    const int lastBand = std::min(band, height - 1);
    for (int r = 0; r <= lastBand; ++r) {
        const int top = r;
        const int bottom = height - 1 - r;
        for (int x = r; x <= width - 1 - r; ++x) {
            lighten(at(x, top), amount);
            darken(at(x, bottom), amount);
        }
        for (int x = 0; x <= std::min(r, width - 1); ++x) {
            lighten(at(x, top), amount);
            darken(at(width - 1 - x, top), amount);
            lighten(at(x, bottom), amount);
            darken(at(width - 1 - x, bottom), amount);
        }
    }
    const int lastColumn = std::min(band, width - 1);
    for (std::int64_t y = std::int64_t(band) + 1; y <= std::int64_t(height) - band - 2; ++y)
        for (int x = 0; x <= lastColumn; ++x) {
            lighten(at(x, int(y)), amount);
            darken(at(width - 1 - x, int(y)), amount);
        }
}

void TvelPaintFX::Triangles(Bitmap& bitmap, int size) const
{
    if (!prepare24Bit(bitmap))
        return;
    const std::int64_t a = std::int64_t(std::max(size, 5)) / 2 * 2 + 1;
    const std::int64_t h = a / 2;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        std::int64_t f = y % (a - 1);
        if (f > h)
            f = 2 * h - f;
        if (f == 0)
            f = a;
        const std::int64_t e = std::llabs(h - y % a) + h;
        std::uint8_t held[3] = {row[0], row[1], row[2]};
        for (int x = 0; x < bitmap.width(); ++x) {
            std::uint8_t* p = row + 3 * x;
            if (x % f == 0 || x % e == 1)
                std::copy_n(p, 3, held);
            std::copy_n(held, 3, p);
        }
    }
}

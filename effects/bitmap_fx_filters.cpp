// The bitmap effects' own single-picture operations: anti-aliasing, the seamless-tile blend, the
// waves, the coloured fractal and the smoothing that keeps the picture.

#include "effects/bitmap_fx.h"
#include "effects/effect_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using effects::pixelAt;
using effects::prepare24Bit;
using effects::roundToChannel;

void TvxBitmapFX::AntiAliasRect(Bitmap& bitmap, int x1, int y1, int x2, int y2) const
{
    if (!prepare24Bit(bitmap))
        return;
    const int left = std::max(1, std::min(x1, x2));
    const int top = std::max(1, std::min(y1, y2));
    const int right = std::min(bitmap.width() - 2, std::max(x1, x2));
    const int bottom = std::min(bitmap.height() - 2, std::max(y1, y2));
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* above = bitmap.scanLine(y - 1); // already smoothed
        const std::uint8_t* below = bitmap.scanLine(y + 1);
        std::uint8_t* row = bitmap.scanLine(y);
        for (int x = left; x <= right; ++x) {
            std::uint8_t* p = pixelAt(row, x);
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t((pixelAt(above, x)[c] + pixelAt(below, x)[c] + p[c - 3] + p[c + 3]) >> 2);
        }
    }
}

void TvxBitmapFX::AntiAlias(Bitmap& bitmap) const
{
    AntiAliasRect(bitmap, 0, 0, bitmap.width(), bitmap.height());
}

void TvxBitmapFX::Seamless(Bitmap& bitmap, int divisor) const
{
    if (!prepare24Bit(bitmap) || divisor < 1)
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    const std::size_t rowBytes = 3 * std::size_t(width);
    // Row r is where the blend arrives; it must be a row of the picture.
    const int r = std::min(height / divisor, height - 1);
    const int q = width / divisor;

    std::uint8_t* first = bitmap.scanLine(0);
    if (height > 1)
        std::copy_n(bitmap.scanLine(height - 1), rowBytes, first);
    if (r > 0) {
        const std::uint8_t* target = bitmap.scanLine(r);
        for (int y = 1; y < r; ++y) {
            std::uint8_t* row = bitmap.scanLine(y);
            for (std::size_t i = 0; i < rowBytes; ++i) {
                const double t = first[i];
                row[i] = roundToChannel(t + (target[i] - t) / r * y);
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        std::uint8_t* last = pixelAt(row, width - 1);
        if (width > 1)
            std::copy_n(row, 3, last);
        if (q < 2)
            continue;
        // m is pixel W - q, read afresh each time: the last step writes it.
        const std::uint8_t* m = pixelAt(row, width - q);
        for (int h = 1; h < q; ++h) {
            std::uint8_t* p = pixelAt(row, width - 1 - h);
            for (int c = 0; c < 3; ++c) {
                const double l = last[c];
                p[c] = roundToChannel((m[c] - l) / q * h + l);
            }
        }
    }
}

void TvxBitmapFX::Wave(Bitmap& bitmap, int amount, int inference, TWaveStyle style) const
{
    if (!prepare24Bit(bitmap) || amount < 1 || (style != wvNormal && style != wvExtra && style != wvInference))
        return;
    const int width = bitmap.width();
    const std::int64_t height = bitmap.height();
    const std::int64_t a = amount;
    const std::int64_t start = height - 2 * a - 1;
    if (start < a)
        return;
    // The offset of column x is the one computed after column x - 1 (0 for column 0); it depends
    // on the column only. |offset| <= a, so a row y in a..H - 2a - 1 lands in y..y + 2a < H.
    constexpr double pi = std::numbers::pi;
    std::vector<int> offset(std::size_t(width), 0);
    for (int x = 0; x + 1 < width; ++x) {
        const double g = x * pi / (2 * double(a));
        double d = 0;
        switch (style) {
        case wvNormal:
            d = a * std::sin(g);
            break;
        case wvExtra:
            d = a * std::sin(g) * std::cos(g);
            break;
        case wvInference:
            d = a * std::sin(g) * std::sin(x * double(inference) * pi / (2 * double(a)));
            break;
        }
        offset[std::size_t(x) + 1] = int(roundHalfEven(d));
    }
    const Bitmap copy = bitmap;
    for (std::int64_t y = start; y >= a; --y) {
        const std::uint8_t* in = copy.scanLine(int(y));
        for (int x = 0; x < width; ++x)
            std::copy_n(pixelAt(in, x), 3, pixelAt(bitmap.scanLine(int(a + y + offset[std::size_t(x)])), x));
    }
}

namespace {

// round(e * 16 / n), halves to even, in integers (n >= 16).
int flexColorIndex(int e, int n)
{
    const std::int64_t scaled = std::int64_t(e) * 16;
    std::int64_t index = scaled / n;
    const std::int64_t twice = 2 * (scaled % n);
    if (twice > n || (twice == n && index % 2 == 1))
        ++index;
    return int(std::min<std::int64_t>(index, 15));
}

} // namespace

void TvxBitmapFX::MandelFlex(Bitmap& bitmap, int limit, double xMin, double yMin, double xMax, double yMax,
                             bool mandelbrot) const
{
    for (double value : {xMin, yMin, xMax, yMax})
        effects::requireFinite(value);
    if (!prepare24Bit(bitmap))
        return;
    const int n = std::max(limit, 16);
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Steps and points may overflow to infinities for extreme bounds; the sums then are not
    // finite, |z|^2 >= 4 never holds for NaN, and such pixels take colour 0: nothing is
    // converted from them.
    const double xStep = (xMax - xMin) / width;
    const double yStep = (yMax - yMin) / height;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* p = bitmap.scanLine(row);
        const double pointY = yMin + row * yStep;
        for (int column = 0; column < width; ++column, p += 3) {
            const double pointX = xMin + column * xStep;
            double zr = mandelbrot ? 0 : pointX;
            double zi = mandelbrot ? 0 : pointY;
            const double kr = mandelbrot ? pointX : 0;
            const double ki = mandelbrot ? pointY : 1;
            int index = 0;
            for (int e = 0; e < n; ++e) {
                if (zr * zr + zi * zi >= 4) {
                    index = flexColorIndex(e, n);
                    break;
                }
                const double next = zr * zr - zi * zi + kr;
                zi = 2 * zr * zi + ki;
                zr = next;
            }
            const TColor color = FlexPalette[index];
            p[0] = blueOf(color);
            p[1] = greenOf(color);
            p[2] = redOf(color);
        }
    }
}

void TvxBitmapFX::Smooth(Bitmap& bitmap, int) const { prepare24Bit(bitmap); }

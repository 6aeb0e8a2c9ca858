#pragma once
// Small 24-bit pictures for the effect tests, pixels written as (blue, green, red).

#include "platform/bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

using Bgr = std::array<int, 3>;

// A width x height 24-bit bitmap with the pixels in row order.
inline Bitmap bgrBitmap(int width, int height, const std::vector<Bgr>& pixels)
{
    Bitmap b(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                b.scanLine(y)[3 * x + c] = std::uint8_t(pixels[std::size_t(y * width + x)][std::size_t(c)]);
    return b;
}

// One row of pixels.
inline Bitmap bgrRow(const std::vector<Bgr>& pixels) { return bgrBitmap(int(pixels.size()), 1, pixels); }

// Every pixel of a 24-bit bitmap in row order.
inline std::vector<Bgr> bgrPixels(const Bitmap& b)
{
    std::vector<Bgr> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const std::uint8_t* p = b.scanLine(y) + 3 * x;
            out.push_back({p[0], p[1], p[2]});
        }
    return out;
}

// The pixel (x, y) of a 24-bit bitmap.
inline Bgr bgrAt(const Bitmap& b, int x, int y)
{
    const std::uint8_t* p = b.scanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// Pixels whose three channels are each of values, one pixel per value.
inline std::vector<Bgr> grays(const std::vector<int>& values)
{
    std::vector<Bgr> out;
    for (int v : values)
        out.push_back({v, v, v});
    return out;
}

// Varied pixels: every channel value 0..255 appears across the bitmap's first 256 pixels.
inline Bitmap rampBitmap(int width, int height)
{
    std::vector<Bgr> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back({i % 256, (i * 7 + 3) % 256, (i * 13 + 128) % 256});
    return bgrBitmap(width, height, pixels);
}

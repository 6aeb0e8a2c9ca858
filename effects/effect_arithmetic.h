#pragma once
// The arithmetic every paint effect shares: clamping to a channel, rounding of reals with halves
// to even, and the row-by-row walk over a 24-bit bitmap.
//
// Rounding does not depend on the floating-point environment's rounding mode: halves go to the
// even neighbour by explicit comparison. Reals reach an integer only through roundToChannel,
// which refuses NaN and limits the value to 0..255 first, so no conversion is ever out of range.

#include "platform/bitmap.h"

#include <cstdint>

namespace effects {

inline std::uint8_t clampChannel(std::int64_t value)
{
    return std::uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

// x rounded to the nearest integer, halves to the even one. x must be finite and within the
// range of std::int64_t (callers limit it first).
double roundHalfEven(double x);

// x limited to 0..255 (infinities included) and rounded halves to even. Throws EEffectError
// (kFactorNotFinite) for NaN.
std::uint8_t roundToChannel(double x);

// Switches a bitmap that has pixels to 24 bits. Returns false for a bitmap of zero width or
// height, which effects leave unchanged.
bool prepare24Bit(Bitmap& bitmap);

// Calls pixel(p) for every pixel of a 24-bit bitmap, p pointing at its blue, green, red bytes:
// rows from the top, left to right. Does nothing for an empty bitmap; converts others first.
template <class PixelFunction>
void forEachPixel(Bitmap& bitmap, PixelFunction pixel)
{
    if (!prepare24Bit(bitmap))
        return;
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* p = bitmap.scanLine(y);
        for (int x = 0; x < width; ++x, p += 3)
            pixel(p);
    }
}

// Calls channel(v) for each of the three channels of every pixel, blue, green, red, and stores
// what it returns.
template <class ChannelFunction>
void forEachChannel(Bitmap& bitmap, ChannelFunction channel)
{
    forEachPixel(bitmap, [&](std::uint8_t* p) {
        p[0] = channel(p[0]);
        p[1] = channel(p[1]);
        p[2] = channel(p[2]);
    });
}

} // namespace effects

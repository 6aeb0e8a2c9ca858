#pragma once
// The arithmetic every paint effect shares: clamping to a channel, rounding of reals with halves
// to even, and the row-by-row walk over a 24-bit bitmap.
//
// Rounding does not depend on the floating-point environment's rounding mode: halves go to the
// even neighbour by explicit comparison. Reals reach an integer through roundToChannel (NaN
// refused, limited to 0..255 first), roundToIndex (finite and inside, or -1) and roundLimited
// (limited to a range first), so no conversion is ever out of range.

#include "platform/bitmap.h"
#include "platform/rounding.h"

#include <cstddef>
#include <cstdint>

namespace effects {

inline std::uint8_t clampChannel(std::int64_t value)
{
    return std::uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Throws EEffectError (kFactorNotFinite).
[[noreturn]] void throwNotFinite();

// x limited to 0..255 (infinities included) and rounded halves to even. Throws EEffectError
// (kFactorNotFinite) for NaN. Inline, without library calls: it runs for every channel of many
// effects.
inline std::uint8_t roundToChannel(double x)
{
    if (x != x) // NaN
        throwNotFinite();
    if (x <= 0)
        return 0;
    if (x >= 255)
        return 255;
    // 0 < x < 255: truncation is the floor; a half goes up only from an odd integer.
    const int below = int(x);
    const double fraction = x - below;
    const int up = int(fraction > 0.5) | (int(fraction == 0.5) & below); // no branches
    return std::uint8_t(below + up);
}

// The index round(x) (halves to even) when x is finite and that index lies in 0..size - 1;
// -1 otherwise. Positions computed from reals go through here, so a huge or non-finite position
// is simply outside instead of an out-of-range conversion.
int roundToIndex(double x, int size);

// x rounded (halves to even) after being limited to lo..hi; NaN gives lo. For amounts whose
// every value beyond a bound acts as the bound does.
std::int64_t roundLimited(double x, std::int64_t lo, std::int64_t hi);

// Throws EEffectError (kFactorNotFinite) unless x is a finite number; real parameters are checked
// before any pixel changes.
void requireFinite(double x);

// Switches a bitmap that has pixels to 24 bits. Returns false for a bitmap of zero width or
// height, which effects leave unchanged.
bool prepare24Bit(Bitmap& bitmap);

// A 24-bit picture of source for reading while destination is written: source itself when it is
// 24-bit and a different object, otherwise a converted copy kept in holder. The caller's source
// is never changed.
const Bitmap& readable24Bit(const Bitmap& source, const Bitmap& destination, Bitmap& holder);

// The start of a method that reads a source and writes a destination: nullptr when either has no
// pixels (nothing changes then); otherwise the destination is switched to 24 bits and the
// source's readable 24-bit picture is returned (kept in holder when a copy is needed).
const Bitmap* prepareSourceAndDestination(const Bitmap& source, Bitmap& destination, Bitmap& holder);

// The start of a method whose destination takes the source's size and content: false, with
// nothing changed, for a source without pixels; otherwise the destination becomes a 24-bit copy
// of the source.
bool copyToDestination(const Bitmap& source, Bitmap& destination);

// Pixel x of a 24-bit row.
inline std::uint8_t* pixelAt(std::uint8_t* row, int x) { return row + 3 * std::ptrdiff_t(x); }
inline const std::uint8_t* pixelAt(const std::uint8_t* row, int x) { return row + 3 * std::ptrdiff_t(x); }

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

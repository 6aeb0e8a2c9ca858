// Tone filters: noise, contrast, brightness, darkness, saturation, the split-light curve and
// inversion. Each is one pass over the pixels, in place.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"
#include "platform/random.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

using effects::clampChannel;
using effects::forEachChannel;
using effects::forEachPixel;

namespace {

// v + r - (a div 2) for a draw r of random(a).
std::uint8_t noisy(std::uint8_t v, int draw, int amount)
{
    return clampChannel(std::int64_t(v) + draw - amount / 2);
}

// One pass of the split-light curve: round(sin(v / 255 * pi / 2) * 255).
std::uint8_t splitLightCurve(std::uint8_t v)
{
    return effects::roundToChannel(std::sin(double(v) / 255.0 * std::numbers::pi / 2.0) * 255.0);
}

} // namespace

void TvelPaintFX::ColorNoise(Bitmap& bitmap, int amount) const
{
    const int a = amount < 0 ? 0 : amount;
    forEachPixel(bitmap, [a](std::uint8_t* p) {
        for (int channel = 0; channel < 3; ++channel) // blue, green, red
            p[channel] = noisy(p[channel], random(a), a);
    });
}

void TvelPaintFX::MonoNoise(Bitmap& bitmap, int amount) const
{
    const int a = amount < 0 ? 0 : amount;
    forEachPixel(bitmap, [a](std::uint8_t* p) {
        const int r = random(a);
        for (int channel = 0; channel < 3; ++channel)
            p[channel] = noisy(p[channel], r, a);
    });
}

void TvelPaintFX::Contrast(Bitmap& bitmap, int amount) const
{
    forEachChannel(bitmap, [amount](std::uint8_t v) {
        const std::int64_t d = std::int64_t(v > 127 ? v - 127 : 127 - v) * amount / 255;
        return clampChannel(v > 127 ? v + d : v - d);
    });
}

void TvelPaintFX::Brightness(Bitmap& bitmap, int amount) const
{
    forEachChannel(bitmap, [amount](std::uint8_t v) {
        return clampChannel(v + std::int64_t(amount) * (255 - v) / 255);
    });
}

void TvelPaintFX::Darkness(Bitmap& bitmap, int amount) const
{
    forEachChannel(bitmap, [amount](std::uint8_t v) { return clampChannel(v - std::int64_t(amount) * v / 255); });
}

void TvelPaintFX::Saturation(Bitmap& bitmap, int amount) const
{
    forEachPixel(bitmap, [amount](std::uint8_t* p) {
        const int gray = (p[0] + p[1] + p[2]) / 3;
        for (int channel = 0; channel < 3; ++channel)
            p[channel] = clampChannel(gray + std::int64_t(amount) * (p[channel] - gray) / 255);
    });
}

void TvelPaintFX::SplitLight(Bitmap& bitmap, int count) const
{
    // The curve applied count times, for each of the 256 values once: the same values as applying
    // it to every channel of every pixel, at the cost of a table lookup per channel. Once a value
    // is a fixed point of the curve (0 and 255 are), further passes change nothing.
    std::array<std::uint8_t, 256> table;
    for (int value = 0; value < 256; ++value) {
        std::uint8_t v = std::uint8_t(value);
        for (int pass = 0; pass < count; ++pass) {
            const std::uint8_t next = splitLightCurve(v);
            if (next == v)
                break;
            v = next;
        }
        table[std::size_t(value)] = v;
    }
    forEachChannel(bitmap, [&table](std::uint8_t v) { return table[v]; });
}

void TvelPaintFX::Invert(Bitmap& bitmap) const
{
    forEachChannel(bitmap, [](std::uint8_t v) { return std::uint8_t(255 - v); });
}

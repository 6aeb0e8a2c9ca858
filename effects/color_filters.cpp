// Colour filters: keep one channel (scaled by a factor) or threshold one channel into a band,
// zeroing the other two.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"

#include <cstdint>

namespace {

// Byte offsets of the channels within a pixel.
constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;

// The kept channel becomes value(its old value), the other two 0.
template <class ChannelFunction>
void keepOnly(Bitmap& bitmap, int kept, ChannelFunction value)
{
    effects::forEachPixel(bitmap, [&](std::uint8_t* p) {
        const std::uint8_t result = value(p[kept]);
        p[kBlue] = p[kGreen] = p[kRed] = 0;
        p[kept] = result;
    });
}

void keepScaled(Bitmap& bitmap, int kept, double factor)
{
    effects::requireFinite(factor);
    keepOnly(bitmap, kept, [factor](std::uint8_t v) { return effects::roundToChannel(factor * v); });
}

void filterBand(Bitmap& bitmap, int kept, int lo, int hi)
{
    keepOnly(bitmap, kept, [lo, hi](std::uint8_t v) { return std::uint8_t(lo < v && v < hi ? 255 : 0); });
}

} // namespace

void TvelPaintFX::KeepRed(Bitmap& bitmap, double factor) const { keepScaled(bitmap, kRed, factor); }
void TvelPaintFX::KeepGreen(Bitmap& bitmap, double factor) const { keepScaled(bitmap, kGreen, factor); }
void TvelPaintFX::KeepBlue(Bitmap& bitmap, double factor) const { keepScaled(bitmap, kBlue, factor); }

void TvelPaintFX::FilterRed(Bitmap& bitmap, int lo, int hi) const { filterBand(bitmap, kRed, lo, hi); }
void TvelPaintFX::FilterGreen(Bitmap& bitmap, int lo, int hi) const { filterBand(bitmap, kGreen, lo, hi); }
void TvelPaintFX::FilterBlue(Bitmap& bitmap, int lo, int hi) const { filterBand(bitmap, kBlue, lo, hi); }

#include "effects/effect_arithmetic.h"

#include "effects/effect_messages.h"

#include <algorithm>
#include <cmath>

namespace effects {

double roundHalfEven(double x)
{
    const double below = std::floor(x);
    const double fraction = x - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::uint8_t roundToChannel(double x)
{
    if (std::isnan(x))
        throw EEffectError(kFactorNotFinite);
    if (x <= 0)
        return 0;
    if (x >= 255)
        return 255;
    return std::uint8_t(roundHalfEven(x));
}

int roundToIndex(double x, int size)
{
    if (!(x > -0.5 - 1) || !(x < double(size) + 1)) // NaN fails both comparisons
        return -1;
    const double i = roundHalfEven(x);
    return i >= 0 && i < size ? int(i) : -1;
}

std::int64_t roundLimited(double x, std::int64_t lo, std::int64_t hi)
{
    if (!(x > double(lo)))
        return lo;
    if (!(x < double(hi)))
        return hi;
    return std::clamp(std::int64_t(roundHalfEven(x)), lo, hi);
}

void requireFinite(double x)
{
    if (!std::isfinite(x))
        throw EEffectError(kFactorNotFinite);
}

bool prepare24Bit(Bitmap& bitmap)
{
    if (bitmap.empty())
        return false;
    if (bitmap.bitsPerPixel() != 24)
        bitmap.setPixelFormat(pf24bit);
    return true;
}

const Bitmap& readable24Bit(const Bitmap& source, const Bitmap& destination, Bitmap& holder)
{
    if (source.bitsPerPixel() == 24 && &source != &destination)
        return source;
    holder = source;
    if (!holder.empty())
        holder.setPixelFormat(pf24bit);
    return holder;
}

const Bitmap* prepareSourceAndDestination(const Bitmap& source, Bitmap& destination, Bitmap& holder)
{
    if (source.empty() || destination.empty())
        return nullptr;
    const Bitmap& readable = readable24Bit(source, destination, holder);
    prepare24Bit(destination);
    return &readable;
}

bool copyToDestination(const Bitmap& source, Bitmap& destination)
{
    if (source.empty())
        return false;
    if (&destination != &source)
        destination = source;
    prepare24Bit(destination);
    return true;
}

} // namespace effects

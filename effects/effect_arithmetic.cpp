#include "effects/effect_arithmetic.h"

#include "effects/effect_messages.h"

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

bool prepare24Bit(Bitmap& bitmap)
{
    if (bitmap.empty())
        return false;
    if (bitmap.bitsPerPixel() != 24)
        bitmap.setPixelFormat(pf24bit);
    return true;
}

} // namespace effects

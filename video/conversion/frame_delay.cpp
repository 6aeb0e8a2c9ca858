#include "video/conversion/frame_delay.h"

#include <algorithm>

int clampFrameDelay(std::int64_t delay)
{
    return int(std::clamp<std::int64_t>(delay, kMinFrameDelay, kMaxFrameDelay));
}

int frameDelayHundredths(std::int64_t scale, std::int64_t rate)
{
    if (scale < 0 || rate < 0)
        return kMinFrameDelay;
    if (rate == 0)
        return clampFrameDelay(scale / 100);
    // Beyond the largest delay the rounding no longer matters.
    if (scale / rate >= kMaxFrameDelay)
        return kMaxFrameDelay;
    // 128 bits: scale x 100 of any 64-bit scale, twice a remainder of any 64-bit rate.
    const __int128 numerator = __int128(scale) * 100;
    std::int64_t quotient = std::int64_t(numerator / rate);
    const __int128 twiceRest = 2 * (numerator % rate);
    if (twiceRest > rate || (twiceRest == rate && (quotient & 1) != 0))
        ++quotient;
    return clampFrameDelay(quotient);
}

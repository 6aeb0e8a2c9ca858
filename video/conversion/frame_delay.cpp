#include "video/conversion/frame_delay.h"

#include "platform/rounding.h"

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
    // 128 bits: scale x 100 of any 64-bit scale.
    return clampFrameDelay(std::int64_t(roundedQuotient(__int128(scale) * 100, rate)));
}

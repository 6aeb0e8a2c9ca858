#pragma once
// The delay of a GIF frame (hundredths of a second) for a video frame that lasts scale / rate
// seconds, the way a video stream states its timing: round(scale x 100 / rate), halves to
// even; a rate of 0 gives scale / 100 rounded down. GIF delays are 16-bit and a delay of 0
// plays as fast as the viewer can, so the result is kept within 1..65535.

#include <cstdint>

inline constexpr int kMinFrameDelay = 1;
inline constexpr int kMaxFrameDelay = 65535;

int frameDelayHundredths(std::int64_t scale, std::int64_t rate);

// A delay of any size kept within kMinFrameDelay..kMaxFrameDelay.
int clampFrameDelay(std::int64_t delay);

#pragma once
// a × b / c rounded to the nearest integer with halves away from zero, the way gradients divide a
// range of colours or a length into steps. A divisor of 0, or a result beyond the 32-bit range,
// gives -1 instead of a fault: callers that divide by a size that can be zero (a text narrower
// than two pixels, a shape of no height) get a defined value, which the gradients take modulo 256.

#include <cstdint>

int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c);

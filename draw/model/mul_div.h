#pragma once
// a × b / c in 64 bits, rounded to the nearest integer with halves away from zero, the way the
// controls' gradients divide their ranges into steps. A divisor of 0, or a result beyond the
// 32-bit range, gives -1 instead of a fault: callers that divide by a size that can be zero (a
// text narrower than two pixels) get a defined, documented value.

int safeMulDiv(int a, int b, int c);

#pragma once
// The arithmetic every shape recipe and fill shares, written out so that no result depends on
// the floating-point rounding mode or on what a conversion of an out-of-range real would do.
//
// - roundEven: to the nearest integer, halves to the even neighbour (roundHalfEven of
//   platform/rounding.h, once the real is limited).
// - truncate: toward zero.
// The gradients' steps use mulDiv of platform/mul_div.h.
// Reals are limited to ±kMaxShapeCoordinate before they become integers, and NaN counts as 0:
// no recipe then reaches an undefined conversion, however large a scale a caller gives.

#include <cstdint>

inline constexpr int kMaxShapeCoordinate = 1 << 24;

int roundEven(double value);
int truncate(double value);

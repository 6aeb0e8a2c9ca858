#pragma once
// The arithmetic every shape recipe and fill shares, written out so that no result depends on
// the floating-point rounding mode or on what a conversion of an out-of-range real would do.
//
// - roundEven: to the nearest integer, halves to the even neighbour.
// - truncate: toward zero.
// - mulDiv: a × b / c rounded to nearest with halves away from zero; -1 when c is 0 (the
//   platform's muldiv answer, which the fills take modulo 256).
// Reals are limited to ±kMaxShapeCoordinate before they become integers, and NaN counts as 0:
// no recipe then reaches an undefined conversion, however large a scale a caller gives.

#include <cstdint>

inline constexpr int kMaxShapeCoordinate = 1 << 24;

int roundEven(double value);
int truncate(double value);
int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c);

/*
 * Turns reals into ints, rounding halves to even or truncating, once limited() has bounded them.
 */
#include "shapes/shape_arithmetic.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

double limited(double value)
{
    if (std::isnan(value))
        return 0.0;
    // Infinities land on the nearest bound.
    return std::clamp(value, -double(kMaxShapeCoordinate), double(kMaxShapeCoordinate));
}

} // namespace

int roundEven(double value) { return int(roundHalfEven(limited(value))); }

int truncate(double value) { return int(std::trunc(limited(value))); }

/*
 * Rounds a real to the nearest integer, ties to the even one, by comparing its fraction.
 */
#include "platform/rounding.h"

#include <cmath>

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

#include "shapes/shape_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace {

double limited(double value)
{
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, -double(kMaxShapeCoordinate), double(kMaxShapeCoordinate));
}

} // namespace

int roundEven(double value)
{
    const double v = limited(value);
    const double low = std::floor(v);
    const double rest = v - low;
    double r = low;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(low, 2.0) != 0.0))
        r = low + 1.0;
    return int(r);
}

int truncate(double value) { return int(std::trunc(limited(value))); }

int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        return -1;
    // Products of shape coordinates stay far inside 64 bits (both below 2^25 in size).
    std::int64_t n = a * b;
    const bool negative = (n < 0) != (c < 0);
    n = n < 0 ? -n : n;
    const std::int64_t d = c < 0 ? -c : c;
    const std::int64_t q = (2 * n + d) / (2 * d);
    return int(negative ? -q : q);
}

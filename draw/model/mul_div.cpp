/*
 * Computes a × b / c with a 64-bit product and unsigned magnitudes, rounding halves away from
 * zero; a zero divisor or a quotient above INT_MAX yields -1.
 */
#include "draw/model/mul_div.h"

#include <cstdint>
#include <limits>

int safeMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * std::int64_t(b);
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t divisor = c < 0 ? std::uint64_t(-std::int64_t(c)) : std::uint64_t(c);
    // Adding half the divisor before the truncating division rounds the magnitude: 7 / 2 gives (7
    // + 1) / 2 = 4, and -7 / 2 becomes -4 once the sign is put back.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > std::uint64_t(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -int(quotient) : int(quotient);
}

#include "platform/mul_div.h"

#include <limits>

int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        return -1;
    // 128 bits hold the product of any two 64-bit numbers and twice its magnitude.
    const __int128 product = __int128(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const auto magnitude = static_cast<unsigned __int128>(product < 0 ? -product : product);
    const auto divisor = static_cast<unsigned __int128>(c < 0 ? -__int128(c) : __int128(c));
    const unsigned __int128 quotient = (2 * magnitude + divisor) / (2 * divisor);
    if (quotient > unsigned(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -int(quotient) : int(quotient);
}

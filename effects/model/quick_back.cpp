/*
 * Computes QuickBack backdrops row by row. For each row and each of the three channels, it calls
 * the filler picked by that channel's formula index, and the filler writes that byte of every
 * pixel in the row. The fillers are one template instantiation per formula, gathered at compile
 * time into kFillers, so each one switches on a constant index. renderQuickBack validates the
 * settings before it indexes kFillers or divides by the factor; quickBackFormula evaluates a
 * single formula without that check.
 */
#include "effects/model/quick_back.h"

#include "effects/model/effect_tool_messages.h"

#include <cstddef>
#include <utility>

namespace {

const std::array<std::string, kQuickBackFormulaCount>& formulaNames()
{
    // Entry i is the name of case i in the formula switch below.
    static const std::array<std::string, kQuickBackFormulaCount> names = {
        "Prod",      "Sum",       "Sub",       "Xor",       "And",        "OutAnd",    "InAnd",
        "OutXor",    "InXor",     "OutMod",    "InMod",     "ProdXor",    "SumXor",    "SubXor",
        "ProdAnd",   "SumAnd",    "SubAnd",    "Inner",     "Outer",      "OutRed",    "InRed",
        "OutGreen",  "InGreen",   "Outblue",   "InBlue",    "InModOut",   "OutModIn",  "OutModIn2",
        "ModMod",    "ModModXor", "Mod3",      "ModModSub", "ModModAdd",  "ModModAnd", "ModModOr",
        "Xor3",      "XOr3Mod",   "SubXorSum", "SubProdSum", "ProdProdSum", "DrawXor",
    };
    return names;
}

using U = std::uint32_t;

// The signed remainder of the 32-bit pattern a by m (m > 0): truncating, the dividend's sign.
inline U smod(U a, std::int32_t m) { return U(std::int32_t(a) % m); }

// Formula index at (x, y) in wrapping 32-bit arithmetic; the result's bit pattern is the signed
// value's.
inline U formula(int index, U x, U y, const TQuickBackSettings& s)
{
    // The factor serves as a signed divisor for smod and as an unsigned mask or xor operand F.
    const std::int32_t f = s.factor;
    const U F = U(f);
    switch (index) {
    case 0: return smod(x * y, f);
    case 1: return smod(x + y, f);
    // With F = 255, x = 3 and y = 5, x - y is 0xFFFFFFFE, which reads as -2. Then -2 % 255 stays
    // -2, so the stored byte is 254 plus the offset.
    case 2: return smod(x - y, f);
    case 3: return smod(x ^ y, f);
    case 4: return smod(x & y, f);
    case 5: return x & F;
    case 6: return y & F;
    case 7: return x ^ F;
    case 8: return y ^ F;
    case 9: return smod(x, f);
    case 10: return smod(y, f);
    case 11: return (x * y) ^ F;
    case 12: return (x + y) ^ F;
    case 13: return (x - y) ^ F;
    case 14: return (x * y) & F;
    case 15: return (x + y) & F;
    case 16: return (x - y) & F;
    case 17: return y;
    case 18: return x;
    // These multiply by an offset rather than the factor, so a zero offset here gives a formula
    // value of 0.
    case 19: return x * U(s.offsets[qbRed]);
    case 20: return y * U(s.offsets[qbRed]);
    case 21: return x * U(s.offsets[qbGreen]);
    case 22: return y * U(s.offsets[qbGreen]);
    case 23: return x * U(s.offsets[qbBlue]);
    case 24: return y * U(s.offsets[qbBlue]);
    // x >= F > 0 and y >= F > 0 where they divide.
    case 25: return x < F ? smod(y, f) : smod(y, std::int32_t(x));
    case 26: return y < F ? smod(x, f) : smod(x, std::int32_t(y));
    // Both divisors are at least 2 while x + y + 2 stays below 2^31.
    case 27: return smod(smod(x, std::int32_t(y + 2)), std::int32_t(x + y + 2));
    case 28: return smod(x, f) * smod(y, f);
    case 29: return smod(x, f) ^ smod(y, f);
    // smod(y, f) + 1 is at least 1 for y >= 0, so the divisor is never zero there.
    case 30: return smod(smod(x, f), std::int32_t(smod(y, f) + 1));
    case 31: return smod(x, f) - smod(y, f);
    case 32: return smod(x, f) + smod(y, f);
    case 33: return smod(x, f) & smod(y, f);
    case 34: return smod(x, f) | smod(y, f);
    case 35: return x ^ F ^ y;
    case 36: return smod(y, f) ^ x ^ smod(y, f);
    case 37: return (x - y) ^ (x + y);
    case 38: return (x + y) * (x - y);
    case 39: return x * y * (x + y);
    case 40: return (x - F) ^ (y + F);
    default: return 0;
    }
}

// Byte `channel` of every pixel of one row: the low byte of the formula plus the offset. The
// switch on the formula is made once per row and channel, not per pixel.
template <int Index>
void fillChannel(std::uint8_t* row, int channel, int width, U y, const TQuickBackSettings& s)
{
    // The sum is narrowed after the offset is added, so only its low byte is kept: 250 + 10 stores
    // 4.
    const U offset = U(s.offsets[std::size_t(channel)]);
    // Channel 0 is the pixel's first byte; stepping by 3 reaches the same byte of the next pixel.
    std::uint8_t* p = row + channel;
    for (int x = 0; x < width; ++x, p += 3)
        *p = std::uint8_t(formula(Index, U(x), y, s) + offset);
}

template <int... Index>
constexpr auto channelFillers(std::integer_sequence<int, Index...>)
{
    return std::array{&fillChannel<Index>...};
}

constexpr auto kFillers = channelFillers(std::make_integer_sequence<int, kQuickBackFormulaCount>{});

} // namespace

const std::string& quickBackFormulaName(int index)
{
    static const std::string none;
    return index >= 0 && index < kQuickBackFormulaCount ? formulaNames()[std::size_t(index)] : none;
}

bool validQuickBackSettings(const TQuickBackSettings& settings)
{
    for (int index : settings.formulas)
        if (index < 0 || index >= kQuickBackFormulaCount)
            return false;
    for (int offset : settings.offsets)
        if (offset < 0 || offset > 255)
            return false;
    return settings.factor >= kQuickBackMinFactor && settings.factor <= kQuickBackMaxFactor;
}

std::int32_t quickBackFormula(int index, int x, int y, const TQuickBackSettings& settings)
{
    return std::int32_t(formula(index, U(x), U(y), settings));
}

Bitmap renderQuickBack(int width, int height, const TQuickBackSettings& settings)
{
    if (!validQuickBackSettings(settings))
        throw EEffectError(toolmsg::QuickBackSettingsOutOfRange);
    Bitmap bitmap(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        // Each formulas[channel] was checked to be 0..40 above, so the lookup stays inside
        // kFillers.
        for (int channel = 0; channel < 3; ++channel)
            kFillers[std::size_t(settings.formulas[std::size_t(channel)])](row, channel, width, U(y), settings);
    }
    return bitmap;
}

// The small helpers every library shares: ASCII letter case, rounding with halves to even, mulDiv.

#include "platform/ascii_case.h"
#include "platform/mul_div.h"
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>

namespace {

// Sets a floating-point rounding mode for its lifetime.
class RoundingModeGuard {
public:
    explicit RoundingModeGuard(int mode) : saved_(std::fegetround()) { std::fesetround(mode); }
    ~RoundingModeGuard() { std::fesetround(saved_); }
    RoundingModeGuard(const RoundingModeGuard&) = delete;
    RoundingModeGuard& operator=(const RoundingModeGuard&) = delete;

private:
    int saved_;
};

TEST(AsciiCase, FoldsOnlyTheAsciiLetters)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Liberation Sans", "liberation sans", true},
        {".GIF", ".gif", true},
        {"KeepRed", "keepred", true},
        {"clBtnFace", "CLBTNFACE", true},
        {"gif", "gifs", false},  // lengths differ
        {"", "", true},
        {"@[`{", "@[`{", true},  // the bytes around the letters stay themselves
        {"@", "`", false},       // 0x40 and 0x60 differ by the case bit but are no letters
        {"\xC4", "\xE4", false}, // Latin-1 Ä and ä: not ASCII, whatever the locale says
    };
    for (const Case& c : cases)
        EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(asciiLowered("Times New Roman.BMP \xC4"), "times new roman.bmp \xC4");
    static_assert(asciiLower('Z') == 'z' && asciiLower('z') == 'z' && asciiLower('[') == '[');
}

TEST(Rounding, HalvesGoToTheEvenNeighbourInEveryRoundingMode)
{
    struct Case {
        double x;
        double rounded;
    };
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},         {-0.5, -0.0},    {-1.5, -2},      {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3},  {1e300, 1e300},  {4503599627370497.0, 4503599627370497.0},
        {0.49999999999999994, 0}, // the largest double below a half
    };
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        const RoundingModeGuard guard(mode);
        for (const Case& c : cases)
            EXPECT_EQ(roundHalfEven(c.x), c.rounded) << c.x << " in rounding mode " << mode;
    }
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(Rounding, QuotientsRoundExactlyWithHalvesToEven)
{
    struct Case {
        std::int64_t a, b, quotient;
    };
    const Case cases[] = {
        {5, 2, 2},   {7, 2, 4},   {-5, 2, -2}, {-7, 2, -4}, // halves
        {10, 4, 2},  {14, 4, 4},  {11, 4, 3},  {-11, 4, -3}, {9, 4, 2}, {-9, 4, -2},
        {0, 7, 0},   {6, 3, 2},   {-6, 3, -2},
        // Exact where a binary fraction is not: 1/3 of 300 parts of 100.
        {300 * 100, 300, 100},
        // A divisor near the top of the range: its double would overflow.
        {std::numeric_limits<std::int64_t>::max() / 2, std::numeric_limits<std::int64_t>::max(), 0},
        {std::numeric_limits<std::int64_t>::max() / 2 + 1, std::numeric_limits<std::int64_t>::max(), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundedQuotient(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    // Mixed widths compute in the wider type; a 128-bit numerator works.
    EXPECT_EQ(roundedQuotient(std::int64_t(5), 2), 2);
    const __int128 big = __int128(std::numeric_limits<std::int64_t>::max()) * 100;
    // (2^63 - 1) / 2 ends in a half; its floor is odd, so it rounds up.
    EXPECT_EQ(std::int64_t(roundedQuotient(big, std::int64_t(200))), std::numeric_limits<std::int64_t>::max() / 2 + 1);
    static_assert(roundedQuotient(3, 2) == 2 && roundedQuotient(-3, 2) == -2);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndGivesMinusOneForNoDivisorOrNoRoom)
{
    struct Case {
        std::int64_t a, b, c;
        int expected;
    };
    const Case cases[] = {
        {5, 3, 2, 8}, // 7.5 rounds away from zero
        {-5, 3, 2, -8},
        {5, -3, -2, 8},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, 100, 256, 0}, // 0.39
        {2, 100, 256, 1}, // 0.78
        {255, 100, 256, 100},
        {255, 200, 255, 200},
        {7, 9, 0, -1}, // no divisor
        {0, 9, 0, -1},
        {5, 7, 0, -1},
        {0x7FFFFFFF, 4, 1, -1}, // beyond 32 bits
        {0x7FFFFFFF, 1, 1, 0x7FFFFFFF},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max(), -1}, // the product needs 126 bits
        {std::numeric_limits<std::int64_t>::max(), 3, std::numeric_limits<std::int64_t>::max(), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

} // namespace

#pragma once
// QuickBack backdrops: every pixel's three bytes come from three integer formulas of the pixel's
// column x and row y, picked from a list of 41, plus an offset each, with a common factor F.
// Shared by the QuickBack window, zoetra-cli backdrop, the tests and the benchmark.
//
// The formulas are 32-bit signed arithmetic that is allowed to wrap: products and sums are
// formed in unsigned 32 bits and read back as signed, so "x * y * (x + y)" on a large picture
// wraps as the 32-bit value would instead of overflowing. "mod" is the remainder of truncating
// division (it takes the dividend's sign); only the low 8 bits of formula + offset are stored.
//
// The controls the window labels "red" drive the first byte of each pixel, which is blue in our
// bitmaps, and those labelled "blue" the third byte (red): stored presets look the way they were
// saved only with this mapping, so formulas[0] and offsets[0] are the "red" ones.

#include "platform/bitmap.h"

#include <array>
#include <cstdint>
#include <string>

// Number of formulas and the factor's range (the window's bar).
inline constexpr int kQuickBackFormulaCount = 41;
inline constexpr int kQuickBackMinFactor = 16;
inline constexpr int kQuickBackMaxFactor = 255;

// The settings of a backdrop, in the order of the presets file; the start values are those of a
// new program (all "Prod", offsets 0, factor 255).
struct TQuickBackSettings {
    std::array<int, 3> formulas{0, 0, 0}; // "red", "green", "blue": 0..40
    std::array<int, 3> offsets{0, 0, 0};  // 0..255
    int factor = kQuickBackMaxFactor;      // 16..255

    bool operator==(const TQuickBackSettings&) const = default;
};

// Channel indexes of TQuickBackSettings' arrays.
enum TQuickBackChannel { qbRed = 0, qbGreen = 1, qbBlue = 2 };

// The list entry of formula index ("Prod" ... "DrawXor"); empty outside 0..40.
const std::string& quickBackFormulaName(int index);

// Whether every value lies in its range.
bool validQuickBackSettings(const TQuickBackSettings& settings);

// The value of formula index at (x, y) with the settings' factor and offsets (the "OutRed" to
// "InBlue" formulas multiply by an offset). settings must be valid.
std::int32_t quickBackFormula(int index, int x, int y, const TQuickBackSettings& settings);

// A 24-bit backdrop of width x height: byte c of pixel (x, y) is the low byte of formula c plus
// offset c (c = 0 the first byte, blue in our bitmaps). Throws EEffectError for settings out of
// range and, like Bitmap, for sizes beyond its limits.
Bitmap renderQuickBack(int width, int height, const TQuickBackSettings& settings);

#pragma once
// TvelPaintFX: the paint effects behind the wizards and frame operations. Each method changes
// the bitmap it is given, in place; the object holds no state, so one instance serves everyone.
//
// Contract shared by every method:
// - Pixels are visited row by row from the top, left to right within a row; the noise methods
//   draw from the shared generator (platform/random.h) in that order and never reseed it.
// - Every method works on 24 bits per pixel. A 1-, 4- or 8-bit bitmap is switched to 24 bits
//   first (exact, through its palette), so no row is ever walked past its end; the result stays
//   24-bit. A bitmap of zero width or height is left as it is, format included.
// - Integer divisions truncate toward zero ("div" below); products are formed in 64 bits, so no
//   amount overflows. Every channel is clamped to 0..255 before it is stored.
// - Reals are rounded to the nearest integer with halves to the even neighbour, and only after
//   the value has been checked to be finite and limited to 0..255 (effect_arithmetic.h).
//
// v stands for each of the three channels of a pixel in turn.

#include "platform/bitmap.h"

class TvelPaintFX {
public:
    // --- Tone filters (tone_filters.cpp) ---

    // v + r - (a div 2) with a fresh r = random(a) per channel, drawn blue, green, red. A negative
    // amount counts as 0 (every draw 0, the picture unchanged; the draws still happen).
    void ColorNoise(Bitmap& bitmap, int amount) const;
    // As ColorNoise with one r per pixel shared by its three channels.
    void MonoNoise(Bitmap& bitmap, int amount) const;
    // d = |127 - v| * a div 255; v + d when v > 127, else v - d. 0 changes nothing; 255 doubles
    // every channel's distance from 127; a negative amount pulls channels towards 127 and past it.
    void Contrast(Bitmap& bitmap, int amount) const;
    // v + a * (255 - v) div 255: 0 changes nothing, 255 gives white.
    void Brightness(Bitmap& bitmap, int amount) const;
    // v - a * v div 255: 0 changes nothing, 255 gives black.
    void Darkness(Bitmap& bitmap, int amount) const;
    // g = (blue + green + red) div 3; g + a * (v - g) div 255: 255 changes nothing, 0 gives grey,
    // above 255 over-saturates.
    void Saturation(Bitmap& bitmap, int amount) const;
    // The curve t(v) = round(sin(v / 255 * pi / 2) * 255) applied count times (none when
    // count <= 0). Brightens mid-tones, keeps 0 and 255; t(64) = 98, t(128) = 181.
    void SplitLight(Bitmap& bitmap, int count) const;
    // 255 - v.
    void Invert(Bitmap& bitmap) const;

    // --- Colour filters (color_filters.cpp) ---

    // Keeps one channel scaled by factor (round(f * c), clamped to 0..255, so a factor above 1
    // or below 0 saturates instead of wrapping) and zeroes the other two. Throws EEffectError
    // with kFactorNotFinite, before any pixel changes, for a NaN or infinite factor.
    void KeepRed(Bitmap& bitmap, double factor) const;
    void KeepGreen(Bitmap& bitmap, double factor) const;
    void KeepBlue(Bitmap& bitmap, double factor) const;
    // One channel becomes 255 when lo < c < hi and 0 otherwise; the other two become 0.
    void FilterRed(Bitmap& bitmap, int lo, int hi) const;
    void FilterGreen(Bitmap& bitmap, int lo, int hi) const;
    void FilterBlue(Bitmap& bitmap, int lo, int hi) const;
};

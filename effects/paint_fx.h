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

    // --- Blurs and textures (blur_textures.cpp) ---

    // Each channel becomes (upper-left + lower-left + upper-right + lower-right) shr 2 of four
    // samples a rows and columns away, in place (rows above and pixels to the left are already
    // blurred when sampled). A sample before the first row or column is the pixel's own row or
    // column; one at or past the last is mirrored to H - y (W - x), and limited to the last row
    // (column), which matters when a is at least the height (width). a <= 0 changes nothing.
    void SplitBlur(Bitmap& bitmap, int distance) const;
    // count + 1 passes of SplitBlur with distance 3; a negative count changes nothing. Stops
    // early once a pass changes nothing, as every further pass would change nothing too.
    void GaussianBlur(Bitmap& bitmap, int count) const;
    // size x size blocks from the top-left corner (cut off at the right and bottom) take their
    // top-left pixel's colour. A size of 1 or less changes nothing.
    void Mosaic(Bitmap& bitmap, int size) const;
    // Lightens (Brightness by amount) the top rows and left columns and darkens (Darkness) the
    // bottom rows and right columns of a border band + 1 pixels wide, with mitred corners. A band
    // of 0 or less changes nothing; rows and columns of a band wider than the bitmap are limited
    // to the bitmap.
    void Buttonize(Bitmap& bitmap, int band, int amount) const;
    // Colour-hold texture in triangular bands; the size becomes at least 5 and then odd.
    void Triangles(Bitmap& bitmap, int size) const;

    // --- Masks, flips, mirrors and shadows (mirrors_shadows.cpp) ---

    // Black-and-white Mandelbrot picture over -2..1.25 x -1.25..1.25: a pixel is white when
    // threshold < n, n (1..65) the steps until |z|^2 >= 4 or n exceeds 64.
    void DrawMandelbrot(Bitmap& bitmap, int threshold) const;
    // The image kept where that picture is white and black elsewhere.
    void MandelbrotMask(Bitmap& bitmap, int threshold) const;
    // Row order reversed; each row reversed.
    void FlipVertical(Bitmap& bitmap) const;
    void FlipHorizontal(Bitmap& bitmap) const;
    // Pixel x copied to W - 1 - x for x from 0 to W div 2 in every row; row y copied to row
    // H - 1 - y for y from 0 to H div 2.
    void MirrorRight(Bitmap& bitmap) const;
    void MirrorDown(Bitmap& bitmap) const;
    // A pixel whose partner four pixels away in the named direction has a smaller blue takes the
    // partner's colour plus 1 per channel (255 wraps to 0). Partners are read before they change;
    // bitmaps under 5 x 5 are left unchanged (switched to 24 bits).
    void ShadowUpLeft(Bitmap& bitmap) const;    // partner (x + 4, y + 4)
    void ShadowUpRight(Bitmap& bitmap) const;   // partner (x - 4, y + 4)
    void ShadowDownLeft(Bitmap& bitmap) const;  // partner (x + 4, y - 4)
    void ShadowDownRight(Bitmap& bitmap) const; // partner (x - 4, y - 4)

    // --- Spotlight and edge tracing (spotlight_trace.cpp) ---

    // Darkness by amount, then black outside the ellipse inscribed in the rectangle (right and
    // bottom exclusive, as the canvas draws it) and on its one-pixel outline.
    void SpotLight(Bitmap& bitmap, int amount, int left, int top, int right, int bottom) const;
    // Blackens the pixels along the edges between regions of equal value in an 8-bit copy of the
    // picture: a forward scan per pass comparing each pixel with its right and lower neighbours,
    // and from the second pass on a backward scan against the left and upper ones. The first
    // difference seen remembers the neighbour's value; after that the side of an edge that does
    // not carry that value is blackened. passes <= 0 changes nothing; passes beyond three give
    // what three give.
    void Trace(Bitmap& bitmap, int passes) const;

    // --- Overlays of two bitmaps (spotlight_trace.cpp; not in the method table, which runs
    // methods of one bitmap) ---

    // Draws the source's pixels with odd x + y over the target from the top-left corner (the
    // overlap of the two only); pure white source pixels are transparent. The target is switched
    // to 24 bits; an empty source or target changes nothing.
    void HalfOpaque(const Bitmap& source, Bitmap& target) const;
    // The same with the source's pixels of odd x and even y.
    void QuarterOpaque(const Bitmap& source, Bitmap& target) const;
};

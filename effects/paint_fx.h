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
// - Methods with a source and a destination read a 24-bit picture of the source (the caller's
//   source is never changed, and may be the destination itself) and switch the destination to
//   24 bits. Positions computed in reals are checked before they become indexes: a position that
//   is not finite or lies outside is skipped or wrapped as the method says, never converted out
//   of range. Real parameters that are NaN or infinite are refused with EEffectError
//   (kFactorNotFinite) before any pixel changes.
//
// v stands for each of the three channels of a pixel in turn.

#include "effects/resample_filters.h"
#include "platform/bitmap.h"

// The outlines Squeeze stretches the rows into (the values are those the wizards store).
enum TSqueezeShape {
    sqHorizontal = 7,
    sqTop = 8,
    sqBottom = 9,
    sqDiamond = 10,
    sqWaste = 11,
    sqRound = 12,
    sqRoundDouble = 13,
};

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

    // --- The Mandelbrot picture and mask (mandelbrot.cpp) ---

    // Black-and-white Mandelbrot picture over -2..1.25 x -1.25..1.25: a pixel is white when
    // threshold < n, n (1..65) the steps until |z|^2 >= 4 or n exceeds 64.
    void DrawMandelbrot(Bitmap& bitmap, int threshold) const;
    // The image kept where that picture is white and black elsewhere.
    void MandelbrotMask(Bitmap& bitmap, int threshold) const;

    // --- Flips, mirrors and shadows (mirrors_shadows.cpp) ---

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

    // --- Resampling (resampling.cpp) ---

    // Separable filtered rescaling of source onto the destination's size, rows first into a work
    // bitmap, then columns; weights filter(d) (enlarging) or filter(d * s) * s (reducing) of the
    // scale s = (D - 1) / (S - 1), not normalised; each channel clamped, then rounded. Windows are
    // the support (limited to the filter's own, beyond which every weight is 0) around i / s.
    // A source of one pixel, or a destination of one pixel, scales by D / S instead, so no
    // division by zero happens and a 1-pixel destination takes the filtered source at its start.
    // Source indices outside are mirrored (-j before the start, 2S - 1 - j past the end) as often
    // as needed to land inside, so windows wider than the source never read outside it.
    // Throws EEffectError kSourceTooSmall for a source without pixels; a support of 0 or less
    // gives black; an empty destination is left as it is.
    void Resample(const Bitmap& source, Bitmap& destination, const TResampleFilter& filter, float support) const;
    // The output becomes a copy of the background; the image resampled ("B-Spline", support 2) to
    // round(scale * width) x round(scale * height) of the background is drawn onto it with its
    // top-left corner at (left, top). Only the part that lands on the output is computed, so any
    // scale works; the zoomed size is limited to 2^30 pixels a side, and a size of 0 or less draws
    // nothing. Throws kSourceTooSmall for an empty image when something would be drawn.
    void ZoomOnto(const Bitmap& background, const Bitmap& image, Bitmap& output, double scale, int left,
                  int top) const;
    // Fixed-point bilinear resize (15 fraction bits, integers only) of source onto the
    // destination's size; steps in 64 bits, so sizes up to the bitmap limits work. An empty
    // source or destination changes nothing.
    void SmoothResize(const Bitmap& source, Bitmap& destination) const;

    // --- Tiling (tiling.cpp) ---

    // The destination takes the source's size and content; when count > 0 and the tile of
    // (W div count) x (H div count) is at least 5 x 5, the source SmoothResized to it is drawn
    // count x count times from the top-left corner.
    void TileGrid(const Bitmap& source, Bitmap& destination, int count) const;
    // The picture stretched (nearest pixel) into a k x k square, k = min(size, W div 2, H div 2),
    // drawn over it in rows and columns from (0, 0) until covered, with a step of k (TileSquares)
    // or round(2k / 3) (TileOverlap, tiles overlapping by a third). k <= 0 (a size of 0 or less,
    // or a bitmap under 2 pixels wide or high) changes nothing.
    void TileSquares(Bitmap& bitmap, int size) const;
    void TileOverlap(Bitmap& bitmap, int size) const;

    // --- Lens warps (lens_warps.cpp) ---

    // Every destination pixel takes the wrapped bilinear sample of the source at the position a
    // fish-eye lens of radius R = amount * destination width about the source's centre maps it
    // to. Positions are wrapped in real arithmetic before they become indexes, so the huge
    // positions near the radius wrap as any other; where the lens divides by zero (r = R) or the
    // position is not finite, the pixel takes the source centre.
    void FishEye(const Bitmap& source, Bitmap& destination, double amount) const;
    // Every pixel of the source's area (as far as the destination reaches) takes the wrapped
    // bilinear sample at its position turned by pi / 2 - r / amount about the centre: small
    // amounts twist strongly. amount 0 leaves the destination as it is; a negative amount twists
    // the other way.
    void Twist(const Bitmap& source, Bitmap& destination, int amount) const;
    // Rotation by angle degrees about (centreX, centreY) of the source, the source centred in the
    // destination; bilinear between the nearest pixel and its right and lower neighbours.
    // Destination pixels whose position falls outside the source keep their content.
    void SmoothRotate(const Bitmap& source, Bitmap& destination, int centreX, int centreY, double angle) const;

    // --- Displacement warps (displacement_warps.cpp) ---

    // The destination takes the source's size and content; then each source pixel moves by a
    // cosine and sine displacement of amplitude s and period p (rows from the top, later pixels
    // overwriting earlier ones). Targets outside, or not finite (s = 0), are skipped; a period of
    // 0 leaves the copy.
    void Wings(const Bitmap& source, Bitmap& destination, double amplitude, int period) const;
    // Each source row stretched (nearest pixel) into the span of row y that the shape gives for
    // the amount (limited to 0..W div 2); the rest of the destination keeps its background. On a
    // one-row source the curved shapes (sqDiamond to sqRoundDouble) span the full width. Another
    // shape value draws nothing.
    void Squeeze(const Bitmap& source, Bitmap& destination, int amount, TSqueezeShape shape) const;
    // Each pixel of the source's area takes the source pixel displaced by (-s sin(v / f),
    // s cos(v / f)), v the blue of the map there (f at least 10, s at least 5), when that lies
    // inside; otherwise, or where the map or destination has no pixel, it keeps its content.
    void Plasma(const Bitmap& source, const Bitmap& map, Bitmap& destination, double amplitude,
                double frequency) const;

    // --- Shakes and fold (shakes_fold.cpp) ---

    // The destination takes the source's content; with a = round(fraction * W) in 1..W div 2,
    // odd rows move right by a and even rows left by a (the pixels moved off stay). Any other a
    // (negative, 0 or too large) leaves the copy.
    void ShakeRows(const Bitmap& source, Bitmap& destination, double fraction) const;
    // The same with columns and the height: even columns move up by a, then odd ones down.
    void ShakeColumns(const Bitmap& source, Bitmap& destination, double fraction) const;
    // The destination takes the first's width and the second's height (content kept where it
    // overlaps); a = round(fraction * W), W the first's width: the second is shown in columns
    // 0..a, the first's columns 0..a mirrored next to it at 2a - b, the first's columns past 2a
    // in place. Pixels whose source pixel lies outside the first or second keep the
    // destination's content. An empty first or second changes nothing.
    void Fold(const Bitmap& first, const Bitmap& second, Bitmap& destination, double fraction) const;
};

#pragma once
// TvxBitmapFX: the effects of the Painter Effects window. Most of its operations are the paint
// effects' own (TvelPaintFX) with the same results, served by the same code; it adds an
// anti-aliasing pass, a seamless-tile blend, three wave styles, seven variants of the wings
// scatter, a coloured fractal and a smoothing that keeps the picture. Stateless, like
// TvelPaintFX, whose contract (paint_fx.h) every operation keeps: 24-bit work (indexed bitmaps
// switched first), empty bitmaps left as they are, reals checked before they become integers,
// NaN or infinite real parameters refused with EEffectError before any pixel changes.
//
// The operations of its own never divide by zero, never convert a value that is not finite and
// never index past their tables: the arguments that would make them do so (a divisor or wave
// amount below 1, a period below 1, an amplitude of 0) leave the picture as it is.

#include "effects/paint_fx.h"
#include "platform/color.h"

// The three shapes of Wave's rows.
enum TWaveStyle {
    wvNormal = 0,
    wvExtra = 1,
    wvInference = 2,
};

class TvxBitmapFX {
public:
    // The operations shared with the paint effects: TvelPaintFX's own code, with exactly its
    // behaviour (paint_fx.h).
    void ColorNoise(Bitmap& bitmap, int amount) const { TvelPaintFX{}.ColorNoise(bitmap, amount); }
    void MonoNoise(Bitmap& bitmap, int amount) const { TvelPaintFX{}.MonoNoise(bitmap, amount); }
    void Contrast(Bitmap& bitmap, int amount) const { TvelPaintFX{}.Contrast(bitmap, amount); }
    void Brightness(Bitmap& bitmap, int amount) const { TvelPaintFX{}.Brightness(bitmap, amount); }
    void Darkness(Bitmap& bitmap, int amount) const { TvelPaintFX{}.Darkness(bitmap, amount); }
    void Saturation(Bitmap& bitmap, int amount) const { TvelPaintFX{}.Saturation(bitmap, amount); }
    void SplitLight(Bitmap& bitmap, int count) const { TvelPaintFX{}.SplitLight(bitmap, count); }

    void SplitBlur(Bitmap& bitmap, int distance) const { TvelPaintFX{}.SplitBlur(bitmap, distance); }
    void GaussianBlur(Bitmap& bitmap, int count) const { TvelPaintFX{}.GaussianBlur(bitmap, count); }
    void Mosaic(Bitmap& bitmap, int size) const { TvelPaintFX{}.Mosaic(bitmap, size); }
    void Triangles(Bitmap& bitmap, int size) const { TvelPaintFX{}.Triangles(bitmap, size); }
    void DrawMandelbrot(Bitmap& bitmap, int threshold) const { TvelPaintFX{}.DrawMandelbrot(bitmap, threshold); }
    void MandelbrotMask(Bitmap& bitmap, int threshold) const { TvelPaintFX{}.MandelbrotMask(bitmap, threshold); }

    void FishEye(const Bitmap& source, Bitmap& destination, double amount) const
    {
        TvelPaintFX{}.FishEye(source, destination, amount);
    }
    void Twist(const Bitmap& source, Bitmap& destination, int amount) const
    {
        TvelPaintFX{}.Twist(source, destination, amount);
    }
    void SmoothRotate(const Bitmap& source, Bitmap& destination, int centreX, int centreY, double angle) const
    {
        TvelPaintFX{}.SmoothRotate(source, destination, centreX, centreY, angle);
    }
    void Wings(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
    {
        TvelPaintFX{}.Wings(source, destination, amplitude, period);
    }
    void Squeeze(const Bitmap& source, Bitmap& destination, int amount, TSqueezeShape shape) const
    {
        TvelPaintFX{}.Squeeze(source, destination, amount, shape);
    }
    void Plasma(const Bitmap& source, const Bitmap& map, Bitmap& destination, double amplitude,
                double frequency) const
    {
        TvelPaintFX{}.Plasma(source, map, destination, amplitude, frequency);
    }

    // --- Anti-aliasing and tiling (bitmap_fx_filters.cpp) ---

    // Inside the rectangle (normalised, then kept to the inner part 1..W - 2 x 1..H - 2, edges
    // included), each channel becomes (above + below + left + right) shr 2, in place: rows from
    // the top, pixels from the left, so the neighbours above and to the left are already new.
    void AntiAliasRect(Bitmap& bitmap, int x1, int y1, int x2, int y2) const;
    // AntiAliasRect over the whole picture: every pixel but the outermost rows and columns.
    void AntiAlias(Bitmap& bitmap) const;
    // Makes the picture tileable: row 0 becomes the last row, rows 1..r - 1 blend from it to row
    // r = H div d; in every row the last pixel becomes the first and the q - 1 pixels before it
    // blend back to pixel W - q, q = W div d. A divisor below 1 changes nothing; r is at most
    // H - 1 (a divisor of 1 blends to the last row instead of reading past it).
    void Seamless(Bitmap& bitmap, int divisor) const;
    // Rows a..H - 2a - 1 copied down by a + d rows, bottom first, d the offset of the previous
    // column: round(a sin g) (wvNormal), round(a sin g cos g) (wvExtra), round(a sin g
    // sin(x i pi / 2a)) (wvInference), g = x pi / 2a. An amount below 1, or a style that is none
    // of the three, changes nothing.
    void Wave(Bitmap& bitmap, int amount, int inference, TWaveStyle style) const;

    // --- Wings variants (bitmap_fx_wings.cpp) ---
    // Each makes the destination a copy of the source and moves every source pixel to the target
    // its formula gives (later pixels overwrite earlier ones). With ry = (y mod p) / s and
    // rx = (x mod p) / s, p the period and s the amplitude; targets outside the picture, or not
    // finite (an amplitude of 0, a tangent near its pole), are skipped, so the copy stays there.
    // A period below 1 leaves the copy.

    // d = cos ry, f = -s sin rx: row |s d + y - f|, column |f + x - s d|.
    void WingsDown(const Bitmap& source, Bitmap& destination, double amplitude, int period) const;
    // d = cos ry, f = -s sin rx: row |f + y - s d|, column |x - f + s d|.
    void WingsUp(const Bitmap& source, Bitmap& destination, double amplitude, int period) const;
    // d = sin ry, f = -s cos rx: row |f + s d + y|, column |f + x + s d|.
    void WingsFold(const Bitmap& source, Bitmap& destination, double amplitude, int period) const;
    // Wings visited backwards: rows up from the bottom, columns right to left.
    void WingsTouche(const Bitmap& source, Bitmap& destination, double amplitude, int period) const;
    // d = cos ry, t = tan rx: row |-t / s + s d + y|, column |-t / s + x + s d|.
    void WingsFlyer(const Bitmap& source, Bitmap& destination, double amplitude, int period) const;
    // d = sin ry, t = -tan rx / s^2: row |t + s d + y|, column |t + x + s d|.
    void WingsFlipover(const Bitmap& source, Bitmap& destination, double amplitude, int period) const;
    // d = sin ry cos(1.5 ry), f = -s sin(2 rx) cos rx: row |f + s d + y|, column |f + x + s d|.
    void WingsWavy(const Bitmap& source, Bitmap& destination, double amplitude, int period) const;

    // --- Fractal and smoothing (bitmap_fx_filters.cpp) ---

    // The Mandelbrot set (mandelbrot true: z from 0, k the point) or the Julia set of k = i
    // (false: z from the point) over xMin..xMax x yMin..yMax, the top row at yMin, in the 16
    // colours of FlexPalette: the first index e of z_0..z_(n - 1) with |z|^2 >= 4 gives the
    // colour round(e * 16 / n), 0 when none escapes. n is at least 16; the index 16, which
    // limits above 32 can give, takes the last colour.
    void MandelFlex(Bitmap& bitmap, int limit, double xMin, double yMin, double xMax, double yMax,
                    bool mandelbrot) const;
    // Leaves the picture as it is (switched to 24 bits); the amount is not used.
    void Smooth(Bitmap& bitmap, int amount) const;
};

// MandelFlex's colours by index.
inline constexpr TColor FlexPalette[16] = {
    rgbColor(0, 0, 0),       rgbColor(0, 0, 128),     rgbColor(0, 128, 0),   rgbColor(0, 255, 255),
    rgbColor(255, 0, 0),     rgbColor(128, 0, 128),   rgbColor(128, 0, 0),   rgbColor(192, 192, 192),
    rgbColor(128, 128, 128), rgbColor(0, 0, 255),     rgbColor(0, 255, 0),   rgbColor(128, 128, 0),
    rgbColor(255, 0, 255),   rgbColor(0, 128, 128),   rgbColor(255, 255, 0), rgbColor(255, 255, 255),
};

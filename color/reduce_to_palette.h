#pragma once
// ReduceToPalette: the one entry that turns a 24-bit image into an 8-bit image of palette
// indexes.
//
// The method chooses the palette and the lookup (reduction_types.h):
//   rdWindows20        the 20 system colours             TFastColorLookup
//   rdWindows256       the halftone palette              TFastColorLookup
//   rdWindowsGray      black, grey, silver, white        TFastColorLookup
//   rdMonochrome       black and white                   TMonochromeLookup
//   rdGrayScale        256 greys                         TGrayScaleLookup
//   rdWebPalette       the 216-colour web palette        TNetscapeColorLookup
//   rdQuantize         octree palette of 2^bits colours  TFastColorLookup
//   rdQuantizeWindows  octree palette with system colours TFastColorLookup
//   rdPalette          a copy of the caller's palette    TFastColorLookup
// The dither method chooses the ditherer. Rows are walked in serpentine order (row 0 left to
// right, row 1 right to left, ...) for every dither method, and each pixel's index is written
// into an 8-bit DIB whose colour table is the palette padded with zeros to 256 entries and
// whose colours-important field is the palette's own count.
//
// Result: an 8-bit bitmap with the 256-entry colour table, a 24-bit copy for rdNone, or an
// empty bitmap (zero width and height, no exception) when the run is abandoned: a method above
// rdPalette, a palette without entries (rdPalette without a palette), a dither method above
// dtBurkes. For every method but rdNone the source is switched to 24 bits per pixel.
//
// Reduction bits are used by rdQuantize only and are kept within 1..8 (2 to 256 colours):
// values below 1 count as 1, values above 8 as 8.
//
// Errors: "Invalid image dimensions" for a source of zero width or height (any method but
// rdNone, unless the run is abandoned first); out-of-memory errors pass on.

#include "color/reduction_types.h"
#include "platform/bitmap.h"
#include "platform/palette.h"

// Dithering that holds still, for frames of an animation reduced to one palette: the frame
// before and its reduction. Where the source pixel equals the previous source pixel and the
// previous index names an entry of the palette, the result keeps the previous index and the
// ditherer passes over the pixel (no error reaches it or leaves it), so areas that do not change
// stay identical from frame to frame. Ignored unless both bitmaps have the source's size, the
// previous source 24 bits per pixel and the previous result 8. The caller reduces both frames
// to the same palette.
//
// errorShare is the part of each pixel's error the error-diffusion ditherers pass on, in
// sixteenths (TDitherEngine::SetErrorShare); it applies whether or not the frame before is
// usable, so the first frame of a run can name it with no frame before. kStableErrorShare,
// three quarters, is what the assembly's dithering that holds still uses: under one palette
// fitted to all frames the entries lie close to the pictures' colours, and spreading the whole
// error adds more noise than it removes banding (measured on photo, fractal and screen
// sequences: about 1.7 dB more PSNR than the full error and smaller files, with gradients still
// dithered, not banded).
struct TReductionHold {
    static constexpr int kStableErrorShare = 12;

    const Bitmap* previousSource = nullptr;
    const Bitmap* previousResult = nullptr;
    int errorShare = 16;
};

// Which lookup serves the palettes the table above gives TFastColorLookup. Exact finds the truly
// nearest entry of every colour (TNearestColorLookup), for a palette made to fit the picture
// closely, such as one palette for all frames of an animation.
enum class TPaletteLookup { Cached, Exact };

Bitmap ReduceToPalette(Bitmap& source, TReductionMethod method, TDitherMethod dither, int reductionBits,
                       const Palette* customPalette = nullptr, const TReductionHold* hold = nullptr,
                       TPaletteLookup lookup = TPaletteLookup::Cached);

class TColorLookup;

// ReduceToPalette with rdPalette and this palette, but mapping colours with a lookup the caller
// built over the same palette: frames reduced to one palette share one lookup instead of each
// building its own (a TNearestColorLookup keeps the cells and answers it found). The result is
// the same as with a fresh lookup of the same kind; an empty palette abandons the run.
Bitmap ReduceToPaletteWith(Bitmap& source, const Palette& palette, TColorLookup& lookup, TDitherMethod dither,
                           const TReductionHold* hold = nullptr);

// The reduction bits ReduceToPalette uses for a requested value.
constexpr int clampReductionBits(int bits)
{
    return bits < 1 ? 1 : (bits > 8 ? 8 : bits);
}

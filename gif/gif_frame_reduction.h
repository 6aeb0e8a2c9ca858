#pragma once
// Reducing one frame to at most 256 colours the way every frame of an animation is reduced: the
// bitmap becomes a single GIF frame under the process-wide reduction defaults and takes the
// frame's picture back; or, with one palette for the whole animation, it is reduced to that
// palette.

#include "color/reduce_to_palette.h"
#include "color/reduction_types.h"
#include "platform/bitmap.h"
#include "platform/graphic.h"
#include "platform/palette.h"

#include <memory>

class TNearestColorLookup;

// Reduces bitmap in place with DefaultReductionMethod, DefaultReductionBits and
// DefaultDitherMethod. progress, when set, receives the GIF image's progress. The bitmap keeps
// its transparency flag. On an error the bitmap is left as it was.
void reduceFrameBitmap(Bitmap& bitmap, const Graphic::ProgressEvent& progress = {});

// Sets the process-wide defaults to these choices, then reduces as above.
void reduceFrameBitmap(Bitmap& bitmap, TReductionMethod method, int bits, TDitherMethod dither,
                       const Graphic::ProgressEvent& progress = {});

// Reduces bitmap in place to the palette (ReduceToPalette with rdPalette and the exact
// nearest-colour lookup) with the dither method; the bitmap keeps its transparency flag. A transparent bitmap's pixels of its
// transparent colour get the entry right after the palette's colours (black), so that they
// share an index with no visible pixel: the palette then holds at most 255 colours (a longer
// one is cut to 255); an empty palette counts as black alone. On an error the bitmap is left as it was.
// With a hold, pixels that did not change since the frame before keep its index (see
// TReductionHold): hold->previousSource is that frame's 24-bit copy, hold->previousResult what
// this function made of it.
void reduceFrameToPalette(Bitmap& bitmap, const Palette& palette, TDitherMethod dither,
                          const TReductionHold* hold = nullptr);

// One palette for many frames with its exact lookups, each built once, the first time a frame
// needs it: one over the palette for opaque frames, one over the palette cut for transparent
// frames (see above). Reducing through it gives the same pixels as through the palette itself.
class FramePaletteLookups {
public:
    explicit FramePaletteLookups(Palette palette);
    ~FramePaletteLookups();
    FramePaletteLookups(const FramePaletteLookups&) = delete;
    FramePaletteLookups& operator=(const FramePaletteLookups&) = delete;

    // The colours a frame of this transparency is reduced to, and their lookup.
    const Palette& colors(bool transparent) const { return transparent ? transparentColors_ : opaqueColors_; }
    TNearestColorLookup& lookup(bool transparent);

private:
    Palette opaqueColors_;
    Palette transparentColors_;
    std::unique_ptr<TNearestColorLookup> opaqueLookup_;
    std::unique_ptr<TNearestColorLookup> transparentLookup_;
};

void reduceFrameToPalette(Bitmap& bitmap, FramePaletteLookups& palette, TDitherMethod dither,
                          const TReductionHold* hold = nullptr);

#pragma once
// The size steps of the road from frames to file, as the assembly asks for them: one colour table
// for all frames, and the merge and crop of TGIFImage::Optimize chosen by two flags.

#include "color/reduction_types.h"

class TGIFImage;

// One global colour table for all frames; with keepFreeEntry at most 255 colours.
void mergeColorMaps(TGIFImage& gif, bool keepFreeEntry = false);
// Removes what repeats between frames (merge) and the unchanged borders (crop).
void optimizeAnimation(TGIFImage& gif, bool merge, bool crop, TReductionMethod method, TDitherMethod dither);

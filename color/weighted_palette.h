#pragma once
// MakeWeightedPalette: a palette of at most count colours for a set of colours that each stand
// for a number of pixels, chosen so that no colour of the set ends far from the palette.
//
// It serves colour tables made from other tables (the merged table of an animation, made from
// every colour its frames use with the pixels that use it). Keeping the most used colours would
// lose a small area whose colour lies far from every frequent one (a near-white patch turning
// sky blue); the palette is therefore made as a reduction of the colours themselves:
//   1. Seeds: the variance split of TVarianceQuantizer over the weighted colours.
//   2. k-means passes over the exact colours (not the quantizer's 64 x 64 x 64 cells), each
//      weighted by its pixels, with squared RGB distances (what PSNR measures).
//   3. Coverage: entries the seeds left free (colours that shared a cell) go to the colours
//      farthest from the palette; then, while the farthest colour lies more than kFarDistance
//      from its nearest entry, it replaces the entry whose pixels lose least by moving to their
//      next-nearest entry (at most kMaxSwaps times, and only while the worst distance shrinks).
// A set of no more colours than count is its own palette, unchanged.
//
// Result order: most used first (the pixels of the colours nearest to each entry); entries no
// colour is nearest to are left out, so the result may be shorter than count.

#include "platform/palette.h"

#include <cstdint>
#include <vector>

struct WeightedColor24 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint64_t count = 0; // pixels of this colour; colours of count 0 are left out
};

// A colour further than this (Euclidean RGB) from its nearest entry counts as lost: the
// coverage step gives it an entry of its own while that costs the other pixels less.
constexpr int kFarDistance = 40;
constexpr int kMaxSwaps = 24;

// At most count (1..256) colours for colors (distinct colours; repeats are allowed and add up).
std::vector<PaletteEntry> MakeWeightedPalette(const std::vector<WeightedColor24>& colors, int count);

#pragma once
// ColorDistance: how different two 24-bit colours look, as one integer.
//
// The "redmean" weighting: squared component differences weighted by how sensitive the eye is
// to each, with red and blue shifting weight between them along the mean red of the pair. It
// costs a few integer operations, so nearest-colour searches over a table can afford it per
// colour, and unlike a brightness sum it tells hues apart. Zero only for equal colours;
// symmetric; the largest value (black against white) is below 2^20.

#include <cstdint>

constexpr int ColorDistance(int r1, int g1, int b1, int r2, int g2, int b2)
{
    const int meanRed = (r1 + r2) / 2;
    const int dr = r1 - r2;
    const int dg = g1 - g2;
    const int db = b1 - b2;
    return (((512 + meanRed) * dr * dr) >> 8) + 4 * dg * dg + (((767 - meanRed) * db * db) >> 8);
}

// One more than the largest ColorDistance, a start value for searches of the minimum.
constexpr int kColorDistanceLimit = ColorDistance(0, 0, 0, 255, 255, 255) + 1;

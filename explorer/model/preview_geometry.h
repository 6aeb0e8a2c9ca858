#pragma once
// Sizes of the previews, taken from untrusted files. A ten-byte header can declare a logical
// screen of 65535 x 65535 pixels: the previews never allocate what a file declares. The frame
// view is as large as the screen but paints only the part in view; the animated view plays on
// a bitmap no larger than kMaxAnimationPixels, showing a larger screen scaled down by a whole
// divisor.

#include "platform/geometry.h"

#include <cstdint>

// Largest bitmap the animated preview plays on: 4 Mi pixels (2048 x 2048). The painter keeps up
// to three buffers of the same size for disposals.
inline constexpr std::int64_t kMaxAnimationPixels = std::int64_t(1) << 22;

// The smallest divisor d >= 1 such that ceil(width / d) x ceil(height / d) fits maxPixels.
int previewDivisor(int width, int height, std::int64_t maxPixels = kMaxAnimationPixels);

// Zoom factors of the image and animation views, in steps: 1, 2, 3, 4, 6, 8, 12, 16.
inline constexpr int kZoomLevels[] = {1, 2, 3, 4, 6, 8, 12, 16};
// The zoom steps levels away from zoom (negative: smaller), kept within the levels; a zoom
// between levels moves to the next level in that direction.
int stepZoom(int zoom, int steps);

// Margin of the frame view around the logical screen, on each side.
inline constexpr int kFrameViewMargin = 4;

// The pixel of a frame with bounds under a point of the frame view (whose screen starts at
// kFrameViewMargin, each pixel zoom x zoom points); x and y are -1 outside the frame.
Point framePixelAt(Point viewPoint, const Rect& frameBounds, int zoom = 1);

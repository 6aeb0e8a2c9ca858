#pragma once
// Animations the benchmark makes itself: a disc moving over a photo background, a photo zoom,
// a fractal zoom, a screen recording, and noise.

#include "platform/bitmap.h"

#include <cstdint>
#include <vector>

// Frames as 24-bit bitmaps: background (any size, used as it is) with a multicoloured disc
// of a quarter of the frame height that moves along a closed path over count frames.
std::vector<Bitmap> movingDiscFrames(const Bitmap& background, int count);

// count frames of width x height, a slow zoom into the centre of photo (any size, 24 bits):
// frame 0 shows the largest centred window of the frames' aspect, the last a window zoomed in
// by zoom (1.25: a quarter), sampled bilinearly.
std::vector<Bitmap> photoZoomFrames(const Bitmap& photo, int count, int width, int height, double zoom = 1.25);

// count frames of width x height zooming into the Mandelbrot set's seahorse valley, by zoom
// over the whole sequence, coloured smoothly (continuous escape count through a cosine colour
// map; points inside are black). Every pixel changes from frame to frame, with many colours.
std::vector<Bitmap> fractalZoomFrames(int count, int width, int height, double zoom = 30);

// count frames of width x height like a screen recording: a still window holding photo (any
// size, 24 bits, scaled into its left half) and a text pane where a line of text is typed one
// character per frame (drawn with the canvas, no antialiasing), with a mouse pointer moving
// over everything. Needs a running QGuiApplication (text drawing).
std::vector<Bitmap> screenRecordingFrames(const Bitmap& photo, int count, int width, int height);

// Full-size frames of palette indexes sharing one 256-colour global table.
struct IndexedAnimation {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> palette; // 256 x red, green, blue
    std::vector<std::vector<std::uint8_t>> frames; // width x height indexes each, top row first

    std::int64_t pixelBytes() const { return std::int64_t(width) * height * std::int64_t(frames.size()); }
};

// The moving disc as indexes: the background reduced once to an octree palette of 256 colours,
// the disc drawn in rings of palette colours.
IndexedAnimation indexedMovingDisc(const Bitmap& background, int count);

// count frames of uniformly random indexes under a random table (fixed seed).
IndexedAnimation noiseAnimation(int width, int height, int count);

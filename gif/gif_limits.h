#pragma once
// Limits that keep hostile or corrupt files from exhausting memory, and the memory an image's
// decoded frames may take.
//
// A GIF frame may declare up to 65535 x 65535 pixels (4 GiB of indexes) in ten bytes, and LZW
// data can expand a few bytes into millions of pixels, so the size of the input says nothing
// about the memory a frame needs. Pixel buffers beyond the frame limit are refused with a
// GIFException before anything is allocated.
//
// A whole file is not limited: its frames keep their image data coded and are decoded when
// they are needed (gif_coded_pixels.h); an image keeps decoded frames only up to one budget
// (gif_frame_cache.h) and coded data in memory up to another (gif_coded_store.h, the rest in a
// temporary file), so a minute of 1080p recording is read in a bounded amount of memory.

#include <cstdint>

struct TGIFLimits {
    // Largest pixel count of one frame: 64 Mi pixels (for example 8192 x 8192).
    std::int64_t MaxFramePixels = std::int64_t(1) << 26;
    // The budget of decoded frames one image keeps in memory, in bytes (pixel indexes take one
    // a pixel, rendered pictures about as much): 64 MiB, 32 frames of 1920 x 1080 or 218 of
    // 640 x 480. Read when an image is made.
    std::int64_t MaxImagePixels = std::int64_t(1) << 26;
    // The coded image data one image keeps in memory, in bytes: 64 MiB; beyond it the image
    // writes it to a temporary file of its own (gif_coded_store.h). Read when an image is made.
    std::int64_t MaxCodedBytes = std::int64_t(1) << 26;
};

// Process-wide; a program may lower the limits (the fuzz target does, to stay fast).
TGIFLimits& GIFLimits();

// Refuses a logical screen of more pixels than one frame may have, with GIFException
// "The logical screen exceeds the supported size (W x H pixels)". Everything that shows an
// animation makes canvases of the screen's size whatever the images hold, and the screen is
// four bytes of the header: a 41-byte file declares 16384 x 16384 pixels. Called before such a
// canvas is made.
void CheckScreenSize(int width, int height);

namespace giflimits {

// Largest LZW minimum code size: the decoder's tables hold 4096 codes, and a minimum code
// size of 12 would leave no room for the clear and end codes.
inline constexpr int MaxMinimumCodeSize = 11;

} // namespace giflimits

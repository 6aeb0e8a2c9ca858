#pragma once
// An animated GIF written as an AVI video (avi_writer.h): every frame as the animation shows
// it, composed on the logical screen the way the painter plays it (disposal of the frame
// before, transparency), so frames smaller than the screen, or placed away from its corner,
// land where they belong.
//
// One palette for the whole stream, made from the composed frames by the variance quantizer:
// an animation of at most 256 distinct colours on its screens (any animation with one global
// table and no local ones) keeps its colours exactly; one with more (local tables) is reduced
// to the 256 colours that fit it best, with Floyd-Steinberg dithering that holds still where
// the picture does not change. The animation is composed twice for that, never held as 24-bit
// pictures.
//
// Timing: the stream's scale is aviScale(); its rate is 65. A frame without pixels leaves its
// position without pixels (the player holds the frame before).
//
// The file is written through a temporary file that replaces output only when the conversion
// is complete. Errors are VideoError: "Failed to create AVI file" when output cannot be
// created, "The AVI file would be larger than the 4 GB ..." before anything is written for an
// animation whose frames would pass RIFF's 32-bit sizes.

#include <filesystem>
#include <functional>

class TGIFImage;

// The stream's scale: walking the frames from the first, a frame with a local colour table
// notes that local tables exist, a frame with a graphic control extension makes the scale its
// delay (a later one replaces it, 0 included); the walk stops at the first frame where local
// tables have been noted and the scale is not 0. A scale of 0 becomes 1.
int aviScale(const TGIFImage& gif);

// Called before each frame is written with the frame's number and the frame count; returns
// false to abort.
using GifToAviProgressEvent = std::function<bool(int frame, int frames)>;

// Writes gif (not empty) as the AVI file output. False when progress aborted it (no file is
// left then).
bool convertGifToAvi(TGIFImage& gif, const std::filesystem::path& output, const GifToAviProgressEvent& progress = {});

#pragma once
// The whole-animation commands without widgets: resize and crop every frame, reverse the order,
// change the speed (every delay times a factor) and remove duplicate neighbour frames (their
// delays added together). The editor's frame document applies them as one undoable step each;
// zoetra-cli edit applies them to the frames of a GIF. The functions work per frame or per pair
// of neighbours, so a caller can keep its frames wherever it likes (the editor: compressed in
// its frame store) and hold one or two of them at a time.

#include "platform/bitmap.h"
#include "platform/geometry.h"

#include <cstddef>
#include <functional>
#include <vector>

// The largest delay a GIF can hold (16 bits, hundredths of a second).
inline constexpr int kMaxAnimationDelay = 65535;

// frame resampled to width x height (Mitchell filter: sharp, without ringing), 24 bits. Throws
// EOutOfMemory for a size that no bitmap may have or one below 1.
Bitmap resizedFrame(const Bitmap& frame, int width, int height);

// The part of frame inside rect, 24 bits. rect is clipped to the frame; a rect that leaves
// nothing throws Exception.
Bitmap croppedFrame(const Bitmap& frame, const Rect& rect);

// rect clipped to a frame of width x height (empty when nothing is left).
Rect clippedCropRect(const Rect& rect, int width, int height);

// delay times factor, rounded to the nearest whole hundredth (halves to even) and kept within
// 0..kMaxAnimationDelay. A factor that is not a positive finite number throws Exception.
int scaledDelay(int delay, double factor);

// Runs of neighbour frames that show the same: first and count (count 1 for a frame without
// a twin after it), in order, covering all count frames. same(a, a + 1) tells whether frame a
// and the one after it are the same (pixels and transparency).
struct FrameRun {
    std::size_t first = 0;
    std::size_t count = 1;
};
std::vector<FrameRun> neighbourRuns(std::size_t count, const std::function<bool(std::size_t a)>& sameAsNext);

// The delay of a run kept as one frame: the delays added, kept within kMaxAnimationDelay.
int runDelay(const std::vector<int>& delays);

// Whether two frames show the same picture: same size and pixels (their own transparency
// decides with the caller).
bool sameFramePixels(const Bitmap& a, const Bitmap& b);

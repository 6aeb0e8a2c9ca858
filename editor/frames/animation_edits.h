#pragma once
// The whole-animation commands on a frame document, each one undoable step: resize and crop
// every frame, reverse the order, multiply every delay, remove duplicate neighbour frames. The
// pixel work is the widget-free functions of editor/frame_operations/animation_operations.h;
// frames are read from the store and written back one at a time, so a long animation never
// stands in memory as bitmaps. progress (when set) is told (done, total) after each frame and
// stops the command by returning false; nothing changes then.

#include "platform/geometry.h"

#include <QString>

#include <functional>

class FrameDocument;

using EditProgress = std::function<bool(int done, int total)>;

// The names of the steps, as Undo shows them.
namespace animationedit {
inline constexpr const char* Resize = "Resize Animation";
inline constexpr const char* Crop = "Crop Animation";
inline constexpr const char* Reverse = "Reverse Animation";
inline constexpr const char* Speed = "Change Speed";
inline constexpr const char* RemoveDuplicates = "Remove Duplicate Frames";
} // namespace animationedit

// Every frame resampled to width x height, which becomes the frame size. False when stopped.
bool resizeAnimation(FrameDocument& document, int width, int height, const EditProgress& progress = {});
// Every frame cut to rect (clipped to the frame size), whose size becomes the frame size. Throws
// when rect leaves nothing. False when stopped.
bool cropAnimation(FrameDocument& document, const Rect& rect, const EditProgress& progress = {});
// The frames in the opposite order.
void reverseAnimation(FrameDocument& document);
// Every delay times factor (scaledDelay). Throws for a factor that is not above 0.
void changeAnimationSpeed(FrameDocument& document, double factor);
// Each run of neighbour frames with the same pixels and transparency becomes its first frame,
// with the delays of the run added. Returns how many frames went (-1 when stopped).
int removeDuplicateFrames(FrameDocument& document, const EditProgress& progress = {});

#pragma once
// The single-frame commands without widgets: blur, flips, mirrors, one-pixel scrolls with
// wrap-around, invert, trace, shadows, rotation and the overlay of the next frame.
//
// The editor works on a copy of the frame (frameWorkCopy) and puts the result back; the commands
// never see a widget, so zoetra-cli and the tests run the same code. Every operation leaves a
// bitmap of the size it was given; a bitmap of zero width or height is left as it is.

#include "platform/bitmap.h"

#include <optional>
#include <string_view>
#include <vector>

enum class FrameOperation {
    Blur,          // SplitBlur with distance 2
    FlipLeftRight, // each row reversed
    FlipTopDown,   // row order reversed
    MirrorRight,   // right half the mirror image of the left half
    MirrorDown,    // bottom half the mirror image of the top half
    ScrollUp,      // one row up, the top row becomes the last
    ScrollDown,    // one row down, the last row becomes the top one
    ScrollLeft,    // one pixel left, the first pixel of each row becomes its last
    ScrollRight,   // one pixel right, the last pixel of each row becomes its first
    Invert,
    Trace, // edges of colour regions in black (one pass)
    ShadowUpLeft,
    ShadowUpRight,
    ShadowDownLeft,
    ShadowDownRight,
    Rotate, // about the centre (width div 2, height div 2) by an angle in degrees
};

struct FrameOperationName {
    FrameOperation operation;
    std::string_view name; // as zoetra-cli takes it ("flip-left-right")
};
const std::vector<FrameOperationName>& frameOperationNames();
std::optional<FrameOperation> findFrameOperation(std::string_view name);

// The 24-bit frame-size copy the commands work on: white, with the frame's picture drawn at 0,0
// (the pixels of a transparent frame's transparent colour stay white).
Bitmap frameWorkCopy(const Bitmap& picture, int width, int height);

// Applies an operation to a bitmap (switched to 24 bits, except that the vertical scrolls move
// whole rows in the bitmap's own format). angle is used by Rotate only.
void applyFrameOperation(FrameOperation operation, Bitmap& bitmap, int angle = 90);

enum class OverlayOpacity { Half, Quarter };

// The next frame drawn over the current one through a pixel mask (every other pixel for Half, one
// in four for Quarter; pure white pixels of next are transparent). current becomes a 24-bit
// bitmap of its size.
void overlayFrame(Bitmap& current, const Bitmap& next, OverlayOpacity opacity);

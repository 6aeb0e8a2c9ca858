#pragma once
// Every text the Draw window shows a user (caption, hints, prompts, errors), in one place, and
// the exception class of its refusals.

#include "platform/exceptions.h"

// A Draw window command refused with a message (a zoom too large to hold in memory).
class EDrawError : public Exception {
public:
    explicit EDrawError(const std::string& message) : Exception(message) {}
};

namespace drawmsg {

inline constexpr const char* Caption = "Zoetra Draw";

// Tool bar hints.
inline constexpr const char* ColorDropper = "Color Dropper";
inline constexpr const char* EraseFrame = "Erase Frame";
inline constexpr const char* ClearBrush = "Clear Brush";
inline constexpr const char* SolidBrush = "Solid Brush";
inline constexpr const char* ShowHideText = "Show/Hide Text Gadget";
inline constexpr const char* ShowHideGradient = "Hide/Show Gradient Gadget";
inline constexpr const char* ShowHideShape = "Display/Hide smart gadget";
inline constexpr const char* MoveShape = "Move shape";
inline constexpr const char* SizeShape = "Size shape";
inline constexpr const char* MoveShapeText = "Move shape text";
inline constexpr const char* RotateShapeText = "Rotate shape text";
inline constexpr const char* SizeToFrame = "Size to frame";
inline constexpr const char* PaintShape = "Paint shape";
inline constexpr const char* UpdateFrame = "Update Frame";
inline constexpr const char* ActorControls = "Actor controls";

// Input boxes.
inline constexpr const char* PenTitle = "Zoetra Draw";
inline constexpr const char* PenPrompt = "Enter Line width: (1..50)";
inline constexpr const char* TextTitle = "Zoetra Text";
inline constexpr const char* TextPrompt = "Enter Caption:";
inline constexpr const char* GradientTitle = "Zoetra Gradient Text";
inline constexpr const char* GradientPrompt = "Enter caption:";

// The first words of the actor grid's hints ("Load actor 1", "Show actor 2", ...).
inline constexpr const char* LoadActor = "Load actor";
inline constexpr const char* ShowActor = "Show actor";
inline constexpr const char* PaintActor = "Paint actor";
// The actor open dialog's filter: every picture kind the program reads.
inline constexpr const char* ActorFilesName = "Image Files";

// A zoom beyond the memory limit: %1 the factor, %2 and %3 the size, %4 the limit in megapixels.
inline constexpr const char* ZoomTooLarge =
    "Zoom x%1 would make the picture %2 x %3 pixels, more than the %4 megapixels Zoetra Draw zooms to.";

} // namespace drawmsg

#pragma once
// Every text the wizard engine shows a user, in one place, and its exception classes.

#include "platform/exceptions.h"

// A wizard that cannot run with what it was given (its number, its frames, its text).
class EWizardError : public Exception {
public:
    explicit EWizardError(const std::string& message) : Exception(message) {}
};

// Tween of two bitmaps that are not both 24-bit or differ in size.
class ETweenError : public Exception {
public:
    explicit ETweenError(const std::string& message) : Exception(message) {}
};

namespace wizardmsg {

inline constexpr const char* TweenFormat = "Tween:  PixelFormats must be pf24fit";
inline constexpr const char* TweenSize = "Tween:  Bitmap dimensions are not the same";
// %d: the number.
inline constexpr const char* UnknownWizard = "There is no wizard number %d.";
inline constexpr const char* FramesDiffer = "The two frames of a wizard must have the same size.";
inline constexpr const char* NoFrames = "A wizard needs frames of at least one pixel.";
inline constexpr const char* NoTextLine =
    "The text wizard has no text to write. Enter a line with Options, Text Wizard, Text... first.";

} // namespace wizardmsg

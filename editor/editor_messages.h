#pragma once
// Fixed texts the main window shows the user: refused answers of its prompts, failed file
// operations and commands that are not there yet.

namespace editormsg {

// A frame's delay that is no whole number of hundredths within the prompt's range.
inline constexpr const char* DelayRefused = "The delay must be a whole number from 10 to 255.";
// The default delay, which an answer outside the range is brought into: %1 the delay taken.
inline constexpr const char* DefaultDelayLimited =
    "The delay must be a whole number from 10 to 255; the default delay is now %1.";
// A transition run on the last frame: it goes from the current frame to the next one.
inline constexpr const char* WizardNeedsNextFrame =
    "This wizard makes frames from the current frame to the one after it: choose a frame that has "
    "one after it.";
// A loop count that the looping extension cannot hold (16 bits).
inline constexpr const char* LoopsRefused = "The number of loops must be a whole number from 0 to 65535.";
// Failed operations on a file: %1 is the file, %2 the reason.
inline constexpr const char* SaveFailed = "The file \"%1\" could not be saved.\n%2";
inline constexpr const char* SettingsNotSaved = "The settings could not be saved to \"%1\".\n%2";
inline constexpr const char* SettingsNotRead = "The settings could not be read from \"%1\".\n%2";
// A frame without pixels handed to the QuickBack or Painter Effects window (with the blank).
inline constexpr const char* EmptyBitmap = " empty bitmap";
// Hint of a command whose feature is not built yet.
inline constexpr const char* NotAvailableYet = "Not available yet";

} // namespace editormsg

namespace editormsg {

// Progress of a running wizard (%v: frames made, %m: frames in all).
inline constexpr const char* WizardProgress = "Step %v of %m";
inline constexpr const char* WizardAbort = "Abort";
inline constexpr const char* WizardAbortHint = "Stop the wizard";

} // namespace editormsg

namespace editormsg {

// What an empty frame strip says.
inline constexpr const char* EmptyStripHint = "Add pictures or drop them here";
// The progress window of opening an animation (%1: the file's name).
inline constexpr const char* OpeningAnimation = "Opening %1...";
// The progress window of the assembly of the frames.
inline constexpr const char* AssemblingAnimation = "Creating the animation...";
// The question before the Delete key deletes the selected frames (%1: how many).
inline constexpr const char* DeleteFramesQuestion = "Do you want to delete the %1 selected Frame(s)?";

} // namespace editormsg

namespace editormsg {

// The prompts of the whole-animation commands and their refusals.
inline constexpr const char* ResizePrompt = "Enter the new frame size (width x height):";
inline constexpr const char* SizeRefused = "The size must be two whole numbers above 0, as in 320x240.";
inline constexpr const char* CropPrompt = "Enter the part to keep (left,top,width x height):";
inline constexpr const char* CropRefused = "The part to keep must be given as left,top,width x height, as in 0,0,320x240.";
inline constexpr const char* SpeedPrompt = "Multiply every delay by (0.5: twice as fast):";
inline constexpr const char* SpeedRefused = "The factor must be a number above 0 and at most 1000.";

} // namespace editormsg

#pragma once
// Every text the Painter Effects and QuickBack windows show a user, and the errors of their
// widget-free half, in one place.

#include "effects/effect_messages.h"

namespace toolmsg {

// Captions of the windows.
inline constexpr const char* PainterEffectsCaption = "Painter Effects";
inline constexpr const char* QuickBackCaption = "QuickBack";

// A preset line whose values are missing, not decimal integers, or out of their ranges.
inline constexpr const char* ErrorInPresets = "Error in Presets";
// "&Update Backdrop" without a selected preset.
inline constexpr const char* NoItemSelected = "No item selected!";
// The name prompt of "&Add Backdrop" and "&Update Backdrop".
inline constexpr const char* PresetsTitle = "Painter Quick Backdrops";
inline constexpr const char* PresetsPrompt = "Enter Name:";
// A name the presets file cannot hold: the name ends at "=", a line ends at a line break.
inline constexpr const char* PresetNameRefused = "A backdrop name cannot contain \"=\" or a line break.";
// Settings handed to the backdrop renderer outside their ranges.
inline constexpr const char* QuickBackSettingsOutOfRange =
    "QuickBack settings out of range (formulas 0..40, offsets 0..255, factor 16..255)";
// The presets file in error texts ("Cannot write presets file ...").
inline constexpr const char* PresetsFileWhat = "presets file";

} // namespace toolmsg

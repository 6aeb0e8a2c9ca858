#pragma once
// The commands of the main window whose feature is not built yet. They stay in the menus and on
// the tool bar where a person expects them, but disabled, with a hint that says so, instead of
// doing nothing when chosen. This list is the one place that knows them: the work that builds a
// feature removes its entries here and the command is enabled again.

#include <string_view>

class TZoetraF;

// Object names of the menu items and tool buttons (a submenu all of whose items are pending is
// disabled as well).
inline constexpr std::string_view kPendingCommands[] = {
    // Editing a frame in the Draw window
    "Edit1", "btnedit",
    // Single-frame operations of the Image menu
    "Blur2", "FlipLeftRight2", "FlipTopDown1", "Right8", "Down3", "Up1", "Down1", "Left1", "Right1", "Invert1",
    "RotationAngle2",
    // Frame effects of the tool bar's drop-down menu
    "ToolButton10", "FlipLeftRight1", "FlipUpDown1", "Rotate1", "Trace2", "UpLeft2", "UpRight1", "DownLeft2",
    "DownRight2", "N50Opaque1", "N25Opaque1",
    // Wizards and the text wizards' options
    "btnwizard", "btnwizinsert", "SetFrames1", "TextWizardFont1", "TextWizardText1", "TextWizardColor1",
    "AccentColor1", "MarkTextPosition1",
    // QuickBack backgrounds, Painter Effects, saving one frame
    "Backgrounds1", "Effect1", "SaveAs2",
    // GIF Explorer
    "GIFExplorer1",
};

// Disables the pending commands of window and gives each the hint.
void disablePendingCommands(TZoetraF& window);

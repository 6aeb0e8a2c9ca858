#pragma once
// The commands of the main window whose feature is not built yet. They stay in the menus and on
// the tool bar where a person expects them, but disabled, with a hint that says so, instead of
// doing nothing when chosen. This list is the one place that knows them: the work that builds a
// feature removes its entries here and the command is enabled again.

#include <array>
#include <string_view>

class TZoetraF;

// Object names of the menu items and tool buttons (a submenu all of whose items are pending is
// disabled as well).
// Every command of the menus is built today; the list stays for the next feature that is not.
inline constexpr std::array<std::string_view, 0> kPendingCommands{};

// Disables the pending commands of window and gives each the hint.
void disablePendingCommands(TZoetraF& window);

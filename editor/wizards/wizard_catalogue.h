#pragma once
// The wizard catalogue: every wizard number with the menu it sits in, its caption and the object
// name of its menu item, in the order the wizard menu shows them.
//
// The editor builds its wizard menu from this table and the command-line tool lists it, so a
// caption is written once.

#include <string>
#include <string_view>
#include <vector>

enum class WizardKind {
    Transition, // from the current frame to the next one
    Effect,     // one effect of growing strength on the current frame
    Text,       // text written over the current frame
    Actor,      // a small picture moved over the current frame
};

struct WizardEntry {
    int number = 0;
    // Submenus from the top of the wizard menu, separated by "/" ("Effects/Blur"); empty for an
    // item at the top.
    std::string_view menu;
    std::string_view caption;
    std::string_view itemName;
    WizardKind kind = WizardKind::Transition;
    // Passes of N frames each (a few wizards go there and back: 2).
    int passes = 1;
};

// Highest wizard number.
inline constexpr int kLastWizardNumber = 104;

// Every wizard, in menu order.
const std::vector<WizardEntry>& wizardCatalogue();
// The entry of a number; null for a number without one.
const WizardEntry* findWizard(int number);
// The menus and caption of an entry, separated by commas ("Effects, Blur, Split").
std::string wizardTitle(const WizardEntry& entry);

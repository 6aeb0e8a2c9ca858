// Which wizards the engine computes: every transition, effect and text wizard except those that
// wait for the warps and resampling of the paint effects library; no actor wizard.

#include "editor/wizards/wizard_steps.h"

#include <algorithm>
#include <array>

namespace {

// Numbers whose steps need a warp or the resampler.
constexpr std::array kAwaitingWarps = {31, 32, 33, 34, 35, 36, 39, 40, 41, 42, 43, 44, 45,
                                       54, 55, 56, 57, 58, 59, 60, 65, 74, 82, 83, 85, 86};

} // namespace

bool wizardStepsBuilt(const WizardEntry& entry)
{
    if (entry.kind == WizardKind::Actor)
        return false;
    return std::find(kAwaitingWarps.begin(), kAwaitingWarps.end(), entry.number) == kAwaitingWarps.end();
}

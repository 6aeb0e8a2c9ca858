// Which wizards the engine computes: every transition, effect and text wizard; the actor wizards
// need the Draw window's actor and are not computed here.

#include "editor/wizards/wizard_steps.h"

bool wizardStepsBuilt(const WizardEntry& entry) { return entry.kind != WizardKind::Actor; }

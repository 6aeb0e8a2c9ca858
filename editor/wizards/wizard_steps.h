#pragma once
// Inside the engine: one step of one wizard. The engine calls the families in turn; each
// computes the output of its numbers and answers false for a number that is not its own.

#include "editor/wizards/wizard_catalogue.h"
#include "editor/wizards/wizard_settings.h"
#include "effects/paint_fx.h"
#include "platform/bitmap.h"
#include "platform/rounding.h"

#include <cstdint>

// Everything one step reads. S and T are 24-bit bitmaps of W by H; O (the output) is 24-bit of
// the same size and keeps its canvas (font, pen, brush) from step to step.
struct WizardStep {
    const Bitmap& S;
    const Bitmap& T;
    const WizardSettings& settings;
    const TvelPaintFX& fx;
    int N = 10;
    int W = 0;
    int H = 0;
    int cx = 0;
    int cy = 0;
    int pass = 1; // 1, or 2 for the second pass of a two-pass wizard
    int k = 1;    // 1..N
};

// State a wizard carries from one step of a run to the next.
struct WizardRunState {
    int spotDiameter = 0; // Dancing Spot: chosen at its first step
};

bool transitionStep(int number, const WizardStep& step, Bitmap& O);
bool effectStep(int number, const WizardStep& step, WizardRunState& state, Bitmap& O);
bool textStep(int number, const WizardStep& step, Bitmap& O);
bool actorStep(int number, const WizardStep& step, Bitmap& O);

namespace wizard_math {

// Ratios round(a / b) are roundedQuotient (platform/rounding.h), exact with halves to even.
// round(x), halves to even, limited to the range of int; x finite.
int roundReal(double x);

} // namespace wizard_math

// O := S, keeping O's canvas.
void copyPicture(Bitmap& O, const Bitmap& S);
// The rectangle r of O (cut to O) replaced by the same rectangle of from.
void copyOver(Bitmap& O, const Bitmap& from, Rect r);

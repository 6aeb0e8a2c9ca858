#pragma once
// The wizard engine: a run of frames made from the current frame S and the frame after it T.
//
// The engine is the one place that computes wizard frames; the editor, zoetra-cli and the tests
// call it alike. Every step writes the output bitmap O (the editor's work bitmap) from S and T,
// so no step shows pixels of an earlier command; the effects that read S and write O and leave
// some pixels as they were (Smooth Rotate's margins, the squeezes' sides) show there what the
// step before left, the first step starting from S. O's canvas keeps its font, pen and brush
// from step to step and from run to run, which the Grow text wizard relies on.
//
// A run makes settings.frameCount frames, twice as many for the two-pass wizards (there and
// back), and hands each to the caller as soon as it is made. The caller may stop the run after
// any frame (the editor's Abort). The actor wizards draw settings.actors' actor 1 over S; without
// an actor stage, or with an empty actor 1, their frames are S.

#include "editor/wizards/wizard_settings.h"
#include "platform/bitmap.h"

#include <functional>

class TvelPaintFX;

// The picture of a frame as a wizard takes it: a white W by H 24-bit bitmap onto which the
// frame's bitmap is drawn at 0,0 (the pixels of a transparent frame's transparent colour stay
// white).
Bitmap makeWizardFrame(const Bitmap& picture, int width, int height);

// Called with each frame made, the number made so far and the total the run will make; returns
// false to stop the run there.
using WizardFrameSink = std::function<bool(const Bitmap& frame, int made, int total)>;

enum class WizardOutcome { Completed, Stopped };

// The total number of frames a run of the wizard makes with frameCount frames per pass.
int wizardFrameTotal(int number, int frameCount);

// Runs wizard number on S and T (24-bit, same size, at least 1 by 1) into O, which is resized to
// their size and switched to 24 bits. Throws EWizardError, before any frame is made, for a number
// that has no wizard, for frames that differ in size, and
// for a text wizard that needs a line when settings.text.lines is empty. An error inside a step
// passes on; the frames handed over before it stay with the caller.
WizardOutcome runWizard(int number, const Bitmap& S, const Bitmap& T, Bitmap& O, const WizardSettings& settings,
                        const WizardFrameSink& frameMade);

#pragma once
// The Painter Effects window without its widgets: the effect tree, each effect's range of the
// main amount, the operation of the bitmap effects library it runs with the window's four
// parameters, and the runs of "Step Up" and "Step Down". Shared by the window, the tests and the
// benchmark.
//
// Every effect starts from a fresh 24-bit copy of the source (the picture handed in is never
// changed); effects that draw into a second bitmap draw into another copy of the source, so what
// they leave untouched shows the source, never an earlier picture.

#include "platform/bitmap.h"

#include <string>
#include <vector>

// Number of effects (indexes 0..37).
inline constexpr int kPainterEffectCount = 38;

// One node of the effect tree: a group (index -1, with children) or an effect.
struct TPainterEffectNode {
    std::string caption;
    int index = -1;               // the effect, -1 for a group
    int maximum = 0;              // the main amount's range and start position when chosen
    int minimum = 0;
    int position = 0;
    std::vector<TPainterEffectNode> children;
};

// The tree's top-level nodes in the order the tree shows them.
const std::vector<TPainterEffectNode>& painterEffectTree();
// The node of effect index (nullptr outside 0..37).
const TPainterEffectNode* findPainterEffect(int index);

// The window's parameters: the positions of its four bars.
struct TPainterEffectParameters {
    int amount = 0;  // EBar, the main amount
    int extra = 1;   // extrabar, "Turb", 1..300
    int centreX = 0; // cxbar, "cx"
    int centreY = 0; // cybar, "cy"
};

// "Plasma" and the least "Turb" it works with (its frequency); the window moves the bar up to it.
inline constexpr int kPlasmaEffect = 35;
inline constexpr int kPlasmaMinimumExtra = 10;

// The picture of effect index with the parameters, from source: a 24-bit picture of source's
// size. A centre not inside the picture (at or beyond its width or height) becomes the
// picture's half width or height. An index outside 0..37 gives the source's 24-bit copy.
// Errors of the effect (EEffectError) pass on.
Bitmap applyPainterEffect(const Bitmap& source, int index, const TPainterEffectParameters& parameters);

// The amounts of "Step Up" (up) or "Step Down" over minimum..maximum for count frames: with
// step = (maximum - minimum) div count, minimum + i * step (or maximum - i * step) for i from
// 1 to count. No amounts for a count below 1.
std::vector<int> painterEffectSteps(int minimum, int maximum, int count, bool up);

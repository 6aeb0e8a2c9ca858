#pragma once
// The Animation menu of the explorer as values: which options are checked, which of them may
// be chosen, and the paint options the animated preview plays with.

#include "gif/gif_types.h"

struct AnimationChecks {
    bool animate = true;
    bool loop = false;
    bool clearOnLoop = false;
    bool threaded = true;
    bool buffered = false;
    bool stretch = false;
    bool tile = false;
    bool transparent = true;
    bool dither = true;
    bool autoDither = true;
    bool tiledBackground = false;
    friend bool operator==(const AnimationChecks&, const AnimationChecks&) = default;
};

// Which items may be chosen: "&Loop" while animating, "A&uto dither" while dithering,
// "&Buffered" while threaded; "T&ile" and "&Stretch" exclude each other.
struct AnimationEnabled {
    bool loop = true;
    bool autoDither = true;
    bool buffered = true;
    bool stretch = true;
    bool tile = true;
};

// The enabled items for checks; a disabled "T&ile" or "&Stretch" loses its check in checks.
AnimationEnabled settleAnimationChecks(AnimationChecks& checks);

// poLoop, plus poAnimate, poTransparent, poDither, poAutoDither, poLoopForever, poClearOnLoop,
// poThreaded and poTile as checked, and poDirect unless threaded and buffered.
TGIFPaintOptions previewPaintOptions(const AnimationChecks& checks);

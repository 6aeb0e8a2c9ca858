/*
 * Derives two things from the Animation menu's checks: which menu items may be chosen, clearing
 * any checks that conflict, and the paint options the animated preview plays with.
 */
#include "explorer/model/animation_options.h"

AnimationEnabled settleAnimationChecks(AnimationChecks& checks)
{
    AnimationEnabled enabled;
    enabled.loop = checks.animate;
    enabled.autoDither = checks.dither;
    enabled.buffered = checks.threaded;
    // Stretch and tile each disable the other, so checking both disables both and clears both
    // checks below; loop, auto dither and buffered keep their checks even when disabled.
    enabled.stretch = !checks.tile;
    enabled.tile = !checks.stretch;
    if (!enabled.stretch)
        checks.stretch = false;
    if (!enabled.tile)
        checks.tile = false;
    return enabled;
}

TGIFPaintOptions previewPaintOptions(const AnimationChecks& c)
{
    TGIFPaintOptions options = paintOption(poLoop);
    auto add = [&](bool on, TGIFPaintOption o) {
        if (on)
            options |= paintOption(o);
    };
    add(c.animate, poAnimate);
    add(c.transparent, poTransparent);
    add(c.dither, poDither);
    add(c.autoDither, poAutoDither);
    add(c.loop, poLoopForever);
    add(c.clearOnLoop, poClearOnLoop);
    add(c.threaded, poThreaded);
    // Buffered only counts together with threaded: threaded on and buffered off still adds
    // poDirect.
    add(!(c.threaded && c.buffered), poDirect);
    add(c.tile, poTile);
    return options;
}

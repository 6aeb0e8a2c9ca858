/*
 * Maps the assembly's flags onto TGIFImage's calls. Each chosen step sets its own bit, and
 * Optimize runs only when at least one bit is set.
 */
#include "gif/gif_animation_optimization.h"

#include "gif/gif_image.h"
#include "gif/gif_types.h"

void mergeColorMaps(TGIFImage& gif, bool keepFreeEntry) { gif.MergeColorMaps(keepFreeEntry); }

void optimizeAnimation(TGIFImage& gif, bool merge, bool crop, TReductionMethod method, TDitherMethod dither)
{
    TGIFOptimizeSteps steps = 0;
    if (merge)
        steps |= TGIFOptimizeSteps(1u << osMerge);
    if (crop)
        steps |= TGIFOptimizeSteps(1u << osCrop);
    if (steps != 0)
        gif.Optimize(steps, method, dither, 0);
}

/*
 * Composes the logical screen after one image by running the animation renderer and keeping the
 * screen of the requested frame.
 */
#include "explorer/model/composed_screen.h"

#include "explorer/model/preview_geometry.h"
#include "gif/gif_animation_render.h"
#include "gif/gif_image.h"

Bitmap composedScreen(TGIFImage& image, int index)
{
    const std::int64_t pixels = std::int64_t(image.GetWidth()) * image.GetHeight();
    // Checked before rendering, so a declared screen larger than kMaxAnimationPixels is never
    // allocated.
    if (index < 0 || index >= image.Images().Count() || pixels <= 0 || pixels > kMaxAnimationPixels)
        return Bitmap();
    Bitmap screen;
    RenderAnimation(image, clNone, [&](TGIFRenderedFrame& frame) {
        // Frames before index are passed over; if no frame reaches index, screen stays empty.
        if (frame.index < index)
            return true;
        screen = std::move(frame.screen);
        return false;
    });
    return screen;
}

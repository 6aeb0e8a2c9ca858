/*
 * Plays an animation's frames onto a screen bitmap through a frame compositor and hands out the
 * screen after each frame. The callback form does the work, and the collecting form wraps it with
 * a receiver that keeps every frame and never stops early. The loop figures come from the first
 * loop extension met. Each frame's disposal and delay come from its graphic control extension.
 */
#include "gif/gif_animation_render.h"

#include "gif/gif_application_extension.h"
#include "gif/gif_frame_compositor.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_limits.h"
#include "gif/gif_painter.h"
#include "gif/gif_sub_image.h"

TGIFAnimationRender RenderAnimation(TGIFImage& image, TColor background)
{
    std::vector<TGIFRenderedFrame> frames;
    TGIFAnimationRender result = RenderAnimation(image, background, [&](TGIFRenderedFrame& frame) {
        frames.push_back(std::move(frame));
        return true;
    });
    result.frames = std::move(frames);
    return result;
}

int RenderedFrameCount(const TGIFImage& image)
{
    if (image.GetEmpty() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return 0;
    return image.Images().Count();
}

TGIFAnimationRender RenderAnimation(TGIFImage& image, TColor background, const TGIFFrameShown& shown)
{
    TGIFAnimationRender result;
    if (RenderedFrameCount(image) == 0)
        return result;
    CheckScreenSize(image.GetWidth(), image.GetHeight());
    // clNone lets the compositor choose the fill from the image; any other colour is used as it
    // is.
    const TColor fill = background == clNone ? TGIFFrameCompositor::ChooseBackground(image) : background;
    Bitmap screen(image.GetWidth(), image.GetHeight(), pf24bit);
    screen.fill(fill);
    const Rect rect{0, 0, screen.width(), screen.height()};
    const TGIFPaintOptions options =
        paintOption(poThreaded) | paintOption(poTransparent) | paintOption(poAnimate) | paintOption(poLoop);
    TGIFFrameCompositor compositor(image, screen.canvas(), rect, options);
    int previousDisposal = dmLeaveInPlace;
    for (int i = 0; i < image.Images().Count(); ++i) {
        TGIFSubImage& frame = image.Images().Items(i);
        // A frame without pixels (a zero-sized image, or image data missing) shows nothing and
        // leaves the screen as it is; its delay still counts, as other viewers play it.
        const bool empty = frame.Empty();
        int disposal = dmLeaveInPlace;
        int delay = -1;
        for (int k = 0; k < frame.Extensions().Count(); ++k) {
            TGIFExtension& e = frame.Extensions().Items(k);
            // The loops < 0 test keeps the first loop extension found and ignores later ones.
            // loopStart is the frame that carried it.
            if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(&e); loop && result.loops < 0) {
                result.loops = loop->Loops;
                result.loopStart = i;
            } else if (auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(&e)) {
                disposal = gce->Disposal();
                delay = gce->Delay();
            }
        }
        if (!empty) {
            // Recording whether the frame had a bitmap before painting lets the pass free only the
            // bitmap and mask the compositor had to make.
            const bool wasRendered = frame.HasBitmap();
            compositor.PaintFrame(i, disposal, previousDisposal);
            if (!wasRendered) {
                frame.FreeBitmap();
                frame.FreeMask();
            }
            // Empty frames do not update previousDisposal, so the next painted frame sees the
            // disposal of the last painted one.
            previousDisposal = disposal;
        }
        TGIFRenderedFrame shownFrame;
        shownFrame.index = i;
        shownFrame.delay = delay;
        shownFrame.delayUnits = TGIFPainter::DelayUnits(delay, true);
        shownFrame.delayMilliseconds = shownFrame.delayUnits * TGIFPainter::kUnitMilliseconds;
        shownFrame.screen = screen;
        // shown gets its own copy of the screen, so the screen here stays intact for the next
        // frame; false stops the pass.
        if (!shown(shownFrame))
            break;
    }
    return result;
}

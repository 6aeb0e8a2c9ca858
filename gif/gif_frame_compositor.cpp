/*
 * Paints a GIF animation onto a target canvas one frame at a time, following each frame's disposal
 * method. The constructor checks which disposals the frames use. Only when some frame restores the
 * background or the previous picture does it keep an offscreen backup of the painted area and a
 * scratch frame buffer; with transparent painting it also copies what lay under the image.
 * PaintFrame then draws into the backup, shows it, and clears or keeps areas so the next frame
 * starts from the right picture. Without a backup, frames are drawn straight onto the canvas.
 */
#include "gif/gif_frame_compositor.h"

#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "platform/canvas.h"

namespace {

bool has(TGIFPaintOptions options, TGIFPaintOption o) { return (options & paintOption(o)) != 0; }

std::unique_ptr<Bitmap> copyOf(Canvas& canvas, const Rect& rect)
{
    auto b = std::make_unique<Bitmap>(rect.right - rect.left, rect.bottom - rect.top, pf24bit);
    b->canvas().copyRect(Rect{0, 0, b->width(), b->height()}, canvas.target(), rect);
    return b;
}

} // namespace

// An explicit paint colour wins; an image without a global colour table paints on white; otherwise
// the image's own background colour is used.
TColor TGIFFrameCompositor::ChooseBackground(TGIFImage& image)
{
    if (image.BackgroundPaintColor != clNone)
        return image.BackgroundPaintColor;
    if (image.GlobalColorMap().Count() == 0)
        return clWhite;
    return image.BackgroundColor();
}

TGIFFrameCompositor::TGIFFrameCompositor(TGIFImage& image, Canvas& canvas, const Rect& rect, TGIFPaintOptions options)
    : image_(&image), canvas_(&canvas), rect_(rect), options_(options)
{
    bool used[8] = {};
    for (int i = 0; i < image.Images().Count(); ++i)
        if (const TGIFGraphicControlExtension* gce = image.Images().Items(i).GraphicControl)
            used[gce->Disposal()] = true;
    // Clearing on loop restores the first frame's area, so it needs the same buffers as a
    // restore-to-background disposal.
    if (has(options, poClearOnLoop))
        used[dmRestoreBackground] = true;
    background_ = ChooseBackground(image);
    // With transparent painting, restoring the background means showing what was on the canvas
    // before, so that is copied now.
    if (used[dmRestoreBackground] && has(options, poTransparent))
        backgroundCopy_ = copyOf(canvas, rect);
    if (used[dmRestoreBackground] || used[dmRestorePrevious]) {
        backup_ = copyOf(canvas, rect);
        frameBuffer_ = std::make_unique<Bitmap>(backup_->width(), backup_->height(), pf24bit);
        frameBuffer_->fill(background_);
    }
}

void TGIFFrameCompositor::drawFrame(TGIFSubImage& frame, Canvas& target, const Rect& r)
{
    frame.Draw(target, r, has(options_, poTile), has(options_, poTransparent));
}

void TGIFFrameCompositor::clearFrameArea(TGIFSubImage& frame)
{
    const Rect whole{0, 0, backup_->width(), backup_->height()};
    const int screenWidth = image_->GetWidth();
    const int screenHeight = image_->GetHeight();
    Canvas& canvas = backup_->canvas();
    auto restore = [&](const Rect& r) {
        if (backgroundCopy_) {
            canvas.copyRect(r, *backgroundCopy_, r);
        } else {
            canvas.brush.color = background_;
            canvas.brush.style = BrushStyle::Solid;
            canvas.fillRect(r);
        }
    };
    // Tiling repeats the logical screen across the area. Without a background copy, a frame that
    // matches the screen in width or height is cleared through ScaleRect instead.
    const bool tiled = has(options_, poTile) &&
                       (backgroundCopy_ || (frame.Width() != screenWidth && frame.Height() != screenHeight));
    if (tiled && screenWidth > 0 && screenHeight > 0) {
        // Example: with a screen 100 wide, an area 250 wide and a frame at left 10, the cleared
        // columns start at 10, 110 and 210.
        for (int y = whole.top + frame.Top(); y < whole.bottom; y += screenHeight)
            for (int x = whole.left + frame.Left(); x < whole.right; x += screenWidth)
                restore(Rect{x, y, x + frame.Width(), y + frame.Height()});
    } else {
        restore(frame.ScaleRect(whole));
    }
}

void TGIFFrameCompositor::PaintFrame(int index, int disposal, int previousDisposal)
{
    TGIFSubImage& frame = image_->Images().Items(index);
    if (!backup_) {
        drawFrame(frame, *canvas_, rect_);
        return;
    }
    const Rect whole{0, 0, backup_->width(), backup_->height()};
    if (has(options_, poClearOnLoop) && index == 0)
        clearFrameArea(frame);
    switch (disposal) {
    case dmUnspecified:
    case dmLeaveInPlace:
    case dmRestoreBackground:
        // The backup accumulates the picture and the canvas shows a copy of it. A
        // restore-to-background frame is cleared from the backup only after it has been shown, so
        // the next frame starts without it.
        drawFrame(frame, backup_->canvas(), whole);
        canvas_->copyRect(rect_, *backup_, whole);
        if (disposal == dmRestoreBackground)
            clearFrameArea(frame);
        break;
    case dmRestorePrevious:
        // After an unspecified or leave-in-place frame the canvas equals the backup, so drawing on
        // it directly is enough. Otherwise the canvas differs from the backup, and the frame is
        // composed on a copy of it. Either way the backup stays as it was, which is what restores
        // the previous picture.
        if (previousDisposal == dmUnspecified || previousDisposal == dmLeaveInPlace) {
            drawFrame(frame, *canvas_, rect_);
        } else {
            frameBuffer_->canvas().copyRect(whole, *backup_, whole);
            drawFrame(frame, frameBuffer_->canvas(), whole);
            canvas_->copyRect(rect_, *frameBuffer_, whole);
        }
        break;
    default:
        break; // undefined disposals draw nothing
    }
}

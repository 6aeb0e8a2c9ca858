#include "editor/assembly/animation_assembly.h"

#include "color/variance_quantizer.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_animation_optimization.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_types.h"
#include "platform/stream.h"

#include <memory>
#include <optional>

void AssemblyFrameList::forEachFrame(const std::function<void(const AssemblyFrame& frame)>& visit)
{
    for (const AssemblyFrame& frame : frames_)
        visit(frame);
}

std::int64_t AssemblyFrameList::totalPixels()
{
    std::int64_t total = 0;
    for (const AssemblyFrame& frame : frames_)
        if (frame.bitmap)
            total += std::int64_t(frame.bitmap->width()) * frame.bitmap->height();
    return total;
}

void assembleAnimation(TGIFImage& gif, const std::vector<AssemblyFrame>& frames, const AssemblyOptions& options,
                       Bitmap& work)
{
    AssemblyFrameList list(frames);
    assembleAnimation(gif, list, options, work);
}

void assembleAnimation(TGIFImage& gif, AssemblyFrameSource& frames, const AssemblyOptions& options, Bitmap& work)
{
    if (!options.reduce && !options.animationPalette)
        throw GIFException("No colour reduction given for the animation");
    TReductionMethod method = DefaultReductionMethod;
    TDitherMethod dither = DefaultDitherMethod;
    // The one palette, with its lookup built once for all frames.
    std::optional<FramePaletteLookups> palette;
    if (options.animationPalette)
        palette.emplace(makeAnimationPalette(frames, options.merge));
    // The frame before, as source and as reduced, for dithering that holds still. The source is
    // the caller's frame itself when it has 24 bits per pixel and outlives its visit, else a
    // 24-bit copy.
    const bool keepSources = frames.framesOutliveVisit();
    const Bitmap* previousSource = nullptr;
    Bitmap previousSourceCopy;
    Bitmap previousResult;
    frames.forEachFrame([&](const AssemblyFrame& frame) {
        if (frame.bitmap == nullptr)
            return;
        work = *frame.bitmap; // an exact copy
        // The frame's flag decides, whatever the bitmap's own marking: the reduction and the
        // conversion find the transparent pixels through it.
        work.setTransparent(frame.transparent);
        if (palette && options.stableDither) {
            // The first frame has no frame before: the hold then only sets the error share.
            const TReductionHold hold{previousSource, &previousResult, TReductionHold::kStableErrorShare};
            reduceFrameToPalette(work, *palette, options.paletteDither, &hold);
            if (keepSources && frame.bitmap->pixelFormat() == pf24bit) {
                previousSource = frame.bitmap;
            } else {
                previousSourceCopy = *frame.bitmap;
                previousSourceCopy.setPixelFormat(pf24bit);
                previousSource = &previousSourceCopy;
            }
            previousResult = work;
        } else if (palette) {
            reduceFrameToPalette(work, *palette, options.paletteDither);
        } else {
            options.reduce(work);
        }
        if (options.frameReduced)
            options.frameReduced(work);
        AddToAnimation(gif, work, frame.transparent, frame.delay, options.loopCount);
    });
    if (palette) {
        method = rdPalette;
        dither = options.paletteDither;
    } else {
        if (options.chosenPaletteMethod)
            method = options.chosenPaletteMethod();
        if (options.chosenDitherMethod)
            dither = options.chosenDitherMethod();
    }
    if (gif.GetEmpty())
        return;
    // Merging makes repeated pixels transparent, which needs a free entry in the one table.
    mergeColorMaps(gif, options.merge);
    if (options.merge || options.crop)
        optimizeAnimation(gif, options.merge, options.crop, method, dither);
}

namespace {

// The variance quantizer fed with every frame's sampled pixels; transparent set when a frame is.
void sampleFrames(AssemblyFrameSource& frames, TVarianceQuantizer& quantizer, bool& transparent)
{
    const std::int64_t step = VarianceSampleStep(frames.totalPixels());
    frames.forEachFrame([&](const AssemblyFrame& frame) {
        if (!frame.bitmap)
            return;
        transparent |= frame.transparent;
        if (!frame.bitmap->empty())
            quantizer.AddBitmap(*frame.bitmap, step, frame.transparent ? frame.bitmap->transparentColor() : clNone);
    });
}

} // namespace

Palette makeAnimationPalette(AssemblyFrameSource& frames, bool leaveRoom)
{
    TVarianceQuantizer quantizer;
    bool transparent = false;
    sampleFrames(frames, quantizer, transparent);
    return Palette(quantizer.MakeColors(transparent || leaveRoom ? 255 : 256));
}

Palette makeAnimationPalette(const std::vector<AssemblyFrame>& frames, int count)
{
    AssemblyFrameList list(frames);
    TVarianceQuantizer quantizer;
    bool transparent = false;
    sampleFrames(list, quantizer, transparent);
    return Palette(quantizer.MakeColors(count));
}

int AddToAnimation(TGIFImage& gif, const Bitmap& bitmap, bool transparent, int delay, int loopCount)
{
    const int k = gif.Add(bitmap);
    TGIFSubImage& frame = gif.Images().Items(k);
    // The conversion keeps the reduced bitmap as the frame's rendered picture; the pixels say the
    // same, and a long animation has no room for both (it is rendered again when shown).
    frame.FreeBitmap();
    if (k == 0) {
        auto loop = std::make_unique<TGIFAppExtNSLoop>(&frame);
        loop->Loops = std::uint16_t(unsigned(loopCount) & 0xFFFFu);
        frame.Extensions().Insert(0, std::move(loop));
    }
    // A transparent bitmap's conversion already gave the frame its graphic control extension,
    // naming the table entry of its transparent pixels; a frame carries only one.
    TGIFGraphicControlExtension* control = frame.GraphicControl;
    if (control == nullptr) {
        auto added = std::make_unique<TGIFGraphicControlExtension>(&frame);
        control = added.get();
        frame.Extensions().Add(std::move(added));
    }
    control->SetDelay(std::uint16_t(unsigned(delay) & 0xFFFFu));
    control->SetTransparent(transparent);
    if (transparent)
        control->SetTransparentColorIndex(BottomLeftIndex(frame));
    return k;
}

int BottomLeftIndex(TGIFSubImage& frame) { return frame.PixelAt(0, frame.Height() - 1); }

std::int64_t gifStreamSize(const TGIFImage& gif)
{
    if (gif.GetEmpty())
        return 0;
    MemoryStream stream;
    gif.SaveToStream(stream);
    return stream.size();
}

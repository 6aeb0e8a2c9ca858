/*
 * Converts a GIF model into an AVI file. The animation is rendered once to feed the variance
 * quantizer one 256-colour palette, then rendered again to reduce each composed screen to that
 * palette and hand it to AviWriter. Empty frames become skipped chunks. The file stream is
 * committed only after finish, so an aborted or failed run leaves no output.
 */
#include "video/conversion/gif_to_avi.h"

#include "color/reduce_to_palette.h"
#include "color/variance_quantizer.h"
#include "gif/gif_animation_render.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_types.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "video/conversion/avi_writer.h"
#include "video/conversion/video_error.h"
#include "video/conversion/video_messages.h"

#include <optional>

int aviScale(const TGIFImage& gif)
{
    bool localTables = false;
    int scale = 0;
    for (int i = 0; i < gif.Images().Count(); ++i) {
        const TGIFSubImage& frame = gif.Images().Items(i);
        if (frame.ColorMap().Count() > 0)
            localTables = true;
        if (frame.GraphicControl != nullptr)
            scale = frame.GraphicControl->Delay();
        // Once a scale is found after local tables have been seen, later frames cannot change it.
        if (localTables && scale != 0)
            break;
    }
    return scale == 0 ? 1 : scale;
}

bool convertGifToAvi(TGIFImage& gif, const std::filesystem::path& output, const GifToAviProgressEvent& progress)
{
    if (gif.GetEmpty() || gif.GetWidth() <= 0 || gif.GetHeight() <= 0)
        throw VideoError(videomsg::BitmapInfoFailed, output);
    const int frames = gif.Images().Count();
    // The size is checked before the file is opened, so a file that would be too large is never
    // begun.
    if (aviFileSize(gif.GetWidth(), gif.GetHeight(), std::uint64_t(frames)) > kMaxRiffFileSize)
        throw VideoError(videomsg::AviTooLarge, output);

    // The palette of all screens the animation shows.
    const std::int64_t total = std::int64_t(gif.GetWidth()) * gif.GetHeight() * frames;
    // The sample step depends on the pixels of all frames together, keeping the quantizer's work
    // bounded for long animations.
    const std::int64_t step = VarianceSampleStep(total);
    TVarianceQuantizer quantizer;
    RenderAnimation(gif, clNone, [&](TGIFRenderedFrame& shown) {
        quantizer.AddBitmap(shown.screen, step);
        return true;
    });
    Palette colors(quantizer.MakeColors(256));
    FramePaletteLookups palette(colors);

    std::optional<FileStream> file;
    try {
        file.emplace(output, FileStream::Mode::Write);
    } catch (const EStreamError& e) {
        throw VideoError(videomsg::CreateFileFailed, output, e.what());
    }
    AviWriter writer(*file, gif.GetWidth(), gif.GetHeight(), aviScale(gif), colors);
    bool aborted = false;
    Bitmap previousSource;
    Bitmap previousResult;
    RenderAnimation(gif, clNone, [&](TGIFRenderedFrame& shown) {
        // Progress is asked before every frame, skipped ones included; returning false stops the
        // second rendering.
        if (progress && !progress(shown.index, frames)) {
            aborted = true;
            return false;
        }
        if (gif.Images().Items(shown.index).Empty()) {
            writer.skipFrame();
            return true;
        }
        Bitmap reduced = shown.screen;
        const TReductionHold hold{&previousSource, &previousResult};
        // The first frame is dithered without a hold; later frames use the previous source and
        // result so dithering stays unchanged where the picture does not change. Skipped frames
        // leave the previous pair as it was.
        reduceFrameToPalette(reduced, palette, dtFloydSteinberg, previousResult.empty() ? nullptr : &hold);
        writer.writeFrame(reduced);
        previousSource = std::move(shown.screen);
        previousResult = std::move(reduced);
        return true;
    });
    if (aborted)
        return false; // the temporary file goes with the stream
    writer.finish();
    // Committing only after finish means the output is replaced only by a complete file.
    file->commit();
    return true;
}

/*
 * Reduces a single frame bitmap in one of two ways: by running it through a temporary GIF image
 * under the global reduction defaults, or to a given palette shared by many frames.
 * FramePaletteLookups prepares that palette twice, whole for opaque frames and cut to 255 colours
 * for transparent ones. It builds each nearest-colour lookup the first time it is asked for.
 */
#include "gif/gif_frame_reduction.h"

#include "color/nearest_color_lookup.h"
#include "color/reduce_to_palette.h"
#include "gif/gif_image.h"
#include "gif/gif_frame_bitmaps.h"

void reduceFrameBitmap(Bitmap& bitmap, const Graphic::ProgressEvent& progress)
{
    TGIFImage gif; // takes the reduction defaults
    gif.onProgress = progress;
    gif.Add(bitmap);
    Bitmap reduced = imageBitmap(gif);
    // The result takes the source's transparency flag.
    reduced.setTransparent(bitmap.transparent());
    bitmap = std::move(reduced);
}

void reduceFrameBitmap(Bitmap& bitmap, TReductionMethod method, int bits, TDitherMethod dither,
                       const Graphic::ProgressEvent& progress)
{
    // These globals stay set after the call and apply to later reductions too.
    DefaultReductionMethod = method;
    DefaultReductionBits = bits;
    DefaultDitherMethod = dither;
    reduceFrameBitmap(bitmap, progress);
}

namespace {

// The colours a frame is reduced to: at most 255 for a transparent frame, black for none.
Palette frameColors(const Palette& palette, bool transparent)
{
    Palette colors = palette;
    // Example: a transparent frame with 256 colours keeps the first 255, leaving index 255 for its
    // transparent pixels.
    if (transparent && colors.count() > 255)
        colors.resize(255);
    if (colors.empty()) // nothing but transparent pixels were seen
        colors.append(PaletteEntry{});
    return colors;
}

} // namespace

FramePaletteLookups::FramePaletteLookups(Palette palette)
    : opaqueColors_(frameColors(palette, false)), transparentColors_(frameColors(palette, true))
{
}

FramePaletteLookups::~FramePaletteLookups() = default;

TNearestColorLookup& FramePaletteLookups::lookup(bool transparent)
{
    std::unique_ptr<TNearestColorLookup>& lookup = transparent ? transparentLookup_ : opaqueLookup_;
    if (!lookup)
        lookup = std::make_unique<TNearestColorLookup>(colors(transparent));
    return *lookup;
}

void reduceFrameToPalette(Bitmap& bitmap, const Palette& palette, TDitherMethod dither, const TReductionHold* hold)
{
    FramePaletteLookups lookups(palette);
    reduceFrameToPalette(bitmap, lookups, dither, hold);
}

void reduceFrameToPalette(Bitmap& bitmap, FramePaletteLookups& palette, TDitherMethod dither,
                          const TReductionHold* hold)
{
    const bool transparent = bitmap.transparent();
    const Palette& colors = palette.colors(transparent);
    // The source is moved out and converted to 24-bit so that its scanlines read three bytes a
    // pixel.
    Bitmap source(std::move(bitmap)); // replaced by the result below
    source.setPixelFormat(pf24bit);
    Bitmap reduced = ReduceToPaletteWith(source, colors, palette.lookup(transparent), dither, hold);
    if (transparent && !reduced.empty()) {
        // The colour table has 256 entries, zero (black) past the palette's own.
        const TColor key = source.transparentColor();
        // The transparent index is the first one past the palette: with 200 colours it is 200.
        const std::uint8_t index = std::uint8_t(colors.count());
        for (int y = 0; y < source.height(); ++y) {
            const std::uint8_t* in = source.scanLine(y);
            std::uint8_t* out = reduced.scanLine(y);
            for (int x = 0; x < source.width(); ++x)
                if (rgbColor(in[3 * x + 2], in[3 * x + 1], in[3 * x]) == key)
                    out[x] = index;
        }
    }
    reduced.setTransparent(transparent);
    bitmap = std::move(reduced);
}

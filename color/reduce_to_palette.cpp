/*
 * Maps each pixel of a 24-bit picture to a palette index and writes the indexes into an 8-bit
 * bitmap. ReduceToPalette builds the palette the method asks for and chooses a lookup.
 * ReduceToPaletteWith takes the caller's palette and lookup instead. Both gather source, result,
 * reader, palette, hold and error share into one Run. reduceWith then builds the ditherer named by
 * the dither method, and walk moves that ditherer over the rows while the writer fills the result.
 * Every stage reads the same Run.
 */
#include "color/reduce_to_palette.h"

#include "color/burkes_ditherer.h"
#include "color/color_lookup.h"
#include "color/color_quantizer.h"
#include "color/dib.h"
#include "color/dither_engine.h"
#include "color/fast_color_lookup.h"
#include "color/fixed_palettes.h"
#include "color/five_by_three_ditherers.h"
#include "color/floyd_steinberg_ditherer.h"
#include "color/nearest_color_lookup.h"
#include "color/steve_arche_ditherer.h"
#include "platform/clear_upper_vector_state.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Holds references to locals of the entry function that built it, so it lives only for the length
// of that call.
struct Run {
    Bitmap& source;
    Bitmap& result;
    TDIBReader& reader;
    const Palette& palette;
    const TReductionHold* hold; // null: every pixel is dithered
    // Taken from the caller's hold even when usableHold rejects that hold's bitmaps, so a first
    // frame with no frame before still gets its share.
    int errorShare;
};

// The serpentine walk with a ditherer and a lookup of known types, so the per-pixel calls
// are inlined.
template <class Ditherer, class Lookup>
void walk(Run& run, Ditherer& ditherer, Lookup& lookup)
{
    const int width = run.source.width();
    const int height = run.source.height();
    TDIBWriter writer(run.result, pf8bit, width, height, &run.palette);
    // Indexes at or above this count are not palette entries, so earlier results holding them are
    // dithered again, not copied.
    const int entries = run.palette.count();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = run.reader.RowPointer(y);
        std::uint8_t* dst = writer.RowPointer(y);
        // usableHold has already checked the formats and sizes these rows are read with: 3 bytes
        // per pixel in the source, 1 in the result.
        const std::uint8_t* heldSource = run.hold ? run.hold->previousSource->scanLine(y) : nullptr;
        const std::uint8_t* heldIndex = run.hold ? run.hold->previousResult->scanLine(y) : nullptr;
        // A pixel is held when its source equals the frame before and its index is an entry.
        const auto held = [&](int x) {
            return heldIndex[x] < entries && std::equal(src + 3 * x, src + 3 * x + 3, heldSource + 3 * x);
        };
        // The ditherer owns the position and x is read back from it after every step, so one loop
        // serves left-to-right and right-to-left rows alike.
        int x = ditherer.CurrentColumn();
        if (heldSource && std::equal(src, src + 3 * std::size_t(width), heldSource) &&
            std::all_of(heldIndex, heldIndex + width, [entries](std::uint8_t i) { return i < entries; })) {
            // A row that did not change is the row before, without a pixel of diffusion.
            std::copy(heldIndex, heldIndex + width, dst);
            // The skip keeps the ditherer's column in step with the copied row. x is then read
            // back so that the loop below goes on from where the ditherer stands.
            ditherer.SkipPixels(width);
            x = ditherer.CurrentColumn();
        }
        while (x >= 0 && x < width) {
            if (heldSource && held(x)) {
                // The whole run of held pixels in the walk's direction at once.
                const int step = ditherer.ScanDirection();
                // Example: step -1 at x = 5 with pixels 4 and 3 held and 2 not gives count 3,
                // which copies columns 5, 4 and 3.
                int count = 1;
                for (int next = x + step; next >= 0 && next < width && held(next); next += step)
                    ++count;
                for (int i = 0; i < count; ++i)
                    dst[x + i * step] = heldIndex[x + i * step];
                ditherer.SkipPixels(count);
            } else {
                const std::uint8_t* p = src + 3 * x;
                std::uint8_t r, g, b;
                // Reader rows are blue, green, red, so the bytes are passed in reverse. The colour
                // chosen comes back in r, g, b, which this walk does not use.
                dst[x] = ditherer.ditherWith(lookup, p[2], p[1], p[0], r, g, b);
            }
            x = ditherer.CurrentColumn();
        }
        // Runs for copied rows too, so the ditherer's row buffers advance once per row.
        ditherer.StartNextRow();
    }
    writer.finish();
}

template <class Lookup>
void reduceWith(Run& run, Lookup& lookup, TDitherMethod dither)
{
    // The result is left as startResult made it.
    if (lookup.ColorCount() == 0)
        return; // abandoned
    const int width = run.source.width();
    // Every ditherer takes the run's error share before its walk.
    auto walkWith = [&](auto& ditherer) {
        ditherer.SetErrorShare(run.errorShare);
        walk(run, ditherer, lookup);
    };
    switch (dither) {
    case dtNearest: {
        // The plain engine maps each pixel on its own; no error is passed on.
        TDitherEngine d(width, lookup);
        walkWith(d);
        return;
    }
    case dtFloydSteinberg: {
        TFloydSteinbergDitherer d(width, lookup);
        walkWith(d);
        return;
    }
    case dtStucki: {
        TStuckiDitherer d(width, lookup);
        walkWith(d);
        return;
    }
    case dtSierra: {
        TSierraDitherer d(width, lookup);
        walkWith(d);
        return;
    }
    case dtJaJuNi: {
        TJaJuNiDitherer d(width, lookup);
        walkWith(d);
        return;
    }
    case dtSteveArche: {
        TSteveArcheDitherer d(width, lookup);
        walkWith(d);
        return;
    }
    case dtBurkes: {
        TBurkesDitherer d(width, lookup);
        walkWith(d);
        return;
    }
    }
    // Any other dither method abandons the run.
}

// The hold when it fits the source, else null.
const TReductionHold* usableHold(const TReductionHold* hold, const Bitmap& source)
{
    const bool holds = hold && hold->previousSource && hold->previousResult &&
                       hold->previousSource->pixelFormat() == pf24bit && hold->previousResult->pixelFormat() == pf8bit &&
                       hold->previousSource->width() == source.width() &&
                       hold->previousSource->height() == source.height() &&
                       hold->previousResult->width() == source.width() &&
                       hold->previousResult->height() == source.height();
    return holds ? hold : nullptr;
}

int errorShareOf(const TReductionHold* hold)
{
    // Without a hold, the whole error is spread.
    return hold ? hold->errorShare : TDitherEngine::kFullErrorShare;
}

// The result bitmap before the writer fills it. Large pictures start out as 1-bit bitmaps, as
// large rendered frames do; the writer's picture replaces that content.
Bitmap startResult(const Bitmap& source)
{
    Bitmap result;
    // The product is taken in 64 bits so that large sizes do not overflow int. Example: 1000 x 600
    // = 600000, which is above 500000, so the result starts as 1 bit per pixel.
    if (std::int64_t(source.width()) * source.height() > 500000)
        result.setPixelFormat(pf1bit);
    return result;
}

} // namespace

Bitmap ReduceToPaletteWith(Bitmap& source, const Palette& palette, TColorLookup& lookup, TDitherMethod dither,
                           const TReductionHold* hold)
{
    clearUpperVectorState();
    Bitmap result = startResult(source);
    TDIBReader reader(source, pf24bit);
    Run run{source, result, reader, palette, usableHold(hold, source), errorShareOf(hold)};
    // The exact lookup is the one frames share; its concrete type gets the mapping inlined.
    if (auto* exact = dynamic_cast<TNearestColorLookup*>(&lookup))
        reduceWith(run, *exact, dither);
    else
        reduceWith(run, lookup, dither);
    return result;
}

Bitmap ReduceToPalette(Bitmap& source, TReductionMethod method, TDitherMethod dither, int reductionBits,
                       const Palette* customPalette, const TReductionHold* hold, TPaletteLookup lookupKind)
{
    clearUpperVectorState();
    // rdNone returns a 24-bit copy, not the source itself.
    if (method == rdNone) {
        Bitmap copy = source;
        copy.setPixelFormat(pf24bit);
        return copy;
    }
    Bitmap result = startResult(source);

    // Built before the palette is chosen because rdQuantize counts colours through it.
    TDIBReader reader(source, pf24bit);
    std::optional<Palette> palette;
    switch (method) {
    case rdWindows20:
        palette = MakeSystemPalette20();
        break;
    case rdWindows256:
        palette = MakeHalftonePalette();
        break;
    case rdWindowsGray:
        palette = MakeGray4Palette();
        break;
    case rdMonochrome:
        palette = MakeBlackWhitePalette();
        break;
    case rdGrayScale:
        palette = MakeGray256Palette();
        break;
    case rdWebPalette:
        palette = MakeWebPalette();
        break;
    case rdQuantize:
        // Example: 5 bits gives 1 << 5 = 32 colours. A request of 12 bits is clamped to 8, which
        // gives 256.
        palette = MakeOptimizedPalette(reader, 1 << clampReductionBits(reductionBits), 8, false);
        break;
    case rdQuantizeWindows:
        palette = MakeOptimizedPaletteOfBitmap(source, 256, 8, true);
        break;
    case rdPalette:
        palette = customPalette ? *customPalette : Palette();
        break;
    default:
        // Unknown methods return the starting result without reading any pixel.
        return result; // abandoned
    }

    // Every case that reaches this line has set the palette.
    Run run{source, result, reader, *palette, usableHold(hold, source), errorShareOf(hold)};
    switch (method) {
    case rdMonochrome: {
        TMonochromeLookup lookup(*palette);
        reduceWith(run, lookup, dither);
        break;
    }
    case rdGrayScale: {
        TGrayScaleLookup lookup(*palette);
        reduceWith(run, lookup, dither);
        break;
    }
    case rdWebPalette: {
        TNetscapeColorLookup lookup(*palette);
        reduceWith(run, lookup, dither);
        break;
    }
    default: {
        // Both lookups live on the heap only for this one reduction.
        if (lookupKind == TPaletteLookup::Exact) {
            auto lookup = std::make_unique<TNearestColorLookup>(*palette);
            reduceWith(run, *lookup, dither);
        } else {
            auto lookup = std::make_unique<TFastColorLookup>(*palette);
            reduceWith(run, *lookup, dither);
        }
        break;
    }
    }
    return result;
}

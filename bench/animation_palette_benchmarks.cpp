// A photo slowly zoomed, assembled two ways: the default (an octree palette per frame,
// Floyd-Steinberg, merge, crop) and one palette for all frames with dithering that holds still
// (the variance quantizer, stable Floyd-Steinberg, merge, crop). Bytes, PSNR over every frame
// as a player shows it, and time.

#include "bench/benchmark_groups.h"
#include "bench/sample_pictures.h"
#include "bench/synthetic_animations.h"
#include "bench/timing.h"

#include "editor/assembly/animation_assembly.h"
#include "editor/assembly/frame_reduction.h"
#include "gif/gif_animation_render.h"
#include "gif/gif_image.h"
#include "platform/stream.h"

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    double seconds = NAN;
    std::vector<std::uint8_t> file;
};

Outcome assemble(const std::vector<Bitmap>& frames, bool animationPalette)
{
    std::vector<AssemblyFrame> list;
    for (const Bitmap& b : frames)
        list.push_back({&b, false, 10});
    AssemblyOptions options;
    options.merge = true;
    options.crop = true;
    if (animationPalette) {
        options.animationPalette = true;
        options.paletteDither = dtFloydSteinberg;
        options.stableDither = true;
    } else {
        options.reduce = [](Bitmap& work) { reduceFrameBitmap(work, rdQuantize, 8, dtFloydSteinberg); };
        options.chosenPaletteMethod = [] { return rdQuantize; };
        options.chosenDitherMethod = [] { return dtFloydSteinberg; };
    }
    Outcome out;
    const Stopwatch clock;
    TGIFImage gif;
    Bitmap work;
    assembleAnimation(gif, list, options, work);
    MemoryStream stream;
    gif.SaveToStream(stream);
    out.file = stream.takeData();
    out.seconds = clock.seconds();
    return out;
}

// PSNR over all frames as a player shows them: each rendered screen stands for as many source
// frames as its delay covers (frames left out for having no change add their delay before).
double animationPsnr(const std::vector<std::uint8_t>& file, const std::vector<Bitmap>& sources)
{
    MemoryStream stream;
    stream.write(file.data(), std::int64_t(file.size()));
    stream.setPosition(0);
    TGIFImage gif;
    gif.LoadFromStream(stream);
    const TGIFAnimationRender render = RenderAnimation(gif);
    double sum = 0;
    std::int64_t samples = 0;
    std::size_t next = 0;
    for (const TGIFRenderedFrame& shown : render.frames) {
        const std::vector<std::uint8_t> rgb = rgbPixels(shown.screen);
        for (int k = 0; k < std::max(1, shown.delayUnits / 10) && next < sources.size(); ++k, ++next) {
            const std::vector<std::uint8_t> original = rgbPixels(sources[next]);
            if (original.size() != rgb.size())
                return NAN;
            for (std::size_t i = 0; i < rgb.size(); ++i) {
                const double d = double(rgb[i]) - double(original[i]);
                sum += d * d;
            }
            samples += std::int64_t(rgb.size());
        }
    }
    if (next != sources.size() || samples == 0)
        return NAN;
    return sum == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(samples) / sum);
}

} // namespace

void runAnimationPaletteBenchmarks(const BenchOptions& options, FigureTable& table)
{
    const int count = options.quick ? 20 : 100;
    const int w = options.quick ? 320 : 640;
    const int h = options.quick ? 240 : 480;
    const int reps = options.reps(3);
    const std::string section =
        "Photo zoom: one palette for all frames and stable dithering vs a palette per frame (Floyd-Steinberg, "
        "merge, crop)";
    const std::string label = "harvesters.png zoomed by a quarter, " + std::to_string(count) + " x " +
                              std::to_string(w) + "x" + std::to_string(h);
    std::vector<Bitmap> frames;
    try {
        frames = photoZoomFrames(loadPhoto(options.dataDir / "harvesters.png"), count, w, h);
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: no photo zoom figures: " << e.what() << "\n";
        return;
    }
    Figure time, bytes, quality;
    time.section = bytes.section = quality.section = section;
    time.name = "time, " + label;
    bytes.name = "bytes, " + label;
    quality.name = "PSNR over all frames, " + label;
    time.unit = std::string("s");
    bytes.unit = "bytes";
    quality.unit = "dB";
    time.higherIsBetter = bytes.higherIsBetter = false;
    time.reference = bytes.reference = quality.reference = "octree palette per frame";
    try {
        std::cerr << "zoetra-bench: photo zoom, palette per frame\n";
        Outcome perFrame;
        time.referenceValue = medianSeconds(reps, [&] {
            perFrame = assemble(frames, false);
            return perFrame.seconds;
        });
        std::cerr << "zoetra-bench: photo zoom, one palette, stable dithering\n";
        Outcome one;
        time.value = medianSeconds(reps, [&] {
            one = assemble(frames, true);
            return one.seconds;
        });
        bytes.referenceValue = double(perFrame.file.size());
        bytes.value = double(one.file.size());
        quality.referenceValue = animationPsnr(perFrame.file, frames);
        quality.value = animationPsnr(one.file, frames);
    } catch (const std::exception& e) {
        time.note = bytes.note = quality.note = e.what();
    }
    table.add(time);
    table.add(bytes);
    table.add(quality);
}

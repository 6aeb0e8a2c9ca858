// Sequences assembled two ways: the default (an octree palette per frame, Floyd-Steinberg,
// merge, crop) and one palette for all frames with dithering that holds still (the variance
// quantizer, stable Floyd-Steinberg, merge, crop). The sequences: a photo slowly zoomed, a
// disc moving over a still photo, a zoom into the Mandelbrot set (every pixel changes, many
// colours) and a screen recording (text typed into a window beside a photo, a moving pointer).
// Bytes, PSNR over every frame as a player shows it, and time; FFmpeg's palettegen/paletteuse
// (one palette from all frames, Floyd-Steinberg, changed rectangles only) beside them when the
// ffmpeg program is installed, timed alternately with ours; ImageMagick's common palette with
// layer optimization (one run) and gifsicle -O3 on our file beside them when installed.

#include "bench/benchmark_groups.h"
#include "bench/external_tools.h"
#include "bench/sample_pictures.h"
#include "bench/synthetic_animations.h"
#include "bench/timing.h"

#include "editor/assembly/animation_assembly.h"
#include "gif/gif_animation_render.h"
#include "gif/gif_image.h"
#include "platform/stream.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// One palette for all frames with stable dithering (with the dither method), or the default.
AssemblyRun assemble(const std::vector<Bitmap>& frames, bool animationPalette, TDitherMethod dither = dtFloydSteinberg)
{
    AssemblyOptions options = octreeAssemblyOptions();
    if (animationPalette) {
        options.animationPalette = true;
        options.paletteDither = dither;
        options.stableDither = true;
    }
    return assembleFrames(frames, options);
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

std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    FileStream stream(path.string(), FileStream::Mode::Read);
    std::vector<std::uint8_t> bytes(std::size_t(stream.size()));
    stream.read(bytes.data(), std::int64_t(bytes.size()));
    return bytes;
}

// FFmpeg on the same frames as PPM files: one palette from all frames (palettegen with the
// statistics mode: "full" counts every pixel, "diff" only the changed ones), Floyd-Steinberg,
// only the changed rectangle of each frame. Empty when it fails.
AssemblyRun ffmpegAssemble(const std::vector<Bitmap>& frames, const ScratchFolder& scratch, const std::string& statsMode)
{
    writeFramesAsPpm(frames, scratch);
    const std::filesystem::path out = scratch.path() / "ffmpeg.gif";
    AssemblyRun outcome;
    const Stopwatch clock;
    const int status = runTool({"ffmpeg", "-v", "error", "-y", "-framerate", "10", "-i",
                                (scratch.path() / "frame%04d.ppm").string(), "-filter_complex",
                                "split[a][b];[a]palettegen=stats_mode=" + statsMode +
                                    "[p];[b][p]paletteuse=dither=floyd_steinberg:diff_mode=rectangle",
                                out.string()});
    outcome.seconds = clock.seconds();
    if (status == 0)
        outcome.file = readFile(out);
    return outcome;
}

// ImageMagick on the same frames: one palette for all of them (+remap) and layer optimization
// (transparency of repeated pixels, cropping). Empty when it fails.
AssemblyRun imageMagickAssemble(const std::vector<Bitmap>& frames, const ScratchFolder& scratch)
{
    std::vector<std::string> command = {"convert", "-delay", "10", "-loop", "0"};
    for (const std::string& path : writeFramesAsPpm(frames, scratch))
        command.push_back(path);
    const std::filesystem::path out = scratch.path() / "imagemagick.gif";
    for (const char* a : {"+remap", "-layers", "optimize"})
        command.push_back(a);
    command.push_back(out.string());
    AssemblyRun outcome;
    const Stopwatch clock;
    const int status = runTool(command);
    outcome.seconds = clock.seconds();
    if (status == 0)
        outcome.file = readFile(out);
    return outcome;
}

} // namespace

namespace {

// The figures of one sequence: ours with one palette and stable dithering against a palette per
// frame and against FFmpeg (palettegen's statistics mode statsMode), and ours without dithering.
void compareOn(const std::string& label, const std::vector<Bitmap>& frames, const std::string& statsMode, int reps,
               FigureTable& table)
{
    const std::string section =
        "One palette for all frames and stable dithering vs a palette per frame (Floyd-Steinberg, merge, crop)";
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
    const bool withFfmpeg = toolAvailable("ffmpeg");
    AssemblyRun one, ff;
    double ffSeconds = NAN;
    try {
        std::cerr << "zoetra-bench: " + label + ", palette per frame\n";
        AssemblyRun perFrame;
        time.referenceValue = medianSeconds(reps, [&] {
            perFrame = assemble(frames, false);
            return perFrame.seconds;
        });
        if (withFfmpeg) {
            // Ours and FFmpeg alternately, so that the machine's load hits both alike.
            std::cerr << "zoetra-bench: " + label + ", one palette, stable dithering, and FFmpeg\n";
            ScratchFolder scratch;
            medianPair(
                reps,
                [&] {
                    one = assemble(frames, true);
                    return one.seconds;
                },
                [&] {
                    ff = ffmpegAssemble(frames, scratch, statsMode);
                    return ff.seconds;
                },
                time.value, ffSeconds);
        } else {
            std::cerr << "zoetra-bench: " + label + ", one palette, stable dithering\n";
            time.value = medianSeconds(reps, [&] {
                one = assemble(frames, true);
                return one.seconds;
            });
        }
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

    // Side by side with FFmpeg, an external program run as a reference only.
    Figure ffTime = time, ffBytes = bytes, ffQuality = quality;
    ffTime.reference = ffBytes.reference = ffQuality.reference =
        "ffmpeg palettegen (stats_mode=" + statsMode + ")/paletteuse";
    ffTime.referenceValue = ffBytes.referenceValue = ffQuality.referenceValue = NAN;
    ffTime.name = "time vs FFmpeg, " + label;
    ffBytes.name = "bytes vs FFmpeg, " + label;
    ffQuality.name = "PSNR vs FFmpeg, " + label;
    ffTime.goal = "ratio <= 0.5";
    ffBytes.goal = "ratio <= 1";
    ffQuality.goal = "ours >= FFmpeg - 0.3 dB";
    if (!withFfmpeg) {
        ffTime.note = ffBytes.note = ffQuality.note = "ffmpeg not installed";
    } else if (ff.file.empty()) {
        ffTime.note = ffBytes.note = ffQuality.note = "ffmpeg failed";
    } else {
        ffTime.referenceValue = ffSeconds;
        ffBytes.referenceValue = double(ff.file.size());
        ffQuality.referenceValue = animationPsnr(ff.file, frames);
        if (!std::isnan(ffTime.ratio()))
            ffTime.goalMet = ffTime.ratio() <= 0.5;
        if (!std::isnan(ffBytes.ratio()))
            ffBytes.goalMet = ffBytes.ratio() <= 1;
        if (!std::isnan(ffQuality.value) && !std::isnan(ffQuality.referenceValue))
            ffQuality.goalMet = ffQuality.value >= ffQuality.referenceValue - 0.3;
    }
    table.add(ffTime);
    table.add(ffBytes);
    table.add(ffQuality);

    // Beside ImageMagick (one run: it takes many seconds), and gifsicle -O3 on our file: what
    // merge and crop left for it to take out.
    Figure imTime = ffTime, imBytes = ffBytes, imQuality = ffQuality, squeezed = ffBytes;
    imTime.reference = imBytes.reference = imQuality.reference = "ImageMagick convert +remap -layers optimize";
    imTime.referenceValue = imBytes.referenceValue = imQuality.referenceValue = NAN;
    imTime.name = "time vs ImageMagick, " + label;
    imBytes.name = "bytes vs ImageMagick, " + label;
    imQuality.name = "PSNR vs ImageMagick, " + label;
    imTime.goal = imBytes.goal = imQuality.goal = "";
    imTime.goalMet.reset();
    imBytes.goalMet.reset();
    imQuality.goalMet.reset();
    imTime.note = imBytes.note = imQuality.note = "";
    squeezed.reference = "gifsicle -O3 of our file";
    squeezed.referenceValue = NAN;
    squeezed.name = "bytes vs gifsicle -O3 of our file, " + label;
    squeezed.goal = "ratio <= 1.02";
    squeezed.goalMet.reset();
    squeezed.note = "";
    ScratchFolder others;
    if (!toolAvailable("convert")) {
        imTime.note = imBytes.note = imQuality.note = "ImageMagick (convert) not installed";
    } else {
        std::cerr << "zoetra-bench: " + label + ", ImageMagick\n";
        const AssemblyRun im = imageMagickAssemble(frames, others);
        if (im.file.empty()) {
            imTime.note = imBytes.note = imQuality.note = "convert failed";
        } else {
            imTime.referenceValue = im.seconds;
            imBytes.referenceValue = double(im.file.size());
            imQuality.referenceValue = animationPsnr(im.file, frames);
        }
    }
    if (one.file.empty()) {
        squeezed.note = "no file of ours";
    } else if (!toolAvailable("gifsicle")) {
        squeezed.note = "gifsicle not installed";
    } else {
        squeezed.referenceValue = gifsicleO3Size(one.file, others);
        if (std::isnan(squeezed.referenceValue))
            squeezed.note = "gifsicle failed";
        else
            squeezed.goalMet = squeezed.ratio() <= 1.02;
    }
    table.add(imTime);
    table.add(imBytes);
    table.add(imQuality);
    table.add(squeezed);

    // The animation palette without dithering, beside FFmpeg's dithered file.
    Figure plainBytes = ffBytes, plainQuality = ffQuality;
    plainBytes.name = "bytes, nearest colour instead of FS, " + label;
    plainQuality.name = "PSNR, nearest colour instead of FS, " + label;
    plainBytes.goalMet.reset();
    plainQuality.goalMet.reset();
    plainBytes.goal = plainQuality.goal = "";
    try {
        std::cerr << "zoetra-bench: " + label + ", one palette, nearest colour\n";
        const AssemblyRun plain = assemble(frames, true, dtNearest);
        plainBytes.value = double(plain.file.size());
        plainQuality.value = animationPsnr(plain.file, frames);
    } catch (const std::exception& e) {
        plainBytes.note = plainQuality.note = e.what();
    }
    table.add(plainBytes);
    table.add(plainQuality);
}

} // namespace

void runAnimationPaletteBenchmarks(const BenchOptions& options, FigureTable& table)
{
    const int count = options.quick ? 20 : 100;
    const int w = options.quick ? 320 : 640;
    const int h = options.quick ? 240 : 480;
    const int reps = options.reps(3);
    const std::string size = std::to_string(count) + " x " + std::to_string(w) + "x" + std::to_string(h);
    Bitmap photo;
    try {
        photo = loadPhoto(options.dataDir / "harvesters.png");
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: no animation palette figures: " << e.what() << "\n";
        return;
    }
    compareOn("photo zoom (harvesters.png, a quarter), " + size, photoZoomFrames(photo, count, w, h), "full", reps,
              table);
    // A recording-like sequence: a still photo with a disc moving over it.
    compareOn("moving disc over photo, " + size, movingDiscFrames(loadPhoto(options.dataDir / "harvesters.png", w, h), count),
              "full", reps, table);
    std::cerr << "zoetra-bench: computing the fractal zoom\n";
    compareOn("Mandelbrot zoom, " + size, fractalZoomFrames(count, w, h), "full", reps, table);
    // A screen recording: FFmpeg counts only the changed pixels for its palette, as one would
    // ask it to for such a recording.
    const int recordingCount = options.quick ? 24 : 120;
    const Bitmap pane = loadPhoto(options.dataDir / "harvesters.png", w / 2 - 32, h - 68);
    compareOn("screen recording (typing beside a photo, moving pointer), " + std::to_string(recordingCount) + " x " +
                  std::to_string(w) + "x" + std::to_string(h),
              screenRecordingFrames(pane, recordingCount, w, h), "diff", reps, table);
}

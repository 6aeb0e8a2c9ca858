// Decoding and encoding: TGIFImage against giflib on the sample files and synthetic animations.

#include "bench/benchmark_groups.h"
#include "bench/giflib_reference.h"
#include "bench/heap_tracker.h"
#include "bench/sample_pictures.h"
#include "bench/synthetic_animations.h"
#include "bench/timing.h"

#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "platform/stream.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A sample to measure: the name becomes the label of its figures, and the whole file is held in
// memory so that every decode reads from memory and never from disk.
struct GifInput {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Sums width times height over every sub-image. For example, frames of 320x240 and 100x50 give
// 76800 + 5000 = 81800. The first factor is widened to 64 bits before the multiply, so the product
// of a large frame cannot overflow int.
std::int64_t framePixels(const TGIFImage& gif)
{
    std::int64_t n = 0;
    for (int i = 0; i < gif.Images().Count(); ++i)
        n += std::int64_t(gif.Images().Items(i).Width()) * gif.Images().Items(i).Height();
    return n;
}

// The stream is built before the clock starts, so copying the bytes into it is not timed. The
// TGIFImage lives in an inner scope that closes before the clock is read, so freeing the decoded
// frames counts in the time. pixelBytes receives the framePixels total of the decoded image.
double oursDecodeSeconds(const std::vector<std::uint8_t>& bytes, std::int64_t& pixelBytes)
{
    MemoryStream stream(bytes);
    const Stopwatch clock;
    std::int64_t n = 0;
    {
        TGIFImage gif;
        gif.LoadFromStream(stream);
        n = framePixels(gif);
    }
    const double seconds = clock.seconds();
    pixelBytes = n;
    return seconds;
}

// Only SaveToStream is timed. The written bytes are taken out of the stream after the clock is
// read.
double oursEncodeSeconds(const TGIFImage& gif, std::vector<std::uint8_t>& output)
{
    MemoryStream stream;
    const Stopwatch clock;
    gif.SaveToStream(stream);
    const double seconds = clock.seconds();
    output = stream.takeData();
    return seconds;
}

// Builds a label such as "noise 640x480 (50 fr, 15.36 Mpx)", since 640 * 480 * 50 = 15,360,000
// pixels. snprintf cuts off any label longer than the 160-byte buffer.
std::string describe(const std::string& name, std::int64_t pixels, int frames)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s (%d fr, %.2f Mpx)", name.c_str(), frames, double(pixels) / 1e6);
    return text;
}

// Decodes with both libraries, times the side or sides that succeed, and adds the decode figure
// and the heap figure. The encode speed and size figures are added only when both sides decode.
void measureFile(const BenchOptions& options, FigureTable& table, const GifInput& input)
{
    const int reps = options.reps(7);
    std::int64_t ourPixels = 0, theirPixels = 0;
    // NaN stays in place for a side that fails, so its figure shows no value.
    double ours = NAN, theirs = NAN;
    std::string oursError, theirsError;
    int frames = 0;
    // Both lambdas capture by reference, so each timed run overwrites ourPixels or theirPixels
    // with the count from its own decode.
    const std::function<double()> oursOnce = [&] { return oursDecodeSeconds(input.bytes, ourPixels); };
    const std::function<double()> theirsOnce = [&] { return giflibDecodeSeconds(input.bytes, theirPixels); };
    // A first run of each warms the caches and finds out whether the file decodes at all.
    try {
        oursOnce();
    } catch (const std::exception& e) {
        oursError = e.what();
    }
    try {
        theirsOnce();
        // The frame count comes only from giflib. If giflib fails, frames stays 0 in the label.
        frames = GiflibImage(input.bytes).frameCount();
    } catch (const std::exception& e) {
        theirsError = e.what();
    }
    // With both sides decoding, medianPair times them together; with one side, only that side is
    // timed; with neither, both times stay NaN.
    if (oursError.empty() && theirsError.empty())
        medianPair(reps, oursOnce, theirsOnce, ours, theirs);
    else if (oursError.empty())
        ours = medianSeconds(reps, oursOnce);
    else if (theirsError.empty())
        theirs = medianSeconds(reps, theirsOnce);
    // giflib's pixel count is preferred, and ours is used only when giflib gave 0.
    const std::string label = describe(input.name, theirPixels ? theirPixels : ourPixels, frames);

    Figure decode;
    decode.section = "GIF decode (LoadFromStream vs DGifSlurp, from memory)";
    decode.name = label;
    decode.unit = "MB/s";
    decode.reference = "giflib DGifSlurp";
    decode.goal = "ratio >= 1.5";
    if (oursError.empty())
        decode.value = double(ourPixels) / ours / 1e6;
    if (theirsError.empty())
        decode.referenceValue = double(theirPixels) / theirs / 1e6;
    // When one side failed, one value is NaN, so the ratio is NaN and goalMet is left unset.
    if (!std::isnan(decode.ratio()))
        decode.goalMet = decode.ratio() >= 1.5;
    // Our error, prefixed "ours: ", takes precedence. Otherwise the note is giflib's error, which
    // is empty when both sides succeed.
    decode.note = oursError.empty() ? theirsError : "ours: " + oursError;
    // When both sides decode, a mismatch in pixel totals replaces the note.
    if (oursError.empty() && theirsError.empty() && ourPixels != theirPixels)
        decode.note = "pixel counts differ: " + std::to_string(ourPixels) + " vs " + std::to_string(theirPixels);
    table.add(decode);

    // Peak heap of one decode (the file bytes themselves not counted).
    if (oursError.empty()) {
        MemoryStream stream(input.bytes);
        // The peak is measured from the probe's creation and covers one decode together with the
        // destruction of its image in the inner scope.
        HeapProbe probe;
        {
            TGIFImage gif;
            gif.LoadFromStream(stream);
        }
        Figure memory;
        memory.section = "Peak memory";
        memory.name = "decode " + label;
        memory.value = double(probe.peakAbove()) / 1e6;
        memory.unit = "MB heap";
        char note[80];
        // For example, a peak of 30 MB over 15.36 Mpx gives about 1.95 bytes per decoded pixel.
        std::snprintf(note, sizeof note, "%.2f bytes per decoded pixel", double(probe.peakAbove()) / double(ourPixels));
        memory.note = note;
        memory.higherIsBetter = false;
        table.add(memory);
    }

    if (!oursError.empty() || !theirsError.empty())
        return;

    // Encoding the same frames, tables and extensions.
    TGIFImage gif;
    {
        MemoryStream stream(input.bytes);
        // The image is decoded once, outside any timing, and the same image is encoded on every
        // repetition.
        gif.LoadFromStream(stream);
    }
    // LZW is set explicitly so that our output is compared with giflib's LZW output, as the
    // section title states.
    gif.Encoding = enLZW;
    GiflibImage reference(input.bytes);
    std::vector<std::uint8_t> ourFile, theirFile;
    Figure speed, size;
    speed.section = "GIF encode (SaveToStream vs EGifSpew, LZW, to memory)";
    speed.name = label;
    speed.unit = "MB/s";
    speed.reference = "giflib EGifSpew";
    speed.goal = "ratio >= 1.5";
    size.section = "GIF encode size";
    size.name = label;
    size.unit = "bytes";
    size.reference = "giflib EGifSpew";
    size.higherIsBetter = false;
    size.goal = "ratio <= 1.01";
    try {
        double t = 0, tRef = 0;
        // ourFile and theirFile keep the output of the last repetition. Speed is counted in input
        // pixels on both sides, so the two rates divide the same work.
        medianPair(reps, [&] { return oursEncodeSeconds(gif, ourFile); },
                   [&] { return giflibEncodeSeconds(reference, theirFile); }, t, tRef);
        speed.value = double(ourPixels) / t / 1e6;
        size.value = double(ourFile.size());
        speed.referenceValue = double(theirPixels) / tRef / 1e6;
        size.referenceValue = double(theirFile.size());
        // The written file must decode to the same pixels.
        GiflibImage check(ourFile);
        // Our written file is decoded again with giflib, and its pixel total must equal the total
        // of the input. If that decode throws, it lands in the catch below.
        if (check.pixelBytes() != ourPixels)
            speed.note = "our file decodes to other frame sizes";
    } catch (const std::exception& e) {
        // One exception from either encoder or from the check puts the same message on both
        // figures.
        speed.note = size.note = e.what();
    }
    if (!std::isnan(speed.ratio()))
        speed.goalMet = speed.ratio() >= 1.5;
    if (!std::isnan(size.ratio()))
        size.goalMet = size.ratio() <= 1.01;
    table.add(speed);
    table.add(size);
}

// Time ratio of decoding and encoding twice the frames and twice the pixels per frame.
void measureScaling(const BenchOptions& options, FigureTable& table)
{
    // Each case doubles one dimension of the work. The frames case goes from 25 to 50 frames at
    // 640x480, and the size case goes from 640x480 to 640x960 at 25 frames. Quick mode uses 10
    // frames at 320x240.
    const int frames = options.quick ? 10 : 25;
    const int w = options.quick ? 320 : 640;
    const int h = options.quick ? 240 : 480;
    const int reps = std::max(5, options.reps(7));
    struct Case {
        std::string name;
        IndexedAnimation small, large;
    };
    std::vector<Case> cases;
    cases.push_back({"noise, frames " + std::to_string(frames) + " -> " + std::to_string(2 * frames),
                     noiseAnimation(w, h, frames), noiseAnimation(w, h, 2 * frames)});
    cases.push_back({"noise, " + std::to_string(w) + "x" + std::to_string(h) + " -> " + std::to_string(w) + "x" +
                         std::to_string(2 * h),
                     noiseAnimation(w, h, frames), noiseAnimation(w, 2 * h, frames)});
    for (const Case& c : cases) {
        // Both inputs are written by giflib, so our decoder is timed on files it did not write
        // itself.
        const auto smallBytes = writeWithGiflib(c.small);
        const auto largeBytes = writeWithGiflib(c.large);
        // The pixel count is shared by both runs and is never read.
        std::int64_t n = 0;
        Figure decode;
        decode.section = "Scaling (fastest time for twice the work / for the work)";
        decode.name = "decode " + c.name;
        decode.unit = "x";
        decode.higherIsBetter = false;
        decode.goal = "<= 2 (+10%)";
        // The copy takes the section, unit, direction and goal set above, so it must follow those
        // assignments.
        Figure encode = decode;
        encode.name = "encode " + c.name;
        try {
            decode.value = fastestRatio(reps, [&] { return oursDecodeSeconds(smallBytes, n); },
                                       [&] { return oursDecodeSeconds(largeBytes, n); });
            decode.goalMet = decode.value <= linearScalingLimit;
            // Both images are decoded before the encode timing, so the encode ratio excludes
            // decoding. The output buffer is shared by both runs.
            TGIFImage a, b;
            MemoryStream sa(smallBytes), sb(largeBytes);
            a.LoadFromStream(sa);
            b.LoadFromStream(sb);
            std::vector<std::uint8_t> out;
            encode.value = fastestRatio(reps, [&] { return oursEncodeSeconds(a, out); },
                                       [&] { return oursEncodeSeconds(b, out); });
            encode.goalMet = encode.value <= linearScalingLimit;
        } catch (const std::exception& e) {
            decode.note = encode.note = e.what();
        }
        table.add(decode);
        table.add(encode);
    }
}

} // namespace

// Quick mode reads two sample files instead of four. A file that cannot be read is reported and
// skipped, and the other inputs are still measured.
void runGifBenchmarks(const BenchOptions& options, FigureTable& table)
{
    std::vector<GifInput> inputs;
    const std::vector<std::string> files =
        options.quick ? std::vector<std::string>{"harvesters.gif", "bricks-dither.gif"}
                      : std::vector<std::string>{"harvesters.gif", "gifplayer-muybridge.gif", "hibiscus.regular.gif",
                                                 "bricks-dither.gif"};
    for (const std::string& f : files) {
        try {
            inputs.push_back({f, readFileBytes(options.dataDir / f)});
        } catch (const std::exception& e) {
            std::cerr << "zoetra-bench: skipping " << f << ": " << e.what() << "\n";
        }
    }
    const int w = options.quick ? 320 : 640;
    const int h = options.quick ? 240 : 480;
    const int discFrames = options.quick ? 20 : 100;
    const int noiseFrames = options.quick ? 10 : 50;
    try {
        // The moving disc needs harvesters.png. When that photo is missing, only this input is
        // dropped.
        const Bitmap background = loadPhoto(options.dataDir / "harvesters.png", w, h);
        inputs.push_back({"moving disc " + std::to_string(w) + "x" + std::to_string(h),
                          writeWithGiflib(indexedMovingDisc(background, discFrames))});
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: no moving-disc animation: " << e.what() << "\n";
    }
    // The noise animation needs no file, so it is always measured.
    inputs.push_back({"noise " + std::to_string(w) + "x" + std::to_string(h),
                      writeWithGiflib(noiseAnimation(w, h, noiseFrames))});

    for (const GifInput& input : inputs) {
        std::cerr << "zoetra-bench: GIF " << input.name << "\n";
        measureFile(options, table, input);
    }
    // Scaling and the open benchmarks run after every file has been measured.
    measureScaling(options, table);
    runOpenBenchmarks(options, table);
}

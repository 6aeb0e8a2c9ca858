// How far the merged colour table leaves each frame's pixels from their colour: frames assembled
// with a palette of their own each (the default of zoetra-cli assemble: the octree palette with
// the system colours, 8 bits), their tables merged into one, and every frame as the GIF shows it
// compared with its source: the worst pixel (Euclidean RGB distance) and the PSNR of each frame.
// Beside them the same figures of each frame reduced alone, which the merge can only lose from,
// and of the table chosen as it was before (the 256 most used colours, every other colour sent to
// the kept colour that looks nearest), computed here from the same reduced frames.
// Inputs: two photos (harvesters and hibiscus at 320 x 236, the case a person met) and the
// benchmark's sequences.

#include "bench/benchmark_groups.h"
#include "bench/sample_pictures.h"
#include "bench/synthetic_animations.h"

#include "editor/assembly/animation_assembly.h"
#include "editor/assembly/frame_source.h"
#include "gif/gif_animation_render.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_image.h"
#include "color/color_distance.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

// An infinite PSNR marks a frame that matches its source exactly.
struct FrameQuality {
    double worst = 0; // largest Euclidean RGB distance of a pixel from its source
    double psnr = INFINITY;
};

// Returns NaN for both figures when the sizes differ or the frame is empty. PSNR divides by
// a.size(), the number of channel values, so the mean square error is per channel. For a 1x1 frame
// off by (3,4,0): d2 = 25, worst = 5, and PSNR = 10 * log10(65025 * 3 / 25) = 38.92 dB.
FrameQuality compare(const Bitmap& source, const Bitmap& shown)
{
    const std::vector<std::uint8_t> a = rgbPixels(source);
    const std::vector<std::uint8_t> b = rgbPixels(shown);
    FrameQuality q;
    if (a.size() != b.size() || a.empty())
        return {NAN, NAN};
    double sum = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
        double d2 = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const double d = double(a[i + c]) - double(b[i + c]);
            d2 += d * d;
        }
        sum += d2;
        q.worst = std::max(q.worst, std::sqrt(d2));
    }
    q.psnr = sum == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
    return q;
}

// Each frame is copied and reduced on its own, with the same method, bit depth and dither as the
// reduce step that mergedQuality gives the assembly. The input frames are left unchanged.
std::vector<Bitmap> reducedAlone(const std::vector<Bitmap>& frames, TDitherMethod dither)
{
    std::vector<Bitmap> result;
    for (const Bitmap& frame : frames) {
        Bitmap work = frame;
        reduceFrameBitmap(work, rdQuantizeWindows, 8, dither);
        result.push_back(std::move(work));
    }
    return result;
}

// Packs a colour as 0xRRGGBB: (1,2,3) gives 65536 + 512 + 3 = 66051.
std::uint32_t packed(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b; }

// The frames through the table chosen before: the 256 most used colours of all frames kept,
// every other colour sent to the kept colour that looks nearest (ColorDistance; the more used
// wins a tie).
std::vector<Bitmap> mostUsedTable(const std::vector<Bitmap>& reduced)
{
    // Colours are counted over all frames together. rgb keeps each frame's pixels for the second
    // pass, which writes the output frames.
    std::unordered_map<std::uint32_t, std::uint64_t> counts;
    std::vector<std::vector<std::uint8_t>> rgb;
    for (const Bitmap& frame : reduced) {
        rgb.push_back(rgbPixels(frame));
        const std::vector<std::uint8_t>& p = rgb.back();
        for (std::size_t i = 0; i + 2 < p.size(); i += 3)
            ++counts[packed(p[i], p[i + 1], p[i + 2])];
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byUse;
    for (const auto& [color, n] : counts)
        byUse.emplace_back(n, color);
    // Sorts by count, most used first, and breaks ties by the packed value, so the kept set does
    // not depend on the hash map's iteration order.
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // With 256 colours or fewer, every colour is kept and the frames come out unchanged.
    const std::size_t kept = std::min<std::size_t>(byUse.size(), 256);
    std::unordered_map<std::uint32_t, std::uint32_t> mapped;
    for (std::size_t i = 0; i < byUse.size(); ++i) {
        const std::uint32_t c = byUse[i].second;
        if (i < kept) {
            mapped[c] = c;
            continue;
        }
        // A colour with no kept colour closer than kColorDistanceLimit keeps its own value.
        int best = kColorDistanceLimit;
        std::uint32_t to = c;
        for (std::size_t k = 0; k < kept; ++k) {
            const std::uint32_t d = byUse[k].second;
            const int distance = ColorDistance(int(c >> 16), int(c >> 8 & 255), int(c & 255), int(d >> 16),
                                               int(d >> 8 & 255), int(d & 255));
            if (distance < best) {
                best = distance;
                to = d;
            }
        }
        mapped[c] = to;
    }
    std::vector<Bitmap> result;
    for (std::size_t f = 0; f < reduced.size(); ++f) {
        Bitmap shown(reduced[f].width(), reduced[f].height(), pf24bit);
        const std::vector<std::uint8_t>& p = rgb[f];
        std::size_t i = 0;
        for (int y = 0; y < shown.height(); ++y) {
            std::uint8_t* row = shown.scanLine(y);
            for (int x = 0; x < shown.width(); ++x, i += 3) {
                const std::uint32_t c = mapped[packed(p[i], p[i + 1], p[i + 2])];
                // Bytes are written blue, green, red into the pf24bit row, from the low byte of
                // the packed value to the high byte.
                row[3 * x] = std::uint8_t(c);
                row[3 * x + 1] = std::uint8_t(c >> 8);
                row[3 * x + 2] = std::uint8_t(c >> 16);
            }
        }
        result.push_back(std::move(shown));
    }
    return result;
}

std::vector<FrameQuality> compareAll(const std::vector<Bitmap>& sources, const std::vector<Bitmap>& shown)
{
    std::vector<FrameQuality> result;
    // Frames are paired by index up to the shorter of the two lists.
    for (std::size_t i = 0; i < sources.size() && i < shown.size(); ++i)
        result.push_back(compare(sources[i], shown[i]));
    return result;
}

// The frames assembled with a table each, the tables merged; each frame as the GIF shows it.
std::vector<FrameQuality> mergedQuality(const std::vector<Bitmap>& frames, TDitherMethod dither)
{
    AssemblyOptions options;
    options.reduce = [dither](Bitmap& work) { reduceFrameBitmap(work, rdQuantizeWindows, 8, dither); };
    std::vector<AssemblyFrame> list;
    // The list holds pointers to the caller's frames, so those frames must outlive the assembly.
    for (const Bitmap& b : frames)
        list.push_back({&b, false, 10});
    TGIFImage gif;
    Bitmap work;
    assembleAnimation(gif, list, options, work);
    std::vector<FrameQuality> result;
    std::size_t next = 0;
    RenderAnimation(gif, clNone, [&](TGIFRenderedFrame& shown) {
        // Frames rendered beyond the number of sources are ignored. Fewer rendered frames give a
        // shorter result, and addFigures notes that case.
        if (next < frames.size())
            result.push_back(compare(frames[next++], shown.screen));
        return true;
    });
    return result;
}

struct Summary {
    double worst = 0;
    double lowestPsnr = INFINITY;
    double meanPsnr = 0;
};

// The mean is built as a sum of psnr / n, so a single infinite or NaN frame carries into it. An
// empty list gives worst 0, lowest infinity and mean 0.
Summary summarize(const std::vector<FrameQuality>& frames)
{
    Summary s;
    for (const FrameQuality& q : frames) {
        s.worst = std::max(s.worst, q.worst);
        s.lowestPsnr = std::min(s.lowestPsnr, q.psnr);
        s.meanPsnr += q.psnr / double(frames.size());
    }
    return s;
}

// Each merged figure is added twice, once against the most-used table and once against each frame
// reduced alone. The count note compares the merged results with the results of each frame alone.
void addFigures(FigureTable& table, const std::string& label, const std::vector<FrameQuality>& merged,
                const std::vector<FrameQuality>& before, const std::vector<FrameQuality>& alone)
{
    const std::string section = "Merged colour table (a palette per frame, tables merged into one)";
    const Summary m = summarize(merged);
    const Summary b = summarize(before);
    const Summary a = summarize(alone);
    const auto add = [&](const std::string& name, const std::string& unit, bool higherIsBetter, double ours,
                         const std::string& reference, double theirs) {
        Figure f;
        f.section = section;
        f.name = name + ", " + label;
        f.unit = unit;
        f.higherIsBetter = higherIsBetter;
        f.value = ours;
        f.reference = reference;
        f.referenceValue = theirs;
        if (merged.size() != alone.size())
            f.note = "frames shown differ in number from the sources";
        table.add(f);
    };
    add("worst pixel error", "RGB", false, m.worst, "most used colours (before)", b.worst);
    add("worst pixel error", "RGB", false, m.worst, "each frame alone", a.worst);
    add("PSNR of the worst frame", "dB", true, m.lowestPsnr, "most used colours (before)", b.lowestPsnr);
    add("PSNR of the worst frame", "dB", true, m.lowestPsnr, "each frame alone", a.lowestPsnr);
    add("mean PSNR of the frames", "dB", true, m.meanPsnr, "most used colours (before)", b.meanPsnr);
    add("mean PSNR of the frames", "dB", true, m.meanPsnr, "each frame alone", a.meanPsnr);
}

// With eachFrame set, a figure set labelled "frame 1", "frame 2" and so on is added for each
// frame. An exception adds a single figure that carries only the message.
void measure(FigureTable& table, const std::string& label, const std::vector<Bitmap>& frames, TDitherMethod dither,
             bool eachFrame)
{
    std::cerr << "zoetra-bench: merged table, " << label << "\n";
    try {
        const std::vector<FrameQuality> merged = mergedQuality(frames, dither);
        const std::vector<Bitmap> reduced = reducedAlone(frames, dither);
        const std::vector<FrameQuality> alone = compareAll(frames, reduced);
        const std::vector<FrameQuality> before = compareAll(frames, mostUsedTable(reduced));
        addFigures(table, label, merged, before, alone);
        if (eachFrame)
            for (std::size_t i = 0; i < merged.size() && i < alone.size(); ++i)
                addFigures(table, label + ", frame " + std::to_string(i + 1), {merged[i]}, {before[i]}, {alone[i]});
    } catch (const std::exception& e) {
        Figure failed;
        failed.section = "Merged colour table (a palette per frame, tables merged into one)";
        failed.name = label;
        failed.note = e.what();
        table.add(failed);
    }
}

} // namespace

// If either photo is missing, the group returns before adding any figure. Harvesters is loaded
// straight at 320x236, while hibiscus is loaded whole and then fitted to the same frame.
void runMergedTableBenchmarks(const BenchOptions& options, FigureTable& table)
{
    std::vector<Bitmap> pair;
    try {
        pair.push_back(loadPhoto(options.dataDir / "harvesters.png", 320, 236));
        Bitmap hibiscus = loadPhoto(options.dataDir / "hibiscus.regular.png");
        fitToFrame(hibiscus, 320, 236);
        pair.push_back(std::move(hibiscus));
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: no merged table figures: " << e.what() << "\n";
        return;
    }
    measure(table, "harvesters + hibiscus 320x236, nearest", pair, dtNearest, true);
    measure(table, "harvesters + hibiscus 320x236, Floyd-Steinberg", pair, dtFloydSteinberg, true);

    const int count = options.quick ? 20 : 100;
    const int w = options.quick ? 320 : 640;
    const int h = options.quick ? 240 : 480;
    const std::string size = std::to_string(count) + " x " + std::to_string(w) + "x" + std::to_string(h);
    const Bitmap photo = loadPhoto(options.dataDir / "harvesters.png");
    // The lambda runs once for each dither, so every sequence is built twice. Quick mode uses 20
    // frames at 320x240 instead of 100 at 640x480.
    const auto sequences = [&](TDitherMethod dither, const std::string& ditherName) {
        measure(table, "photo zoom, " + size + ", " + ditherName, photoZoomFrames(photo, count, w, h), dither, false);
        measure(table, "moving disc over photo, " + size + ", " + ditherName,
                movingDiscFrames(loadPhoto(options.dataDir / "harvesters.png", w, h), count), dither, false);
        measure(table, "Mandelbrot zoom, " + size + ", " + ditherName, fractalZoomFrames(count, w, h), dither, false);
        const int recordingCount = options.quick ? 24 : 120;
        // The pane is half the width less 32 by the height less 68: 288x412 at 640x480.
        const Bitmap pane = loadPhoto(options.dataDir / "harvesters.png", w / 2 - 32, h - 68);
        measure(table, "screen recording, " + std::to_string(recordingCount) + " x " + std::to_string(w) + "x" +
                           std::to_string(h) + ", " + ditherName,
                screenRecordingFrames(pane, recordingCount, w, h), dither, false);
    };
    sequences(dtNearest, "nearest");
    sequences(dtFloydSteinberg, "Floyd-Steinberg");
}

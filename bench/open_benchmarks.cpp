// Opening an animation as editor frames: reading the file and composing the picture shown at
// every image (the widget-free half of the editor's "&Open..."), time and peak heap, on the
// 380-image sample and on a 1000-image animation of partial images the benchmark makes.

#include "bench/benchmark_groups.h"
#include "bench/heap_tracker.h"
#include "bench/sample_pictures.h"
#include "bench/synthetic_animations.h"
#include "bench/timing.h"

#include "editor/assembly/frame_source.h"
#include "gif/gif_color_map.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "platform/stream.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The moving disc stored as an optimizer would: the first image whole, every later one only
// the rectangle that changed since the image before (disposal "leave").
std::vector<std::uint8_t> partialImagesFile(const IndexedAnimation& animation)
{
    // The global colour map gets all 256 palette entries, read from the animation's palette as
    // red, green, blue byte triples, so the palette must hold 768 bytes. No local map is added to
    // the images here, so their indices point into this map.
    TGIFImage gif;
    for (int c = 0; c < 256; ++c)
        gif.GlobalColorMap().Add(rgbColor(animation.palette[3 * c], animation.palette[3 * c + 1],
                                          animation.palette[3 * c + 2]));
    const int w = animation.width;
    for (std::size_t i = 0; i < animation.frames.size(); ++i) {
        const std::vector<std::uint8_t>& now = animation.frames[i];
        // The first image covers the whole picture.
        int left = 0, top = 0, right = w, bottom = animation.height;
        if (i > 0) {
            const std::vector<std::uint8_t>& before = animation.frames[i - 1];
            // Later images start from an empty box (left at the width, right at 0) that the scan
            // widens to cover every pixel that differs from the image before. Example: if only x
            // 10..19 on rows 5..8 differ, the box ends as left 10, right 20, top 5, bottom 9,
            // which is a 10 x 4 image.
            left = w, top = animation.height, right = 0, bottom = 0;
            for (int y = 0; y < animation.height; ++y)
                for (int x = 0; x < w; ++x)
                    if (now[std::size_t(y) * w + x] != before[std::size_t(y) * w + x]) {
                        left = std::min(left, x), right = std::max(right, x + 1);
                        top = std::min(top, y), bottom = std::max(bottom, y + 1);
                    }
            // The box stays empty only when no pixel changed. The stored pixel is copied from the
            // current frame, which equals the one before, so the picture does not change.
            if (right <= left) // nothing changed: one pixel
                left = 0, top = 0, right = 1, bottom = 1;
        }
        auto frame = std::make_unique<TGIFSubImage>(&gif);
        frame->SetBounds(left, top, right - left, bottom - top);
        std::uint8_t* out = frame->Data().data();
        // Copies the rectangle row by row, left to right, into the image data in that same order.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                *out++ = now[std::size_t(y) * w + x];
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame.get());
        control->SetDelay(4);
        // Disposal 1 is the "leave" of the function comment: each partial image is drawn over what
        // the one before left behind.
        control->SetDisposal(1);
        frame->Extensions().Add(std::move(control));
        gif.Add(std::move(frame));
    }
    // The whole file is built in memory; the caller decides where the bytes are written.
    MemoryStream stream;
    gif.SaveToStream(stream);
    return stream.takeData();
}

// temporary marks a file this run created, which is removed once it has been measured.
struct OpenInput {
    std::string name;
    std::filesystem::path path;
    bool temporary = false;
};

// Adds two figures per input: the median time of a full read, and the peak heap of a separate,
// untimed read. The memory note divides that peak by the summed imageSize of the frames; for
// example, a 240 MB peak over 160 MB of frames prints 1.500.
void measureOpen(const BenchOptions& options, FigureTable& table, const OpenInput& input)
{
    Figure time;
    time.section = "Open as frames (read a GIF file, compose the picture shown at every image)";
    time.name = input.name;
    time.unit = "s";
    time.higherIsBetter = false;
    time.goal = "< 1 s";
    Figure memory;
    memory.section = "Peak memory";
    memory.name = "open as frames " + input.name;
    memory.unit = "MB heap";
    memory.higherIsBetter = false;
    try {
        std::size_t frames = 0;
        std::int64_t frameBytes = 0;
        {
            // The probe and the frames share this block. The peak is read while the frames are
            // still alive, and they are freed before the timed runs start.
            HeapProbe probe;
            const std::vector<SourceFrame> opened = readAnimationFrames(input.path);
            frames = opened.size();
            for (const SourceFrame& f : opened)
                frameBytes += std::int64_t(f.picture.imageSize());
            memory.value = double(probe.peakAbove()) / 1e6;
        }
        char note[120];
        std::snprintf(note, sizeof note, "%zu frames; %.3f x the frames' own 24-bit pixels", frames,
                      memory.value * 1e6 / double(frameBytes));
        memory.note = note;
        time.value = medianSeconds(options.reps(5), [&] {
            const Stopwatch clock;
            const std::vector<SourceFrame> opened = readAnimationFrames(input.path);
            // The time is taken before `opened` goes out of scope, so freeing the frames is not
            // counted.
            return clock.seconds();
        });
        time.goalMet = time.value < 1.0;
        time.note = std::to_string(frames) + " frames";
    } catch (const std::exception& e) {
        // On failure both figures are still added, with the message as their note and no values
        // filled in.
        time.note = memory.note = e.what();
    }
    table.add(time);
    table.add(memory);
}

} // namespace

void runOpenBenchmarks(const BenchOptions& options, FigureTable& table)
{
    std::vector<OpenInput> inputs;
    inputs.push_back({"gifplayer-muybridge.gif (380 partial images, 472x298)",
                      options.dataDir / "gifplayer-muybridge.gif"});
    // With --quick the made animation has 200 images instead of 1000.
    const int count = options.quick ? 200 : 1000;
    const int w = 320, h = 240;
    try {
        const Bitmap background = loadPhoto(options.dataDir / "harvesters.png", w, h);
        const std::vector<std::uint8_t> bytes = partialImagesFile(indexedMovingDisc(background, count));
        // The process id in the file name keeps runs that happen at the same time from writing to
        // one file.
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("zoetra-bench-open-" + std::to_string(getpid()) + ".gif");
        writeFileAtomically(path, bytes.data(), bytes.size());
        inputs.push_back({"moving disc (" + std::to_string(count) + " partial images, " + std::to_string(w) + "x" +
                              std::to_string(h) + ")",
                          path, true});
    } catch (const std::exception& e) {
        // If the background photo cannot be loaded or the file cannot be written, only the sample
        // file is measured.
        std::cerr << "zoetra-bench: no partial-image animation: " << e.what() << "\n";
    }
    for (const OpenInput& input : inputs) {
        std::cerr << "zoetra-bench: open " << input.name << "\n";
        measureOpen(options, table, input);
        if (input.temporary) {
            std::error_code ignored;
            // The error_code overload means a failed removal throws nothing and does not stop the
            // remaining inputs.
            std::filesystem::remove(input.path, ignored);
        }
    }
}

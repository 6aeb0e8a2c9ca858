#pragma once
// The groups of figures zoetra-bench measures; each adds its figures to the table and reports a
// figure it cannot measure with a note instead of stopping the run.

#include "bench/bench_options.h"
#include "bench/figure_table.h"
#include "editor/assembly/animation_assembly.h"
#include "platform/bitmap.h"

#include <cmath>
#include <cstdint>
#include <vector>

void runGifBenchmarks(const BenchOptions& options, FigureTable& table);
// Part of the GIF group: opening an animation as editor frames.
void runOpenBenchmarks(const BenchOptions& options, FigureTable& table);
void runReductionBenchmarks(const BenchOptions& options, FigureTable& table);
void runAssemblyBenchmarks(const BenchOptions& options, FigureTable& table);
// Part of the assembly group: one palette for all frames against a palette per frame.
void runAnimationPaletteBenchmarks(const BenchOptions& options, FigureTable& table);
// How far merging the frames' colour tables leaves pixels from their colour.
void runMergedTableBenchmarks(const BenchOptions& options, FigureTable& table);
// Frames per second of every wizard at 640 x 480.
void runWizardBenchmarks(const BenchOptions& options, FigureTable& table);

// Every paint effect's throughput on a 640x480 frame, one core.
void runEffectBenchmarks(const BenchOptions& options, FigureTable& table);
// A rectangle painted without a fill and with each gradient fill, one core.
void runShapeBenchmarks(const BenchOptions& options, FigureTable& table);
// The GIF Explorer window opening an animation (needs a QApplication, offscreen).
void runExplorerBenchmarks(const BenchOptions& options, FigureTable& table);
// Video to GIF beside FFmpeg's palettegen and paletteuse.
void runVideoBenchmarks(const BenchOptions& options, FigureTable& table);
// The frame store's codecs and opening an animation into the editor's frame document.
void runFrameStoreBenchmarks(const BenchOptions& options, FigureTable& table);
// A minute of 1080p recording through every command that reads a GIF: peak memory and time of
// each process. Only with --only long (it takes long and needs a few GB of disk).
void runLongAnimationBenchmarks(const BenchOptions& options, FigureTable& table);

// One assembly of opaque frames (delay 10) into a GIF file in memory, timed from the first
// reduction to the written file, with the heap it took beyond what was in use before.
struct AssemblyRun {
    double seconds = NAN;
    std::vector<std::uint8_t> file;
    std::int64_t peakHeap = 0;
};
AssemblyRun assembleFrames(const std::vector<Bitmap>& frames, const AssemblyOptions& options);
// The assembly the figures compare against: an octree palette of 2^bits colours per frame, the
// dither method, merge and crop.
AssemblyOptions octreeAssemblyOptions(TDitherMethod dither = dtFloydSteinberg, int bits = 8);

// The goal for the time ratio of twice the work: at most double, with a tenth for timing noise.
constexpr double linearScalingLimit = 2.2;

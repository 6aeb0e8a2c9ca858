// The GIF Explorer: opening an animation until its tree is shown (the file read into the model
// image, the block tree built and put into the tree control, the image's node selected with its
// properties), on the 380-image sample and on a 1000-image animation the benchmark makes; and
// the widget-free half alone (read and tree model).

#include "bench/benchmark_groups.h"
#include "bench/sample_pictures.h"
#include "bench/synthetic_animations.h"
#include "bench/timing.h"

#include "explorer/gif_explorer_window.h"
#include "explorer/model/gif_block_tree.h"
#include "gif/gif_file_load.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "platform/stream.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// An animation of count 8 x 8 images with a graphic control extension each, on a 320 x 240
// screen: many small blocks, the explorer's worst case per byte.
std::filesystem::path manyImagesFile(int count)
{
    // The global colour map gets 16 entries, so the pixel values 0 to 15 written below each index
    // one of them.
    TGIFImage gif;
    for (int c = 0; c < 16; ++c)
        gif.GlobalColorMap().Add(rgbColor(c * 16, 255 - c * 16, c * 8));
    for (int i = 0; i < count; ++i) {
        auto frame = std::make_unique<TGIFSubImage>(&gif);
        // Images are laid out as 8 x 8 tiles, 39 to a row (39 x 8 = 312), for example i = 40 gives
        // x = 320 % 312 = 8 and y = 40 / 39 x 8 = 8; the largest corner is (304, 224), so every
        // tile stays on the 320 x 240 screen, and places repeat after 39 x 29 images.
        frame->SetBounds((i * 8) % 312, (i / 39 * 8) % 232, 8, 8);
        // Adding i shifts the 16-value pattern by one for each image, so neighbouring images do
        // not hold the same data.
        for (std::size_t p = 0; p < frame->Data().size(); ++p)
            frame->Data()[p] = std::uint8_t((p + std::size_t(i)) % 16);
        // The extension is made with the frame it belongs to and then moved into that frame's
        // extension list, which gives each image its own block.
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame.get());
        control->SetDelay(2);
        control->SetDisposal(1);
        frame->Extensions().Add(std::move(control));
        gif.Add(std::move(frame));
    }
    // The process id in the name keeps two bench runs from writing the same file;
    // runExplorerBenchmarks removes it after measuring.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zoetra-bench-explorer-" + std::to_string(getpid()) + ".gif");
    gif.saveToFile(path);
    return path;
}

// Adds two figures for one file: the full window open, with its one-second goal, and the read plus
// block tree without widgets. The second copies the first's section, unit and lower-is-better, and
// drops the goal.
void measureExplorerOpen(const BenchOptions& options, FigureTable& table, const std::string& name,
                         const std::filesystem::path& path)
{
    Figure window;
    window.section = "GIF Explorer (open a file until its tree and the image's properties are shown)";
    window.name = "window " + name;
    window.unit = "s";
    window.higherIsBetter = false;
    window.goal = "< 1 s";
    Figure model = window;
    model.name = "read and tree model only, " + name;
    model.goal.clear();
    try {
        // Warnings are answered with Ignore so no dialog stops a timed open; an error is turned
        // into an exception, which ends the measurement in the catch below.
        TGIFExplorerF::Hooks quiet;
        quiet.warnings = [](const QString&, const QString&) { return TGIFExplorerF::WarningAnswer::Ignore; };
        quiet.error = [](const QString&, const QString& text) { throw std::runtime_error(text.toStdString()); };
        // A single window serves every repetition, so each repetition opens the same file again in
        // the same window.
        TGIFExplorerF explorer(quiet);
        double readMs = 0, treeMs = 0;
        int nodes = 0;
        window.value = medianSeconds(options.reps(5), [&] {
            const Stopwatch clock;
            explorer.Open(QString::fromStdString(path.string()));
            const double seconds = clock.seconds();
            // These are overwritten on each repetition, so the note reports the last run, not the
            // one whose time is the median.
            readMs = explorer.lastReadMilliseconds();
            treeMs = explorer.lastTreeMilliseconds();
            return seconds;
        });
        // goalMet is set only here, after the window figure was measured without an exception.
        window.goalMet = window.value < 1.0;
        model.value = medianSeconds(options.reps(5), [&] {
            const Stopwatch clock;
            TGIFLoadResult read = LoadGIFFile(path);
            const GIFBlockNode root = buildBlockTree(*read.Image, path.filename().string());
            // The node count is taken from the last repetition; every repetition reads the same
            // file.
            nodes = countNodes(root);
            return clock.seconds();
        });
        // snprintf cuts the note at 159 characters rather than overrunning the buffer.
        char note[160];
        std::snprintf(note, sizeof note, "%d tree nodes; last run: read %.0f ms, tree and properties %.0f ms", nodes,
                      readMs, treeMs);
        window.note = note;
    } catch (const std::exception& e) {
        // On failure both figures are still added, with their values as they were before and the
        // message as their note.
        window.note = model.note = e.what();
    }
    table.add(window);
    table.add(model);
}

} // namespace

void runExplorerBenchmarks(const BenchOptions& options, FigureTable& table)
{
    // A QApplication is required, not just any core application; without one the group only prints
    // a message and adds nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::cerr << "zoetra-bench: the explorer figures need a widget application\n";
        return;
    }
    std::cerr << "zoetra-bench: explorer\n";
    measureExplorerOpen(options, table, "gifplayer-muybridge.gif (380 images)",
                        options.dataDir / "gifplayer-muybridge.gif");
    // The quick run makes 300 images instead of 1000.
    const int count = options.quick ? 300 : 1000;
    std::filesystem::path synthetic;
    // measureExplorerOpen catches its own failures, so this catch reports a synthetic file that
    // could not be made or saved.
    try {
        synthetic = manyImagesFile(count);
        measureExplorerOpen(options, table, std::to_string(count) + " images of 8 x 8", synthetic);
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: no synthetic animation: " << e.what() << "\n";
    }
    // The path is empty when manyImagesFile threw; the error_code overload keeps a failed removal
    // from throwing.
    if (!synthetic.empty()) {
        std::error_code ignored;
        std::filesystem::remove(synthetic, ignored);
    }
}

/*
 * Defines the usage text of zoetra-bench and turns its command line into a BenchOptions.
 * parseOptions reads the arguments in order; a repeated option overwrites the earlier value.
 * Invalid input stops parsing with std::invalid_argument, whose text names the problem. reps then
 * chooses each group's repetition count from the parsed options.
 */
#include "bench/bench_options.h"

#include <algorithm>
#include <stdexcept>

const char* const benchUsage =
    "usage: zoetra-bench [--quick] [--json FILE] [--data DIR] [--repetitions N] [--only GROUP]\n"
    "  --quick          a reduced set of figures (well under a minute)\n"
    "  --json FILE      also write every figure with its unit, reference and ratio as JSON\n"
    "  --data DIR       folder of the sample pictures (default: the shared bench-data folder)\n"
    "  --repetitions N  repetitions per figure (the median is reported; default 3 to 7)\n"
    "  --only GROUP     only one group of figures: gif, reduction, assembly or palette (one\n"
    "                   palette for all frames: photo zoom, moving disc, Mandelbrot zoom, screen\n"
    "                   recording; also part of assembly), tables (how far the merged colour\n"
    "                   table leaves each frame's pixels), effects (every paint effect on a\n"
    "                   640x480 frame, one core), wizards (frames per second of every wizard\n"
    "                   at 640 x 480), shapes (a rectangle with each gradient fill at\n"
    "                   8192 x 8192, one core), explorer (the GIF Explorer opening an\n"
    "                   animation until its tree shows), video (video to GIF beside\n"
    "                   FFmpeg's palettegen and paletteuse), frames (the frame store's\n"
    "                   codecs, opening an animation into the editor's frame document) or\n"
    "                   long (a minute of 1080p recording through video2gif, info, render,\n"
    "                   optimize, assemble and explore: time and peak memory of each; run\n"
    "                   only when asked for, it takes long)\n";

// An explicit --repetitions always wins. Otherwise the quick mode caps the group's default at 3:
// reps(7) gives 3 when quick and 7 in full, while reps(2) gives 2 either way.
int BenchOptions::reps(int fullDefault) const
{
    if (repetitions > 0)
        return repetitions;
    return quick ? std::min(3, fullDefault) : fullDefault;
}

// Throws on an unknown option, a missing value, a bad repetition count or an unknown group name,
// so no partly filled options are returned.
BenchOptions parseOptions(int argc, char** argv)
{
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value it consumes, so a value such as a file name is never read again
        // as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--quick")
            options.quick = true;
        else if (arg == "--json")
            options.jsonPath = value();
        else if (arg == "--data")
            options.dataDir = value();
        else if (arg == "--repetitions") {
            const std::string v = value();
            std::size_t used = 0;
            int n = 0;
            // stoi throws when there are no digits or the number does not fit an int. Setting used
            // to 0 lets the range check below reject both cases. For "12x" it stops at 2
            // characters of 3, which is rejected too.
            try {
                n = std::stoi(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != v.size() || n < 1 || n > 1000)
                throw std::invalid_argument("--repetitions needs a number from 1 to 1000");
            options.repetitions = n;
        } else if (arg == "--only") {
            options.only = value();
            // Only these twelve group names are accepted. Anything else fails here rather than
            // silently running no figures.
            if (options.only != "gif" && options.only != "reduction" && options.only != "assembly" &&
                options.only != "palette" && options.only != "tables" && options.only != "effects" &&
                options.only != "wizards" && options.only != "shapes" && options.only != "explorer" &&
                options.only != "video" && options.only != "frames" && options.only != "long")
                throw std::invalid_argument("--only needs gif, reduction, assembly, palette, tables, effects, wizards, "
                                            "shapes, explorer, video, frames or long");
        } else if (arg == "--help" || arg == "-h")
            options.help = true;
        else
            throw std::invalid_argument("unknown option " + arg);
    }
    return options;
}

// zoetra-bench: speed, size and quality of the GIF library, the colour reduction, the
// animation assembly and the paint effects beside giflib, libimagequant, ImageMagick and gifsicle, in one run.

#include "bench/bench_options.h"
#include "bench/benchmark_groups.h"
#include "bench/figure_table.h"
#include "bench/timing.h"

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/utsname.h>
#include <thread>

namespace {

// Returns the text after ": " on the first line that starts with key, the whole line if it has no
// colon, and "?" when the file cannot be read or no line matches. For "model name\t: X" it returns
// "X". Any spaces beyond the one after the colon are kept.
std::string firstLineWith(const char* path, const std::string& key)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(key, 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    return "?";
}

// Returns the 1, 5 and 15 minute averages as they are written in the file. If the file cannot be
// read, the three strings stay empty.
std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string machineDescription()
{
    std::ostringstream s;
    utsname u{};
    uname(&u);
    s << "CPU " << firstLineWith("/proc/cpuinfo", "model name") << ", " << std::thread::hardware_concurrency()
      << " cores; memory " << firstLineWith("/proc/meminfo", "MemTotal") << "; " << u.sysname << " " << u.release
      << " " << u.machine << "; compiler " << __VERSION__
#ifdef NDEBUG
      << ", optimized build";
#else
      << ", UNOPTIMIZED build (assertions on): figures are not representative";
#endif
    return s.str();
}

} // namespace

// Exits with 2 and the usage text when the options cannot be parsed, and with 0 after --help. An
// error in any group exits with 1 before anything is printed.
int main(int argc, char** argv)
{
    BenchOptions options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: " << e.what() << "\n" << benchUsage;
        return 2;
    }
    if (options.help) {
        std::cout << benchUsage;
        return 0;
    }
    // QtGui reads the PNG photos; the explorer's window is made but never shown.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Quick mode lowers the minimum measuring time from 0.5 s to 0.05 s.
    setMinimumMeasuringTime(options.quick ? 0.05 : 0.5);

    // The load average is read before and after the run, and both readings are printed in the
    // header beside the figures.
    const std::string loadBefore = loadAverage();
    FigureTable table;
    try {
        // An empty --only runs every group. "assembly" also runs the palette group.
        if (options.only.empty() || options.only == "gif")
            runGifBenchmarks(options, table);
        if (options.only.empty() || options.only == "reduction")
            runReductionBenchmarks(options, table);
        if (options.only.empty() || options.only == "assembly")
            runAssemblyBenchmarks(options, table);
        if (options.only.empty() || options.only == "assembly" || options.only == "palette")
            runAnimationPaletteBenchmarks(options, table);
        if (options.only.empty() || options.only == "tables")
            runMergedTableBenchmarks(options, table);
        if (options.only.empty() || options.only == "effects")
            runEffectBenchmarks(options, table);
        if (options.only.empty() || options.only == "wizards")
            runWizardBenchmarks(options, table);
        if (options.only.empty() || options.only == "shapes")
            runShapeBenchmarks(options, table);
        if (options.only.empty() || options.only == "explorer")
            runExplorerBenchmarks(options, table);
        if (options.only.empty() || options.only == "video")
            runVideoBenchmarks(options, table);
        if (options.only.empty() || options.only == "frames")
            runFrameStoreBenchmarks(options, table);
        // The long animation group runs only when asked for by name, never in a full run.
        if (options.only == "long")
            runLongAnimationBenchmarks(options, table);
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: error: " << e.what() << "\n";
        return 1;
    }
    const std::string loadAfter = loadAverage();
    const std::string machine =
        machineDescription() + "; load average before " + loadBefore + ", after " + loadAfter;

    std::cout << "zoetra-bench" << (options.quick ? " --quick" : "") << "\n" << machine << "\n";
    std::cout << "Each figure is the median of several runs (scaling: of the fastest runs); ratio = ours / reference.\n";
    table.print(std::cout);
    // The JSON file is written after the table is printed, so a write failure exits with 1 even
    // though the table was shown.
    if (!options.jsonPath.empty()) {
        try {
            table.writeJson(options.jsonPath, machine, options.quick);
        } catch (const std::exception& e) {
            std::cerr << "zoetra-bench: " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

// A minute of 1080p screen recording through every subcommand that reads a GIF: FFmpeg's
// testsrc2 pattern (1920 x 1080, 30 frames a second, made at run time) converted by
// zoetra-cli video2gif --optimize, then read by info, render, optimize, assemble and explore.
// Each is a process of its own, measured for its wall time and its peak resident memory: the
// frames of such a file (3.7 GB as indexes) never fit in memory together, so each command must
// hold the coded data and a bounded number of decoded frames. Beside them, in the same run, the
// reference tools on the same file: gifsicle --info and gifsicle -O2 (frames kept compressed)
// and the ffmpeg tool writing every frame as a PNG file.

#include "bench/benchmark_groups.h"
#include "bench/external_tools.h"
#include "bench/measured_process.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kMemoryLimitMegabytes = 600;
constexpr double kMemoryGoalMegabytes = 300;

struct Recording {
    int width;
    int height;
    int seconds;
    int rate;
    std::string label() const
    {
        return std::to_string(seconds) + " s of " + std::to_string(width) + "x" + std::to_string(height) + " at " +
               std::to_string(rate) + "/s (" + std::to_string(seconds * rate) + " frames)";
    }
};

bool makeRecording(const Recording& r, const fs::path& out)
{
    return runTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=size=" + std::to_string(r.width) + "x" + std::to_string(r.height) +
                        ":rate=" + std::to_string(r.rate),
                    "-t", std::to_string(r.seconds), "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt",
                    "yuv420p", out.string()}) == 0;
}

// The command line as the documentation shows it: file names without their folders.
std::string shown(const std::vector<std::string>& arguments)
{
    std::string text = "zoetra-cli";
    for (std::size_t i = 1; i < arguments.size(); ++i)
        text += " " + (arguments[i].find('/') != std::string::npos ? fs::path(arguments[i]).filename().string()
                                                                    : arguments[i]);
    return text;
}

// A reference tool's run beside ours: its name and its figures (status -1 when not run).
struct ReferenceRun {
    std::string tool;
    MeasuredRun run;
};

ReferenceRun runReference(const std::string& tool, const std::vector<std::string>& arguments)
{
    ReferenceRun reference;
    if (!toolAvailable(arguments.front()))
        return reference;
    reference.tool = tool;
    std::cerr << "zoetra-bench: long animation, reference " << reference.tool << "\n";
    reference.run = runMeasured(arguments);
    return reference;
}

// One figure of a command (NaN when it failed) with the reference tool's beside it.
Figure commandFigure(const std::string& section, const std::string& name, const std::string& unit, double value,
                     const ReferenceRun& reference, double referenceValue)
{
    Figure figure;
    figure.section = section;
    figure.name = name;
    figure.unit = unit;
    figure.value = value;
    figure.higherIsBetter = false;
    if (!reference.tool.empty()) {
        figure.reference = reference.tool;
        figure.referenceValue = reference.run.status == 0 ? referenceValue : NAN;
    }
    return figure;
}

void addRun(FigureTable& table, const std::string& section, const std::vector<std::string>& arguments,
            const MeasuredRun& run, const std::string& input, const ReferenceRun& reference = {})
{
    const bool ok = run.status == 0;
    const std::string failed = ok ? "" : "failed (exit status " + std::to_string(run.status) + ")";
    Figure memory = commandFigure(section, "peak memory, " + shown(arguments), "MB resident",
                                  ok ? run.peakMegabytes : NAN, reference, reference.run.peakMegabytes);
    memory.goal = "at most 600 MB (aim: 300 MB)";
    if (ok)
        memory.goalMet = run.peakMegabytes <= kMemoryLimitMegabytes;
    memory.note = ok ? (run.peakMegabytes <= kMemoryGoalMegabytes ? "aim met" : "aim of 300 MB missed") : failed;
    if (!input.empty())
        memory.note += "; " + input;
    table.add(memory);
    Figure time = commandFigure(section, "time, " + shown(arguments), "s", ok ? run.seconds : NAN, reference,
                                reference.run.seconds);
    time.note = failed;
    table.add(time);
}

} // namespace

void runLongAnimationBenchmarks(const BenchOptions& options, FigureTable& table)
{
    const Recording recording = options.quick ? Recording{640, 360, 5, 30} : Recording{1920, 1080, 60, 30};
    const std::string section = "Long animation: " + recording.label() + " of testsrc2";
    if (!toolAvailable("ffmpeg")) {
        Figure missing;
        missing.section = section;
        missing.name = "every command";
        missing.note = "the ffmpeg tool is missing: no recording to convert";
        table.add(missing);
        return;
    }
    ScratchFolder scratch;
    const fs::path video = scratch.path() / "testsrc2.mp4";
    const fs::path gif = scratch.path() / "in.gif";
    std::cerr << "zoetra-bench: long animation, making " << recording.label() << "\n";
    if (!makeRecording(recording, video))
        throw std::runtime_error("ffmpeg could not make the recording");

    const std::string cli = ZOETRA_CLI_PATH;
    const auto run = [&](const std::vector<std::string>& arguments, const std::string& input,
                         const ReferenceRun& reference = {}) {
        std::cerr << "zoetra-bench: long animation, " << shown(arguments) << "\n";
        const MeasuredRun measured = runMeasured(arguments);
        addRun(table, section, arguments, measured, input, reference);
        return measured.status == 0;
    };
    if (!run({cli, "video2gif", "--optimize", video.string(), gif.string()}, ""))
        return;
    const std::string input = "in.gif " + formatNumber(double(fs::file_size(gif)) / 1e6) + " MB";
    run({cli, "info", gif.string()}, input, runReference("gifsicle --info", {"gifsicle", "--info", gif.string()}));
    fs::create_directories(scratch.path() / "ffmpeg-render");
    const ReferenceRun ffmpegRender =
        runReference("ffmpeg -i in.gif %05d.png", {"ffmpeg", "-v", "error", "-i", gif.string(), (scratch.path() / "ffmpeg-render" / "%05d.png").string()});
    fs::remove_all(scratch.path() / "ffmpeg-render");
    run({cli, "render", gif.string(), (scratch.path() / "render").string()}, input, ffmpegRender);
    fs::remove_all(scratch.path() / "render");
    const ReferenceRun gifsicle =
        runReference("gifsicle -O2", {"gifsicle", "-O2", gif.string(), "-o", (scratch.path() / "gifsicle.gif").string()});
    fs::remove(scratch.path() / "gifsicle.gif");
    run({cli, "optimize", "--merge", "--crop", gif.string(), (scratch.path() / "optimized.gif").string()}, input,
        gifsicle);
    run({cli, "assemble", "-o", (scratch.path() / "out.gif").string(), gif.string(), "--palette", "animation",
         "--stable", "--merge", "--crop"},
        input);
    run({cli, "explore", gif.string()}, input);
}

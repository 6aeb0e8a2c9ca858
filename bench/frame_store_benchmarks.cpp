// The editor's frames: the two codecs of the frame store side by side (ratio, time to store and
// to decode a frame) on frames as the editor holds them, and opening an animation into the frame
// document (time to the first frame, to all frames, peak resident memory), on the 380-image
// sample and on a 1920x1080 recording made at run time with the ffmpeg tool and
// zoetra-cli video2gif --optimize.

#include "bench/benchmark_groups.h"
#include "bench/external_tools.h"
#include "bench/sample_pictures.h"
#include "bench/synthetic_animations.h"
#include "bench/timing.h"

#include "editor/assembly/frame_source.h"
#include "editor/frames/animation_open.h"
#include "editor/frames/frame_document.h"
#include "editor/frames/picture_codec.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A line "Key:   123 kB" of /proc/self/status, in bytes; 0 when missing.
std::int64_t statusBytes(const std::string& key)
{
    // Each line is tested for starting with "key:"; stoll skips the spaces and stops at " kB", so
    // "VmRSS:   123 kB" gives 123 x 1024 = 125952 bytes.
    std::ifstream file("/proc/self/status");
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::int64_t(std::stoll(line.substr(key.size() + 1))) * 1024;
    return 0;
}

// Peak resident memory of the process from now on: the kernel's high-water mark is set back to
// the resident memory now (clear_refs 5), so the peak read later is that of the work between.
class ResidentPeak {
public:
    ResidentPeak()
    {
        // Writing 5 to clear_refs sets the kernel's high-water mark back to the current resident
        // size, and base_ records that size right after.
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = statusBytes("VmRSS");
    }
    // Read fresh on each call, so the value covers everything since construction up to the moment
    // of the call.
    std::int64_t peak() const { return statusBytes("VmHWM"); }
    std::int64_t base() const { return base_; }

private:
    std::int64_t base_ = 0;
};

struct FrameSet {
    std::string name;
    std::vector<Bitmap> frames;
};

void measureCodecs(const BenchOptions& options, FigureTable& table, const FrameSet& set)
{
    // Empty sets are skipped; front() below needs at least one frame.
    if (set.frames.empty())
        return;
    std::int64_t raw = 0;
    for (const Bitmap& frame : set.frames)
        raw += std::int64_t(frame.imageSize());
    for (const FrameCodec codec : {FrameCodec::Lz4, FrameCodec::Zstd}) {
        const std::string codecName(frameCodecName(codec));
        std::vector<std::vector<std::uint8_t>> packed(set.frames.size());
        // packed is refilled on every repetition; the last repetition's output gives the
        // compressed size and the input of the decode timing.
        const double storeSeconds = medianSeconds(options.reps(3), [&] {
            const Stopwatch clock;
            for (std::size_t i = 0; i < set.frames.size(); ++i)
                packed[i] = compressFrameBytes(codec, set.frames[i].scanLine(0), set.frames[i].imageSize());
            return clock.seconds();
        });
        std::int64_t compressed = 0;
        for (const auto& p : packed)
            compressed += std::int64_t(p.size());
        // Sized to the first frame and resized for each frame in turn, because frames in a set
        // need not all be the same size.
        std::vector<std::uint8_t> out(std::size_t(set.frames.front().imageSize()));
        const double decodeSeconds = medianSeconds(options.reps(3), [&] {
            const Stopwatch clock;
            for (std::size_t i = 0; i < set.frames.size(); ++i) {
                out.resize(set.frames[i].imageSize());
                decompressFrameBytes(codec, packed[i].data(), packed[i].size(), out.data(), out.size());
            }
            return clock.seconds();
        });
        // Turns total seconds into milliseconds a frame, for example 380 frames stored in 0.76 s
        // give 0.76 x 1000 / 380 = 2 ms.
        const double perFrame = 1000.0 / double(set.frames.size());
        Figure ratio;
        ratio.section = "Frame store codecs (frames as the editor holds them)";
        ratio.name = codecName + " ratio, " + set.name;
        ratio.value = double(raw) / double(compressed);
        ratio.unit = "x smaller";
        // Integer division, so the average is rounded down to whole KiB.
        ratio.note = std::to_string(compressed / std::int64_t(set.frames.size()) / 1024) + " KiB a frame";
        table.add(ratio);
        // store copies ratio's section and then clears the note; decode copies store, so it keeps
        // the ms a frame unit and lower-is-better.
        Figure store = ratio;
        store.name = codecName + " store, " + set.name;
        store.value = storeSeconds * perFrame;
        store.unit = "ms a frame";
        store.higherIsBetter = false;
        store.note.clear();
        table.add(store);
        Figure decode = store;
        decode.name = codecName + " decode, " + set.name;
        decode.value = decodeSeconds * perFrame;
        table.add(decode);
    }
}

// Opens path into a frame document as the editor's Open does (each frame composed, stored at
// once, listed when all are read); "first frame" is the first frame stored.
void measureDocumentOpen(FigureTable& table, const std::string& name, const fs::path& path, double timeGoal,
                         double memoryGoalMegabytes)
{
    // all and memory copy this figure's section, unit and lower-is-better; memory then switches to
    // MB, and each sets its own goal.
    Figure first;
    first.section = "Editor open into the frame document";
    first.name = "first frame stored, " + name;
    first.unit = "s";
    first.higherIsBetter = false;
    first.goal = "< 1 s";
    Figure all = first;
    all.name = "all frames listed, " + name;
    all.goal = "< " + formatNumber(timeGoal) + " s";
    Figure memory = first;
    memory.name = "peak resident memory, " + name;
    memory.unit = "MB";
    memory.goal = "<= " + formatNumber(memoryGoalMegabytes) + " MB";
    try {
        // The peak is reset before the document is made, so the figure covers reading, storing and
        // applying the frames.
        const ResidentPeak peak;
        const Stopwatch clock;
        FrameDocument document;
        std::optional<FrameListState> opened =
            readAnimationIntoState(document, path, AnimationOpenOptions{}, {}, [&](std::size_t done, std::size_t) {
                if (done == 1)
                    first.value = clock.seconds();
                return true;
            });
        // The time for all frames is taken after the state is applied as "Open", so listing the
        // frames is part of it.
        document.apply("Open", std::move(*opened));
        all.value = clock.seconds();
        memory.value = double(peak.peak()) / 1e6;
        const FrameStore::Statistics stats = document.store().statistics();
        char note[200];
        std::snprintf(note, sizeof note, "%d frames; store %.1f MB compressed (%.1f MB on disk) of %.1f MB pixels; "
                      "resident before %.0f MB", document.count(), double(stats.memoryBytes + stats.diskBytes) / 1e6,
                      double(stats.diskBytes) / 1e6, double(stats.rawBytes) / 1e6, double(peak.base()) / 1e6);
        memory.note = note;
        all.note = std::to_string(document.count()) + " frames";
    } catch (const std::exception& e) {
        first.note = all.note = memory.note = e.what();
    }
    // A NaN value leaves goalMet empty, so a failed measurement is shown with neither met nor
    // missed.
    first.goalMet = std::isnan(first.value) ? std::optional<bool>() : first.value < 1.0;
    all.goalMet = std::isnan(all.value) ? std::optional<bool>() : all.value < timeGoal;
    memory.goalMet = std::isnan(memory.value) ? std::optional<bool>() : memory.value <= memoryGoalMegabytes;
    table.add(first);
    table.add(all);
    table.add(memory);
}

// A recording of seconds at 30 frames a second, 1920x1080, as video2gif --optimize writes it;
// empty when the tools could not make it.
fs::path makeRecording(const fs::path& folder, int seconds)
{
    const fs::path video = folder / "recording.mp4";
    const fs::path gif = folder / "recording.gif";
    // ffmpeg makes the video from its built-in testsrc2 pattern at 1920x1080 and 30 frames a
    // second for the given seconds; a nonzero status from it or from zoetra-cli yields an empty
    // path.
    if (runTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t",
                 std::to_string(seconds), "-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-pix_fmt",
                 "yuv420p", video.string()}) != 0)
        return {};
    if (runTool({ZOETRA_CLI_PATH, "video2gif", "--optimize", video.string(), gif.string()}) != 0)
        return {};
    return gif;
}

} // namespace

void runFrameStoreBenchmarks(const BenchOptions& options, FigureTable& table)
{
    const fs::path sample = options.dataDir / "gifplayer-muybridge.gif";
    std::vector<FrameSet> sets;
    // One try covers all three sets: a failure keeps the sets added before it and skips the rest.
    try {
        FrameSet opened{"muybridge as opened (380 x 472x298, palette pictures)", {}};
        for (SourceFrame& frame : readAnimationFrames(sample))
            opened.frames.push_back(std::move(frame.picture));
        sets.push_back(std::move(opened));
        const Bitmap photo = loadPhoto(options.dataDir / "harvesters.png");
        sets.push_back({"photo zoom (40 x 640x480, 24-bit photos)", photoZoomFrames(photo, 40, 640, 480)});
        sets.push_back({"screen recording (40 x 1280x720, 24-bit)", screenRecordingFrames(photo, 40, 1280, 720)});
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: frame sets: " << e.what() << "\n";
    }

    // The process id keeps concurrent runs apart; the folder and the recording in it are removed
    // at the end.
    const fs::path folder = fs::temp_directory_path() / ("zoetra-bench-frames-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The quick run records 1 second (30 frames), the full run 3 seconds (90 frames).
    const int seconds = options.quick ? 1 : 3;
    std::cerr << "zoetra-bench: frames: making a " << seconds << "-second 1920x1080 recording\n";
    const fs::path recording = makeRecording(folder, seconds);
    if (!recording.empty()) {
        try {
            FrameSet opened{"1080p recording as opened (" + std::to_string(seconds * 30) + " x 1920x1080)", {}};
            for (SourceFrame& frame : readAnimationFrames(recording))
                opened.frames.push_back(std::move(frame.picture));
            sets.push_back(std::move(opened));
        } catch (const std::exception& e) {
            std::cerr << "zoetra-bench: frames: " << e.what() << "\n";
        }
    }
    for (const FrameSet& set : sets) {
        std::cerr << "zoetra-bench: frames: codecs on " << set.name << "\n";
        measureCodecs(options, table, set);
    }
    // The sets are cleared so their pixels are no longer held while the open figures measure
    // resident memory.
    sets.clear();

    measureDocumentOpen(table, "muybridge (380 x 472x298)", sample, 0.3, 1200);
    if (!recording.empty())
        measureDocumentOpen(table, "1080p recording (" + std::to_string(seconds * 30) + " frames)", recording,
                            10.0 * seconds * 30 / 1800, 1200);
    else
        std::cerr << "zoetra-bench: frames: no recording (ffmpeg or zoetra-cli video2gif failed)\n";
    // The error_code overload keeps a failed cleanup from throwing at the end of the group.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

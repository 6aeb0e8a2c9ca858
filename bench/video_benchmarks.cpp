// Video to GIF: zoetra-cli video2gif beside FFmpeg's palettegen and paletteuse on the same video
// (moving content over a photo, made by the ffmpeg tool): time, bytes, PSNR of the frames and
// peak memory, each program measured as a whole process; and the peak memory of a long HD video,
// which must stay bounded however long the video is.

#include "bench/benchmark_groups.h"
#include "bench/external_tools.h"
#include "bench/measured_process.h"
#include "gif/gif_animation_render.h"
#include "gif/gif_file_load.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "video/conversion/video_reader.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Makes a video of seconds at 25 frames a second: the photo filling the frame, a test pattern
// (with its own moving parts) travelling over it along a curve, and a bar sliding along the top.
bool makeVideo(const fs::path& photo, const fs::path& out, int width, int height, int seconds)
{
    // The test pattern is scaled to 4:3 at a third of the height: at 640x360, box is 120 and the
    // pattern is 160x120.
    const int box = height / 3;
    // The overlay moves width/5 pixels a second and wraps at width minus the pattern width, so the
    // pattern stays inside the frame (128 px/s, wrapping at 480 for 640 wide). y swings by
    // height/4 around the centred top edge (120 ± 90 at 360 high). The commas inside the
    // expressions are escaped so that the filter graph does not split on them. shortest=1 ends the
    // overlay with its shorter input, and the yellow bar moves 40 px/s, wrapping at width minus
    // 80.
    const std::string filter =
        "[0:v]scale=" + std::to_string(width) + ":" + std::to_string(height) + ",setsar=1[bg];" +
        "[1:v]scale=" + std::to_string(box * 4 / 3) + ":" + std::to_string(box) + "[fg];" +
        "[bg][fg]overlay=x='mod(t*" + std::to_string(width / 5) + "\\," + std::to_string(width - box * 4 / 3) +
        ")':y='" + std::to_string((height - box) / 2) + "+" + std::to_string(height / 4) + "*sin(t*1.3)':shortest=1," +
        "drawbox=x='mod(t*40\\," + std::to_string(width - 80) + ")':y=8:w=80:h=16:color=yellow@0.8:t=fill";
    // The photo is looped as an endless 25 fps still, so -t fixes the length. Only exit status 0
    // counts as success.
    return runTool({"ffmpeg", "-v", "error", "-y", "-loop", "1", "-framerate", "25", "-i", photo.string(), "-f", "lavfi",
                    "-i", "testsrc2=size=320x240:rate=25", "-filter_complex", filter, "-t", std::to_string(seconds),
                    "-r", "25", "-c:v", "libx264", "-preset", "fast", "-crf", "18", "-pix_fmt", "yuv420p",
                    out.string()}) == 0;
}

// PSNR of the GIF's frames against the video's over all frames, each video frame compared with
// the GIF frame shown at its time; NaN when the GIF cannot be read.
double videoPsnr(const fs::path& video, const fs::path& gif)
{
    // A load error or an empty image gives NaN before the video is opened.
    TGIFLoadResult read = LoadGIFFile(gif);
    if (!read.Error.empty() || read.Image->GetEmpty())
        return NAN;
    // When each GIF frame starts, in hundredths of a second.
    std::vector<int> starts;
    // Starts accumulate the delays: delays of 10, 10 and 20 give starts 0, 10 and 20.
    int clock = 0;
    for (int i = 0; i < read.Image->Images().Count(); ++i) {
        starts.push_back(clock);
        const TGIFGraphicControlExtension* control = read.Image->Images().Items(i).GraphicControl;
        // An image without a graphic control adds no time, so the next image starts at the same
        // moment.
        clock += control ? control->Delay() : 0;
    }
    VideoReader reader(video);
    Bitmap source;
    double seconds = 0;
    std::vector<double> times;
    // The first pass only collects the timestamps; the decoded pixels are overwritten and not
    // used.
    while (reader.readFrame(source, &seconds))
        times.push_back(seconds);
    // Second pass: every GIF screen against the video frames it stands for.
    reader.seek(0);
    double squares = 0;
    double samples = 0;
    std::size_t next = 0;
    std::size_t gifFrame = 0;
    RenderAnimation(*read.Image, clNone, [&](TGIFRenderedFrame& shown) {
        // The comparison window ends where the next GIF frame starts; the last frame gets 1 << 30,
        // so every remaining video frame is compared with it.
        const int end = gifFrame + 1 < starts.size() ? starts[gifFrame + 1] : 1 << 30;
        ++gifFrame;
        // Timestamps are rounded to hundredths to match the GIF delays: a video frame at 0.04 s
        // becomes 4, which is below an end of 10, so it is compared with GIF frame 0.
        while (next < times.size() && std::lround(times[next] * 100) < end) {
            // If the second pass yields fewer frames than the first, false is handed back to
            // RenderAnimation.
            if (!reader.readFrame(source))
                return false;
            ++next;
            for (int y = 0; y < source.height(); ++y) {
                const std::uint8_t* a = source.scanLine(y);
                const std::uint8_t* b = shown.screen.scanLine(y);
                // The bitmaps hold three bytes per pixel, so every channel counts as one sample.
                for (int i = 0; i < 3 * source.width(); ++i) {
                    const double d = double(a[i]) - double(b[i]);
                    squares += d * d;
                }
            }
            samples += 3.0 * source.width() * source.height();
        }
        return true;
    });
    // No video frame was compared, so there is no mean to take.
    if (samples == 0)
        return NAN;
    const double mse = squares / samples;
    // Identical frames give infinity. Otherwise, for example, an MSE of 65.025 gives 10
    // log10(1000) = 30 dB.
    return mse == 0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// One program's result. bytes and psnr stay NaN until measured, and a non-empty error means the
// run failed.
struct Conversion {
    MeasuredRun run;
    double bytes = NAN;
    double psnr = NAN;
    std::string error;
};

Conversion runOurs(const fs::path& video, const fs::path& gif, bool quality)
{
    Conversion c;
    // On a non-zero exit the error is set and bytes and PSNR stay NaN.
    c.run = runMeasured({ZOETRA_CLI_PATH, "video2gif", "--optimize", video.string(), gif.string()});
    if (c.run.status != 0) {
        c.error = "zoetra-cli video2gif failed";
        return c;
    }
    // std::filesystem::file_size throws if the GIF cannot be found.
    c.bytes = double(fs::file_size(gif));
    if (quality)
        c.psnr = videoPsnr(video, gif);
    return c;
}

Conversion runFfmpeg(const fs::path& video, const fs::path& gif, const fs::path& palette, bool quality)
{
    Conversion c;
    // Two processes: palettegen writes the palette and paletteuse reads it. The second runs even
    // when the first failed; either failure then sets the error.
    const MeasuredRun first = runMeasured({"ffmpeg", "-v", "error", "-y", "-i", video.string(), "-vf", "palettegen",
                                           palette.string()});
    const MeasuredRun second = runMeasured({"ffmpeg", "-v", "error", "-y", "-i", video.string(), "-i",
                                            palette.string(), "-lavfi", "paletteuse", gif.string()});
    if (first.status != 0 || second.status != 0) {
        c.error = "ffmpeg palettegen/paletteuse failed";
        return c;
    }
    // The processes run one after the other, so their times add while their peak memory is the
    // larger of the two.
    c.run.status = 0;
    c.run.seconds = first.seconds + second.seconds;
    c.run.peakMegabytes = std::max(first.peakMegabytes, second.peakMegabytes);
    c.bytes = double(fs::file_size(gif));
    if (quality)
        c.psnr = videoPsnr(video, gif);
    return c;
}

void addComparison(FigureTable& table, const std::string& label, const Conversion& ours, const Conversion& ffmpeg)
{
    const std::string section = "Video to GIF (zoetra-cli video2gif --optimize vs ffmpeg palettegen + paletteuse)";
    const std::string tool = "ffmpeg palettegen+paletteuse";
    // When both programs failed, only this program's error is shown.
    const std::string note = !ours.error.empty() ? ours.error : ffmpeg.error;
    auto figure = [&](const std::string& name, const std::string& unit, double value, double reference, bool higher) {
        Figure f;
        f.section = section;
        f.name = name + ", " + label;
        f.unit = unit;
        f.value = value;
        f.reference = tool;
        f.referenceValue = reference;
        f.higherIsBetter = higher;
        f.note = note;
        return f;
    };
    // A failed side is reported as NaN, so its figures carry no stale numbers.
    Figure time = figure("time", "s", ours.error.empty() ? ours.run.seconds : NAN,
                         ffmpeg.error.empty() ? ffmpeg.run.seconds : NAN, false);
    time.goal = "ratio <= 1";
    // goalMet is set only when the ratio is a number; otherwise it keeps its default.
    if (!std::isnan(time.ratio()))
        time.goalMet = time.ratio() <= 1.0;
    table.add(time);
    table.add(figure("bytes", "bytes", ours.bytes, ffmpeg.bytes, false));
    table.add(figure("PSNR of the frames", "dB", ours.psnr, ffmpeg.psnr, true));
    table.add(figure("peak memory", "MB resident", ours.error.empty() ? ours.run.peakMegabytes : NAN,
                     ffmpeg.error.empty() ? ffmpeg.run.peakMegabytes : NAN, false));
}

} // namespace

void runVideoBenchmarks(const BenchOptions& options, FigureTable& table)
{
    const fs::path photo = options.dataDir / "harvesters.png";
    // A missing tool or photo adds one explanatory figure and returns, whereas a failure to make
    // the video below throws.
    if (!toolAvailable("ffmpeg") || !fs::exists(photo)) {
        Figure missing;
        missing.section = "Video to GIF";
        missing.name = "10 s of 640x360";
        missing.note = "the ffmpeg tool or harvesters.png is missing: no video to convert";
        table.add(missing);
        return;
    }
    // All videos, palettes and GIFs are written into this scratch folder.
    ScratchFolder scratch;
    std::cerr << "zoetra-bench: video to GIF, making the 10 s video\n";
    const fs::path video = scratch.path() / "moving-over-photo-640x360.mp4";
    if (!makeVideo(photo, video, 640, 360, 10))
        throw std::runtime_error("ffmpeg could not make the benchmark video");
    std::cerr << "zoetra-bench: video to GIF, converting\n";
    // true: PSNR is computed, which decodes the video twice more.
    const Conversion ours = runOurs(video, scratch.path() / "ours.gif", true);
    const Conversion ffmpeg =
        runFfmpeg(video, scratch.path() / "ffmpeg.gif", scratch.path() / "palette.png", true);
    addComparison(table, "10 s of 640x360 at 25/s (250 frames)", ours, ffmpeg);

    // Quick runs stop after the short video.
    if (options.quick)
        return;
    // A long HD video: the frames cannot all stay in memory, even as indexes.
    std::cerr << "zoetra-bench: video to GIF, 60 s of 1280x720\n";
    const fs::path hd = scratch.path() / "moving-over-photo-1280x720.mp4";
    if (!makeVideo(photo, hd, 1280, 720, 60))
        throw std::runtime_error("ffmpeg could not make the long benchmark video");
    // false: no PSNR for the long video, which would decode 1500 HD frames twice more.
    const Conversion oursHd = runOurs(hd, scratch.path() / "ours-hd.gif", false);
    const Conversion ffmpegHd =
        runFfmpeg(hd, scratch.path() / "ffmpeg-hd.gif", scratch.path() / "palette-hd.png", false);
    Figure memory;
    memory.section = "Peak memory";
    // 1280 × 720 × 1500 = 1,382,400,000 pixels, which is 1.38 Gpx.
    memory.name = "video2gif --optimize, 60 s of 1280x720 at 25/s (1500 frames, 1.38 Gpx)";
    memory.unit = "MB resident";
    memory.value = oursHd.error.empty() ? oursHd.run.peakMegabytes : NAN;
    memory.reference = "ffmpeg palettegen+paletteuse";
    memory.referenceValue = ffmpegHd.error.empty() ? ffmpegHd.run.peakMegabytes : NAN;
    memory.higherIsBetter = false;
    memory.goal = "below 300 MB";
    // The goal is decided only when this program's peak is known.
    if (!std::isnan(memory.value))
        memory.goalMet = memory.value < 300.0;
    memory.note = oursHd.error;
    table.add(memory);
    addComparison(table, "60 s of 1280x720 at 25/s (1500 frames)", oursHd, ffmpegHd);
}

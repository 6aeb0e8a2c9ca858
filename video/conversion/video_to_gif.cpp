/*
 * Turns the frames of an open VideoReader into palette-reduced frames handed to a sink, each with
 * its GIF delay. FrameSelection decides which decoded frames of the chosen part are kept and how
 * long each lasts. readSelected runs one pass: it seeks the reader to the part's start, restarts
 * the selection, then reads until progress aborts, the part ends or the stream ends. convertVideo
 * makes one pass, or two when a single palette is wanted: the first samples pixels into the
 * quantizer and the second reduces every frame to the resulting palette. The two entry functions
 * wrap it with a streaming file writer or an in-memory TGIFImage with a pixel budget.
 */
#include "video/conversion/video_to_gif.h"

#include "color/reduce_to_palette.h"
#include "color/variance_quantizer.h"
#include "editor/assembly/animation_assembly.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_image.h"
#include "gif/gif_limits.h"
#include "platform/stream.h"
#include "video/conversion/frame_delay.h"
#include "video/conversion/gif_stream_writer.h"
#include "video/conversion/video_error.h"
#include "video/conversion/video_messages.h"
#include "video/conversion/video_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Which frames of the video the conversion takes, and the delay each gets.
class FrameSelection {
public:
    FrameSelection(const VideoReader& reader, const VideoToGifOptions& options)
        : start_(finiteOrZero(options.startSeconds)), duration_(finiteOrZero(options.durationSeconds)),
          streamDelay_(reader.frameDelay())
    {
        const double rate = reader.frameRate();
        const double asked = finiteOrZero(options.framesPerSecond);
        // A rate is kept only when it is below the stream's, or the stream's is unknown. For
        // example, 10 asked of a 25 fps video keeps 10, while 30 asked leaves fps_ at 0 so every
        // frame is taken.
        if (asked > 0 && (rate <= 0 || asked < rate))
            fps_ = asked;
        // The estimate progress reports.
        double seconds = reader.duration() > 0 ? std::max(0.0, reader.duration() - start_) : 0.0;
        // When the video's length is unknown, the asked duration alone makes the estimate.
        if (duration_ > 0)
            seconds = seconds > 0 ? std::min(seconds, duration_) : duration_;
        const double perSecond = fps_ > 0 ? fps_ : rate;
        estimate_ = seconds > 0 && perSecond > 0 ? std::int64_t(std::llround(seconds * perSecond)) : 0;
        // For the whole video at its own rate, the header's frame count is preferred to seconds
        // times rate.
        if (fps_ <= 0 && start_ <= 0 && duration_ <= 0 && reader.estimatedFrameCount() > 0)
            estimate_ = reader.estimatedFrameCount();
    }

    double start() const { return start_; }
    std::int64_t estimate() const { return estimate_; }

    // Whether the frame at time seconds of the video (from its start) is past the chosen part.
    bool ended(double seconds) const { return duration_ > 0 && seconds - start_ >= duration_ - 1e-9; }

    // Whether the frame at that time is taken.
    bool take(double seconds)
    {
        if (fps_ <= 0)
            return true;
        // Each slot of 1/fps seconds keeps only the first frame falling in it. With fps 10 and
        // start 2, a frame at 2.35 s falls in slot 3 and sets nextSlot_ to 4, so a frame at 2.37 s
        // (also slot 3) is dropped.
        const double slot = std::floor((seconds - start_) * fps_ + 1e-6);
        if (slot < nextSlot_)
            return false;
        nextSlot_ = slot + 1;
        return true;
    }

    // The delay of the taken frame number n (from 0).
    int delay(std::int64_t n) const
    {
        if (fps_ <= 0)
            return streamDelay_;
        // Delays come from the rounded start of each frame in hundredths, so rounding does not
        // accumulate. At 30 fps the starts are 0, 3 and 7, giving delays of 3 and 4, and 30 frames
        // total 100.
        const auto at = [&](std::int64_t k) { return std::llround(double(k) * 100.0 / fps_); };
        return clampFrameDelay(at(n + 1) - at(n));
    }

    // This must run after each seek; otherwise a second pass would find its slots already used.
    void restart() { nextSlot_ = 0; }

private:
    // Negative, NaN and infinite values all mean "not set".
    static double finiteOrZero(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

    double start_;
    double duration_;
    int streamDelay_;
    double fps_ = 0;
    double nextSlot_ = 0;
    std::int64_t estimate_ = 0;
};

// How a reading of the chosen part ended.
enum class ReadEnd { Aborted, PartDone, StreamEnded };

// Reads the chosen frames of the video from the start of the chosen part; each goes to take.
template <typename Take>
ReadEnd readSelected(VideoReader& reader, FrameSelection& selection, VideoProgress& progress,
                     const VideoProgressEvent& report, Take&& take)
{
    // seek reopens the reader, so both passes start from the same state.
    reader.seek(selection.start());
    selection.restart();
    Bitmap frame;
    double seconds = 0;
    progress.frame = 0;
    progress.reduced = nullptr;
    while (true) {
        if (report && !report(progress))
            return ReadEnd::Aborted;
        if (!reader.readFrame(frame, &seconds))
            return ReadEnd::StreamEnded;
        // The part's end is checked before take, so a frame at or past it is neither counted nor
        // delivered.
        if (selection.ended(seconds))
            return ReadEnd::PartDone;
        if (!selection.take(seconds))
            continue;
        ++progress.frame;
        take(frame);
    }
}

} // namespace

std::string VideoConversion::warning() const
{
    // Without a known, larger expected count, no warning is given even when the stream ended
    // early.
    if (!endedEarly || expectedFrames <= frames)
        return {};
    char text[128];
    std::snprintf(text, sizeof text, videomsg::EndsEarly, static_cast<long long>(frames),
                  static_cast<long long>(expectedFrames));
    return text;
}

VideoConversion convertVideo(VideoReader& reader, const VideoToGifOptions& options, const GifFrameSink& sink,
                             const VideoProgressEvent& report)
{
    FrameSelection selection(reader, options);
    VideoProgress progress;
    progress.passes = options.animationPalette ? 2 : 1;
    progress.frames = selection.estimate();
    VideoConversion result;
    result.expectedFrames = selection.estimate();

    std::optional<FramePaletteLookups> palette;
    if (options.animationPalette) {
        // First pass: a sample of the pixels of every frame taken, at most a fixed number in all.
        const std::int64_t pixels = std::int64_t(reader.width()) * reader.height();
        // With an unknown estimate, one frame's worth of pixels still gives a positive total for
        // the sample step.
        const std::int64_t total = std::max<std::int64_t>(selection.estimate(), 1) * pixels;
        const std::int64_t step = VarianceSampleStep(total);
        TVarianceQuantizer quantizer;
        if (readSelected(reader, selection, progress, report, [&](const Bitmap& frame) {
                quantizer.AddBitmap(frame, step);
            }) == ReadEnd::Aborted)
            return result;
        // An empty part is refused here, before any palette is built from no samples.
        if (progress.frame == 0)
            throw VideoError(videomsg::NoFrames, reader.path());
        // A colour to spare for pixels the optimizer leaves out.
        palette.emplace(Palette(quantizer.MakeColors(options.optimize ? 255 : 256)));
        progress.pass = 2;
        // The second pass's total is the exact count from the first pass rather than the estimate.
        progress.frames = progress.frame;
    }

    Bitmap previousSource;
    Bitmap previousResult;
    const ReadEnd end = readSelected(reader, selection, progress, report, [&](Bitmap& frame) {
        Bitmap reduced;
        if (palette) {
            // A copy is needed because the source frame is moved into previousSource after
            // reduction.
            reduced = frame;
            const TReductionHold hold{&previousSource, &previousResult};
            // The first frame has nothing to hold against, so no hold is passed.
            reduceFrameToPalette(reduced, *palette, options.dither, previousResult.empty() ? nullptr : &hold);
            previousSource = std::move(frame);
            previousResult = reduced;
        } else {
            reduced = ReduceToPalette(frame, options.method, options.dither, options.bits);
            if (reduced.pixelFormat() != pf8bit)
                throw VideoError(textForKind(videomsg::DecompressFrameFailed, reader.path()), reader.path());
        }
        // result.frames is still this frame's index from 0, which the delay needs.
        sink(reduced, selection.delay(result.frames));
        ++result.frames;
        progress.reduced = &reduced;
        if (report)
            report(progress); // an abort here is seen before the next frame is read
        progress.reduced = nullptr;
    });
    if (end == ReadEnd::Aborted)
        return result;
    if (result.frames == 0)
        throw VideoError(videomsg::NoFrames, reader.path());
    result.completed = true;
    // A pass stopped by the chosen part's end never counts as ending early.
    result.endedEarly = end == ReadEnd::StreamEnded && reader.endedEarly();
    return result;
}

VideoConversion convertVideoToGifFile(const std::filesystem::path& input, const std::filesystem::path& output,
                                      const VideoToGifOptions& options, const VideoProgressEvent& progress)
{
    VideoReader reader(input, options.width);
    FileStream file(output, FileStream::Mode::Write);
    GifStreamWriter writer(file, reader.width(), reader.height(), options.optimize, options.loopCount);
    const VideoConversion result = convertVideo(
        reader, options, [&](const Bitmap& frame, int delay) { writer.addFrame(frame, delay); }, progress);
    // Returning without finish and commit leaves the output path untouched.
    if (!result)
        return result; // the temporary file goes with the stream
    writer.finish();
    file.commit();
    return result;
}

VideoConversion convertVideoToGifImage(const std::filesystem::path& input, TGIFImage& gif,
                                       const VideoToGifOptions& options, const VideoProgressEvent& progress)
{
    gif.Clear();
    VideoReader reader(input, options.width);
    // Every delivered frame has the reader's width and height, so each adds the same count.
    const std::int64_t framePixels = std::int64_t(reader.width()) * reader.height();
    std::int64_t pixels = 0;
    VideoConversion result;
    try {
        result = convertVideo(
            reader, options,
            [&](const Bitmap& frame, int delay) {
                pixels += framePixels;
                // For 1280 x 720 (921,600 pixels), 291 frames stay within 2^28, and the 292nd
                // throws.
                if (pixels > options.maxImagePixels)
                    throw VideoError(videomsg::GifTooLarge, input);
                AddToAnimation(gif, frame, false, delay, options.loopCount);
            },
            progress);
    } catch (...) {
        // Any failure, including the budget error, leaves gif empty rather than partly built.
        gif.Clear();
        throw;
    }
    if (!result)
        gif.Clear();
    return result;
}

#pragma once
// A video reduced into an animated GIF, one frame at a time.
//
// Every decoded frame is reduced to at most 256 colours and handed on at once; no frame is
// kept as a 24-bit picture beyond the one being reduced (and, with holding dithering, the one
// before), so the memory a conversion needs does not grow with the length of the video:
//   - convertVideoToGifFile writes each frame into the file as it comes (GifStreamWriter), so
//     a video of any length converts in the memory of a few frames (zoetra-cli video2gif and
//     the converter window);
//   - convertVideoToGifImage builds the GIF in memory for a window to play; the image keeps
//     every frame (coded once its budget of decoded frames is full), so it stops with "The GIF
//     would hold more pixels ..." when its frames would pass options.maxImagePixels (256 Mi
//     pixels: about 360 frames of 1280 x 720).
//
// Palette: a reduction method of the colour reduction for every frame on its own (the windows'
// choice is the web palette with Floyd-Steinberg dithering, as the converter has always made
// it), or one palette for all frames ("Optimized for all frames"): the video is then read
// twice, first to sample its pixels into the variance quantizer (bounded to a fixed number of
// samples, however long the video), then to reduce every frame to the palette that gives, with
// dithering that holds still where the picture does not change.
//
// Time: startSeconds and durationSeconds choose a part of the video; framesPerSecond, when it
// is below the video's rate, keeps at most that many frames a second. A frame's delay is the
// stream's frame delay (frame_delay.h) or, with fewer frames a second, the share of the
// hundredths each kept frame stands for, so the GIF lasts as long as the video.
//
// Progress and abort: progress is called before each frame is read and with every frame
// made; when it returns false the conversion stops, nothing more is written and the function
// returns false (the file functions then leave no output file behind).
//
// A video that stops before its header says it ends (a file cut short) converts the frames it
// holds; the result says so (endedEarly, warning()), and the callers show the warning.

#include "color/reduction_types.h"
#include "platform/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class TGIFImage;
class VideoReader;

struct VideoToGifOptions {
    TReductionMethod method = rdWebPalette; // rdPalette is not offered: it needs a palette
    int bits = 8;                           // of rdQuantize
    bool animationPalette = false;          // one palette for all frames instead of method
    TDitherMethod dither = dtFloydSteinberg;
    double startSeconds = 0;
    double durationSeconds = 0; // 0: to the end of the video
    double framesPerSecond = 0; // 0: every frame
    int width = 0;              // 0: the video's own size
    bool optimize = false;      // leave out what repeats between frames (the file functions)
    int loopCount = 0;          // 0: forever
    // The most pixels of all frames convertVideoToGifImage keeps (the file functions have no
    // such limit).
    std::int64_t maxImagePixels = std::int64_t(1) << 28;
};

struct VideoProgress {
    int pass = 1;                   // 1 or 2 of passes
    int passes = 1;                 // 2 when the palette is made from the whole video first
    std::int64_t frame = 0;         // frames of this pass so far
    std::int64_t frames = 0;        // estimated frames of the pass, 0 when unknown
    const Bitmap* reduced = nullptr; // the frame just made (pass of the frames only)
};
// Returns false to abort.
using VideoProgressEvent = std::function<bool(const VideoProgress& progress)>;

// Receives each reduced frame (8 bits, its colours in its palette) with its delay.
using GifFrameSink = std::function<void(const Bitmap& frame, int delay)>;

// What a conversion came to; true when it completed.
struct VideoConversion {
    bool completed = false;          // false: progress aborted it
    std::int64_t frames = 0;         // frames made
    std::int64_t expectedFrames = 0; // frames the chosen part should give by the video's header (0: unknown)
    bool endedEarly = false;         // the video stopped before the chosen part did

    explicit operator bool() const { return completed; }
    // "the video ends early: N of M frames" when it did (and its length is known), else empty.
    std::string warning() const;
};

// The conversion itself over an open reader: the frames, in order, into sink. Not completed
// when progress aborted it. "The video holds no frame in the chosen time" when none came.
VideoConversion convertVideo(VideoReader& reader, const VideoToGifOptions& options, const GifFrameSink& sink,
                             const VideoProgressEvent& progress = {});

// The video at input into the GIF file output, written through a temporary file that replaces
// output only when the conversion is complete.
VideoConversion convertVideoToGifFile(const std::filesystem::path& input, const std::filesystem::path& output,
                                      const VideoToGifOptions& options, const VideoProgressEvent& progress = {});

// The video at input into gif (emptied first): the first frame carries the looping extension,
// every frame a graphic control extension with its delay. An aborted conversion leaves gif
// empty. options.optimize is left to the caller (TGIFImage::Optimize).
VideoConversion convertVideoToGifImage(const std::filesystem::path& input, TGIFImage& gif,
                                       const VideoToGifOptions& options, const VideoProgressEvent& progress = {});

#pragma once
// VideoReader: the first video stream of any file FFmpeg's libraries open (AVI, MP4, MKV,
// WebM, MOV, ...), decoded frame by frame into 24-bit bitmaps.
//
// Frames come in presentation order until the stream ends: after the last packet the decoder
// is drained, so no frame it still holds is lost, whatever the stream's first timestamp. Only
// one decoded frame is held at a time, so memory does not grow with the length of the video.
//
// Timing: a frame's time is its timestamp in seconds from the stream's first timestamp. The
// delay every frame gets follows the stream's frame rate: the average frame rate, else the
// real base frame rate, else the time base (frameDelayHundredths, frame_delay.h).
//
// Size: frames are delivered at the stream's size or, when an output width is asked for, scaled
// to it keeping the proportions (area averaging). Sizes beyond GIF's 65535 pixels or the
// GIF library's frame limit are refused before anything is allocated.
//
// Errors are VideoError with the reasons of video_messages.h, naming the kind of the file
// (textForKind: "AVI" for an AVI file, "MP4" for an MP4 file, ...): a file that cannot be opened
// ("Failed to open AVI file"), whose streams cannot be read ("Failed to get AVI stream info"),
// without a video stream ("Failed to open AVI stream"), with a codec the libraries lack or that
// does not start ("Failed to start AVI decompression"), or whose frames do not decode
// ("Failed to decompress AVI frame"; a damaged packet amid good ones is skipped).

#include "platform/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <memory>

class VideoReader {
public:
    // outputWidth 0: the stream's own size.
    explicit VideoReader(const std::filesystem::path& path, int outputWidth = 0);
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    const std::filesystem::path& path() const;
    // Size of the delivered frames.
    int width() const;
    int height() const;
    int sourceWidth() const;
    int sourceHeight() const;
    // The stream's timing as a frame lasting scale / rate seconds (see above), and the GIF delay
    // of such a frame.
    std::int64_t timingScale() const;
    std::int64_t timingRate() const;
    int frameDelay() const;
    // Frames per second of that timing (0 when unknown).
    double frameRate() const;
    // Length of the stream in seconds, 0 when the file does not say: the stream's (else the
    // container's) duration, or the frames its header counts at its rate when that is longer.
    double duration() const;
    // The frames the header counts at the stream's rate, in seconds (0 when it does not count).
    double headerFrameSeconds() const;
    // Frames the stream holds by its header, else estimated from its length; 0 when unknown.
    std::int64_t estimatedFrameCount() const;

    // Goes back so that the next frame read is the first at or after seconds (from the
    // stream's start; 0 reads from the beginning again).
    void seek(double seconds);
    // Decodes the next frame into frame (24 bits, width() x height()); seconds receives its
    // time. False at the end of the stream.
    bool readFrame(Bitmap& frame, double* seconds = nullptr);
    // Frames delivered since the reader was opened or last sought.
    std::int64_t framesRead() const;
    // After readFrame has answered false: whether the stream stopped short of the length its
    // header gives (a file cut short or damaged at its end) rather than at its end: the input
    // ended by a read error, or the last frame lies more than two and a half frames (at least a
    // tenth of a second) before the stream's declared duration and, where the header counts the
    // frames and the stream was read from its start, fewer frames came than it counts.
    bool endedEarly() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether the file opens as a video (a first video stream whose codec starts); for previews
// and quick checks, never throws.
bool isReadableVideo(const std::filesystem::path& path);

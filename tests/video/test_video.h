#pragma once
// Small videos for the tests, encoded with FFmpeg's libraries: frames of a test pattern (or any
// the test gives), a frame rate, a codec and a container chosen by the file's extension.

#include "platform/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct TestVideo {
    int width = 64;
    int height = 48;
    int frames = 12;
    int rateNumerator = 15; // frames per second as a fraction
    int rateDenominator = 1;
    std::string codec = "ffv1";
    int bFrames = 0;          // frames the decoder holds back (codecs that reorder)
    std::int64_t firstPts = 0; // timestamp of the first frame, in frames
    std::string muxerOptions;  // "key=value:key=value" for the container ("movflags=+faststart")
    // The picture of frame i (24 bits, width x height); unset: patternFrame.
    std::function<Bitmap(int i)> picture;
};

// The video of those figures, with the test pattern.
TestVideo testVideo(int width, int height, int frames, int rateNumerator, int rateDenominator, std::string codec,
                    int bFrames = 0, std::int64_t firstPts = 0);

// Frame i of the test pattern: a gradient with a square that moves one step a frame and a
// colour that changes with i.
Bitmap patternFrame(int width, int height, int i);

// Encodes the video into path (container by the extension). Throws std::runtime_error when the
// libraries refuse.
void writeTestVideo(const std::filesystem::path& path, const TestVideo& video);

// The first half of the file at whole, as a file cut short (the video's header, when the index
// stands in front, still gives the whole length), written to half.
void writeFirstHalf(const std::filesystem::path& whole, const std::filesystem::path& half);

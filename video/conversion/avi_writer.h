#pragma once
// AviWriter: an AVI file of one uncompressed 8-bit video stream with a 256-entry colour table,
// written as RIFF chunks into a seekable stream.
//
// Layout, the way the classic video services write such a stream:
//   RIFF 'AVI '
//     LIST 'hdrl'
//       'avih'  main header: microseconds per frame, total frames, one stream, suggested buffer
//               size, width, height, flag "has index"
//       LIST 'strl'
//         'strh'  stream header, zero except: type 'vids', scale = the frame delay in
//                 hundredths, rate 65, length = frames, suggested buffer size = one frame's
//                 pixel bytes, frame rectangle 0, 0, width, height
//         'strf'  BITMAPINFOHEADER of an 8-bit bottom-up bitmap and its 256 colours (B, G, R, 0)
//     LIST 'movi'
//       '00db' per frame: the rows bottom-up, each padded to 4 bytes (a skipped frame is a
//              chunk of no bytes, which players show as the frame before)
//     'idx1'  one entry per chunk: '00db', key frame, offset from 'movi', size
//
// The rate is 65, not 100: a stream of scale d and rate 65 plays each frame for d / 65
// seconds, a little slower than the GIF's d / 100, as the converter has always written it.
//
// RIFF sizes are 32-bit. Nothing beyond 4 GB is ever begun: aviFileSize() predicts the size of
// a file of n frames, and a frame that would pass the limit is refused ("The AVI file would be
// larger ...") before a byte of it is written.
//
// The stream must be seekable: finish() goes back to fill in the sizes and the frame count.
// Writing into a FileStream opened for writing gives a temporary file that the caller commits
// when everything went well.

#include "platform/palette.h"
#include "platform/stream.h"

#include <cstdint>
#include <vector>

class Bitmap;

inline constexpr int kAviRate = 65;
inline constexpr std::uint64_t kMaxRiffFileSize = 0xFFFFFFFFull + 8; // the size field counts from byte 8

// Pixel bytes of one frame: rows of width bytes padded to 4, times height.
std::uint64_t aviFrameBytes(int width, int height);
// Byte size of the whole file of frames frames (none skipped).
std::uint64_t aviFileSize(int width, int height, std::uint64_t frames);

class AviWriter {
public:
    // Writes the headers. colors: the palette of every frame (at most 256 entries used, the rest
    // black). scale below 1 counts as 1. Sizes of 0 or less: "Failed to set AVI stream format".
    AviWriter(Stream& out, int width, int height, int scale, const Palette& colors);
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // One frame: an 8-bit bitmap of the stream's size whose indexes refer to the stream's
    // colours (its own palette is not looked at). Another size or format: "Failed to add frame
    // to AVI".
    void writeFrame(const Bitmap& frame);
    // A frame position left without pixels.
    void skipFrame();
    // Writes the index and fills in the sizes. Nothing can be added afterwards.
    void finish();

    std::uint32_t frameCount() const { return std::uint32_t(index_.size()); }

private:
    void addChunk(const std::uint8_t* pixels, std::uint32_t size);

    struct IndexEntry {
        std::uint32_t offset;
        std::uint32_t size;
    };
    Stream& out_;
    int width_;
    int height_;
    int scale_;
    std::uint32_t frameBytes_;
    std::int64_t start_;     // where the RIFF chunk begins in the stream
    std::int64_t moviList_;  // position of the 'movi' LIST's size field
    std::uint64_t written_ = 0; // bytes from the start of the RIFF chunk so far
    std::vector<IndexEntry> index_;
    std::vector<std::uint8_t> rows_; // one frame's rows in the order of the file
    bool finished_ = false;
};

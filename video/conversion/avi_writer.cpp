/*
 * Writes an uncompressed AVI of 8-bit palette frames into a Stream, starting at the stream's
 * current position. The constructor writes the whole header with zero frame counts and an empty
 * movi list. writeFrame() and skipFrame() append one "00db" chunk each and remember its offset and
 * size. finish(), called once after the last frame, appends the idx1 index and goes back to patch
 * the RIFF size, both frame counts and the movi size. After finish(), adding a frame throws.
 */
#include "video/conversion/avi_writer.h"

#include "platform/bitmap.h"
#include "video/conversion/video_error.h"
#include "video/conversion/video_messages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kMainHeaderBytes = 56;
constexpr std::uint32_t kStreamHeaderBytes = 56;
// 40 bytes of bitmap header and 256 four-byte palette entries, 1064 in all; the head then comes to
// 1248 bytes.
constexpr std::uint32_t kFormatBytes = 40 + 256 * 4;
// RIFF header, hdrl LIST with avih and the strl LIST, the movi LIST header.
constexpr std::uint32_t kStrlListBytes = 4 + 8 + kStreamHeaderBytes + 8 + kFormatBytes;
constexpr std::uint32_t kHdrlListBytes = 4 + 8 + kMainHeaderBytes + 8 + kStrlListBytes;
constexpr std::uint32_t kHeadBytes = 12 + 8 + kHdrlListBytes + 12;
constexpr std::uint32_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kIndexEntryBytes = 16;
constexpr std::uint32_t kFlagHasIndex = 0x10;
constexpr std::uint32_t kIndexKeyFrame = 0x10;

// Builds a header in memory with every number little-endian, low byte first.
class ByteWriter {
public:
    void fourcc(const char* code) { bytes_.insert(bytes_.end(), code, code + 4); }
    void u16(std::uint16_t v)
    {
        bytes_.push_back(std::uint8_t(v));
        bytes_.push_back(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// One byte per pixel, with rows rounded up to 4 bytes: width 5 gives 8.
std::uint32_t stride8(int width) { return (std::uint32_t(width) + 3u) & ~3u; }

} // namespace

std::uint64_t aviFrameBytes(int width, int height)
{
    // A 5 by 3 frame takes 8 * 3 = 24 bytes; a width or height of 0 or less gives 0.
    return width <= 0 || height <= 0 ? 0 : std::uint64_t(stride8(width)) * std::uint64_t(height);
}

std::uint64_t aviFileSize(int width, int height, std::uint64_t frames)
{
    // The head, then an 8-byte chunk header and the pixels for each frame, then the idx1 header
    // and 16 bytes of index per frame.
    return kHeadBytes + frames * (kChunkHeaderBytes + aviFrameBytes(width, height)) + 8 + frames * kIndexEntryBytes;
}

AviWriter::AviWriter(Stream& out, int width, int height, int scale, const Palette& colors)
    : out_(out), width_(width), height_(height), scale_(std::max(1, scale))
{
    // The frame rectangle stores width and height as 16-bit values, so larger sizes are refused.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        throw VideoError(videomsg::SetFormatFailed, {});
    // Even a file of one frame must fit in RIFF's size limit.
    if (aviFileSize(width, height, 1) > kMaxRiffFileSize)
        throw VideoError(videomsg::AviTooLarge, {});
    frameBytes_ = std::uint32_t(aviFrameBytes(width, height));
    // Every later patch is taken relative to start_, so the file may begin anywhere in the stream.
    start_ = out_.position();

    // Frame counts and sizes are filled in by finish(); until then they are 0.
    ByteWriter head;
    head.fourcc("RIFF");
    head.u32(0);
    head.fourcc("AVI ");
    head.fourcc("LIST");
    head.u32(kHdrlListBytes);
    head.fourcc("hdrl");

    head.fourcc("avih");
    head.u32(kMainHeaderBytes);
    // The frame lasts scale_/kAviRate seconds; this is converted to microseconds, rounded to the
    // nearest.
    head.u32(std::uint32_t((std::uint64_t(scale_) * 1000000u + kAviRate / 2) / kAviRate)); // microseconds per frame
    // Maximum bytes per second: one frame's bytes times frames per second, rounded up and held
    // within 32 bits.
    head.u32(std::uint32_t(std::min<std::uint64_t>(
        0xFFFFFFFFu, (std::uint64_t(frameBytes_) * kAviRate + std::uint64_t(scale_) - 1) / std::uint64_t(scale_))));
    head.u32(0);              // padding granularity
    head.u32(kFlagHasIndex);  // flags
    head.u32(0);              // total frames
    head.u32(0);              // initial frames
    head.u32(1);              // streams
    head.u32(frameBytes_);    // suggested buffer size
    head.u32(std::uint32_t(width));
    head.u32(std::uint32_t(height));
    head.zeros(16);           // reserved

    head.fourcc("LIST");
    head.u32(kStrlListBytes);
    head.fourcc("strl");
    head.fourcc("strh");
    head.u32(kStreamHeaderBytes);
    head.fourcc("vids");
    head.u32(0);              // handler
    head.u32(0);              // flags
    head.u16(0);              // priority
    head.u16(0);              // language
    head.u32(0);              // initial frames
    head.u32(std::uint32_t(scale_));
    head.u32(kAviRate);
    head.u32(0);              // start
    head.u32(0);              // length
    head.u32(frameBytes_);    // suggested buffer size
    head.u32(0);              // quality
    head.u32(0);              // sample size
    head.u16(0);              // frame rectangle: left, top, right, bottom
    head.u16(0);
    head.u16(std::uint16_t(width));
    head.u16(std::uint16_t(height));

    head.fourcc("strf");
    head.u32(kFormatBytes);
    head.u32(40);
    head.u32(std::uint32_t(width));
    head.u32(std::uint32_t(height)); // positive: bottom-up rows
    head.u16(1);                     // planes
    head.u16(8);                     // bits per pixel
    head.u32(0);                     // no compression
    head.u32(frameBytes_);
    head.u32(0);
    head.u32(0);
    head.u32(256); // colours used
    head.u32(0);   // colours important: all
    // Palette slots beyond colors.count() stay black; each is stored as blue, green, red and a
    // zero byte.
    for (int i = 0; i < 256; ++i) {
        PaletteEntry entry{};
        if (i < colors.count())
            entry = colors[i];
        head.u32(std::uint32_t(entry.blue) | std::uint32_t(entry.green) << 8 | std::uint32_t(entry.red) << 16);
    }

    head.fourcc("LIST");
    // The movi size is 0 until finish() patches it.
    head.u32(0);
    head.fourcc("movi");
    out_.writeBuffer(head.bytes().data(), std::int64_t(head.bytes().size()));
    written_ = head.bytes().size();
    // moviList_ is the position of the movi LIST's size field, 8 bytes before the end of the head:
    // 1240 bytes after start_.
    moviList_ = start_ + std::int64_t(written_) - 8;
}

void AviWriter::addChunk(const std::uint8_t* pixels, std::uint32_t size)
{
    if (finished_)
        throw VideoError(videomsg::AddFrameFailed, {});
    // The whole file with this chunk and the index it then needs must stay within RIFF's sizes.
    const std::uint64_t frames = index_.size() + 1;
    // The check includes the idx1 header and the index entry this chunk adds, so finish() cannot
    // push the file past the limit.
    if (written_ + kChunkHeaderBytes + size + 8 + frames * kIndexEntryBytes > kMaxRiffFileSize)
        throw VideoError(videomsg::AviTooLarge, {});
    ByteWriter header;
    header.fourcc("00db");
    header.u32(size);
    // Offsets count from the "movi" code, 4 bytes after moviList_: the first chunk, at 1248, gets
    // 1248 - 1244 = 4.
    const std::uint64_t offset = written_ - (std::uint64_t(moviList_ - start_) + 4);
    out_.writeBuffer(header.bytes().data(), kChunkHeaderBytes);
    if (size > 0)
        out_.writeBuffer(pixels, size);
    index_.push_back(IndexEntry{std::uint32_t(offset), size});
    written_ += kChunkHeaderBytes + size; // size is a multiple of 4: no pad byte
}

void AviWriter::writeFrame(const Bitmap& frame)
{
    // The frame must match the header exactly in size and format, with the same padded size, or
    // the chunks would not fit the declared format.
    if (frame.width() != width_ || frame.height() != height_ || frame.pixelFormat() != pf8bit ||
        frame.imageSize() != frameBytes_)
        throw VideoError(videomsg::AddFrameFailed, {});
    // A bitmap's rows are padded to 4 bytes as a DIB's are, but stored top row first: the
    // chunk takes them in the other order.
    rows_.resize(frameBytes_);
    // The stride is the padded row length, for example 24 / 3 = 8 for a 5-pixel row.
    const std::size_t stride = frameBytes_ / std::uint32_t(height_);
    for (int y = 0; y < height_; ++y)
        std::memcpy(rows_.data() + std::size_t(height_ - 1 - y) * stride, frame.scanLine(y), stride);
    addChunk(rows_.data(), frameBytes_);
}

// An empty chunk still counts as a frame in the index, with size 0 and no key-frame flag.
void AviWriter::skipFrame() { addChunk(nullptr, 0); }

void AviWriter::finish()
{
    // A second call does nothing, so the index is never written twice.
    if (finished_)
        return;
    finished_ = true;
    // The movi size covers the "movi" code and all chunks: one 24-byte frame gives 1280 - 1240 - 4
    // = 36.
    const std::uint64_t moviBytes = written_ - std::uint64_t(moviList_ - start_) - 4;
    ByteWriter index;
    index.fourcc("idx1");
    index.u32(std::uint32_t(index_.size() * kIndexEntryBytes));
    for (const IndexEntry& entry : index_) {
        index.fourcc("00db");
        index.u32(entry.size > 0 ? kIndexKeyFrame : 0);
        index.u32(entry.offset);
        index.u32(entry.size);
    }
    out_.writeBuffer(index.bytes().data(), std::int64_t(index.bytes().size()));
    written_ += index.bytes().size();
    const std::int64_t end = out_.position();

    auto patch = [&](std::uint64_t offset, std::uint32_t value) {
        out_.setPosition(start_ + std::int64_t(offset));
        out_.writeDWord(value);
    };
    const std::uint32_t frames = frameCount();
    // RIFF's size excludes its own 8-byte header.
    patch(4, std::uint32_t(written_ - 8));
    // 48 bytes in: the RIFF header, the hdrl LIST header and code, the avih header, then 16 bytes
    // into the main header.
    patch(12 + 8 + 4 + 8 + 16, frames);                                  // avih total frames
    // 140 bytes in: past the avih, the strl LIST header and code and the strh header, then 32
    // bytes into the stream header.
    patch(12 + 8 + 4 + 8 + kMainHeaderBytes + 12 + 8 + 32, frames);      // strh length
    patch(std::uint64_t(moviList_ - start_), std::uint32_t(moviBytes)); // movi LIST size
    // The stream is left at the end of the file, after the index.
    out_.setPosition(end);
}

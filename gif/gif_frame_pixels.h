#pragma once
// The pixel indexes of a frame while they are in memory, and the counters of what the GIF
// library holds.
//
// A frame read from a file keeps its image data coded (gif_coded_pixels.h) and is decoded when
// its pixels are needed; a frame built from a bitmap, or changed, holds its pixels until its
// image's cache (gif_frame_cache.h) codes them to make room. So the pixels of a frame are not
// always there: code that reads them takes a TGIFPixels view, code that changes them a
// TGIFPixelEdit, and either keeps the pixels in memory while it lives. A view shares the buffer
// it was given: when the frame changes later, the view keeps showing the pixels it was made with.
//
// Why views and not a reference to the frame's buffer: a long animation does not fit in memory
// decoded, so the cache drops decoded frames behind the caller's back; a shared buffer stays
// valid for whoever still reads it, whatever the cache drops meanwhile.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TGIFSubImage;

// Width x Height pixel indexes, top row first, no padding; counted in GIFMemoryStatistics()
// while they live. Throws GIFException "Image too large" when the memory cannot be had.
class TGIFPixelBuffer {
public:
    explicit TGIFPixelBuffer(std::size_t size, std::uint8_t fill = 0);
    explicit TGIFPixelBuffer(std::vector<std::uint8_t> bytes);
    TGIFPixelBuffer(const TGIFPixelBuffer& other);
    TGIFPixelBuffer& operator=(const TGIFPixelBuffer&) = delete;
    ~TGIFPixelBuffer();

    std::vector<std::uint8_t> Bytes;

private:
    std::int64_t counted_ = 0;
};

// Read access to a frame's pixels. Empty for a frame without pixels.
class TGIFPixels {
public:
    TGIFPixels() = default;
    explicit TGIFPixels(std::shared_ptr<const TGIFPixelBuffer> buffer) : buffer_(std::move(buffer)) {}

    const std::uint8_t* data() const { return buffer_ ? buffer_->Bytes.data() : nullptr; }
    std::size_t size() const { return buffer_ ? buffer_->Bytes.size() : 0; }
    bool empty() const { return size() == 0; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size(); }
    std::uint8_t operator[](std::size_t i) const { return buffer_->Bytes[i]; }
    // A copy of the indexes.
    std::vector<std::uint8_t> copy() const { return buffer_ ? buffer_->Bytes : std::vector<std::uint8_t>(); }

private:
    std::shared_ptr<const TGIFPixelBuffer> buffer_;
};

// Write access to a frame's pixels (TGIFSubImage::EditPixels). The frame counts as changed from
// the moment the edit is made; its cache leaves it in memory until the edit ends.
class TGIFPixelEdit {
public:
    TGIFPixelEdit() = default;
    TGIFPixelEdit(TGIFSubImage* frame, std::uint8_t* data, std::size_t size)
        : frame_(frame), data_(data), size_(size)
    {
    }
    TGIFPixelEdit(TGIFPixelEdit&& other) noexcept { *this = std::move(other); }
    TGIFPixelEdit& operator=(TGIFPixelEdit&& other) noexcept;
    TGIFPixelEdit(const TGIFPixelEdit&) = delete;
    TGIFPixelEdit& operator=(const TGIFPixelEdit&) = delete;
    ~TGIFPixelEdit() { release(); }

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t* begin() const { return data_; }
    std::uint8_t* end() const { return data_ + size_; }
    std::uint8_t& operator[](std::size_t i) const { return data_[i]; }

private:
    void release();

    TGIFSubImage* frame_ = nullptr;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// What the GIF library holds for the frames of all images, process-wide.
struct TGIFMemoryStatistics {
    // Decoded pixel indexes alive now (in frames, caches, views and edits) and the most alive at
    // once since the last ResetGIFMemoryPeak.
    std::int64_t pixelBytes = 0;
    std::int64_t peakPixelBytes = 0;
    // Coded image data kept by frames in memory now, and the most at once since the last reset;
    // coded data written to temporary files (see gif_coded_store.h) the same way.
    std::int64_t codedBytes = 0;
    std::int64_t peakCodedBytes = 0;
    std::int64_t fileBytes = 0;
    std::int64_t peakFileBytes = 0;
    // Frames decoded again from their coded data, frames dropped from a cache to stay within its
    // budget, and changed frames coded on the way out.
    std::int64_t decodes = 0;
    std::int64_t evictions = 0;
    std::int64_t encodes = 0;
};

TGIFMemoryStatistics GIFMemoryStatistics();
// Starts new peaks at the bytes alive now.
void ResetGIFMemoryPeak();

namespace gifmemory {
// Counting, for the library's own buffers.
void addCodedBytes(std::int64_t bytes);
void addFileBytes(std::int64_t bytes);
void countDecode();
void countEviction();
void countEncode();
} // namespace gifmemory

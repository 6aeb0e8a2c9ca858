/*
 * Counts, process-wide, the bytes held in pixel buffers, coded data and temporary files, each with
 * its peak, plus the numbers of decodes, evictions and encodes. Each pixel buffer adds its
 * capacity to the counter when built and takes the same amount off when destroyed. An edit handle
 * ends its frame's edit when it is released, moved over or destroyed.
 */
#include "gif/gif_frame_pixels.h"

#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_types.h"

#include <atomic>
#include <new>

namespace {

struct Counter {
    std::atomic<std::int64_t> now{0};
    std::atomic<std::int64_t> peak{0};

    void add(std::int64_t bytes)
    {
        // fetch_add returns the old total, so adding bytes gives the new one. The loop raises the
        // peak only while the new total is higher, and a failed exchange reloads seen with the
        // peak another thread stored.
        const std::int64_t value = now.fetch_add(bytes) + bytes;
        std::int64_t seen = peak.load();
        while (value > seen && !peak.compare_exchange_weak(seen, value)) {
        }
    }
};

Counter pixelCounter;
Counter codedCounter;
Counter fileCounter;
std::atomic<std::int64_t> decodeCount{0};
std::atomic<std::int64_t> evictionCount{0};
std::atomic<std::int64_t> encodeCount{0};

// Both kinds of allocation failure become FrameTooLarge.
std::vector<std::uint8_t> allocate(std::size_t size, std::uint8_t fill)
{
    try {
        return std::vector<std::uint8_t>(size, fill);
    } catch (const std::bad_alloc&) {
        throw GIFException(gifmsg::FrameTooLarge);
    } catch (const std::length_error&) {
        throw GIFException(gifmsg::FrameTooLarge);
    }
}

} // namespace

// The amount counted is fixed at construction, so the destructor takes off exactly what was added
// even if Bytes changes later.
TGIFPixelBuffer::TGIFPixelBuffer(std::size_t size, std::uint8_t fill) : Bytes(allocate(size, fill)), counted_(std::int64_t(Bytes.capacity()))
{
    pixelCounter.add(counted_);
}

TGIFPixelBuffer::TGIFPixelBuffer(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)), counted_(std::int64_t(Bytes.capacity()))
{
    pixelCounter.add(counted_);
}

TGIFPixelBuffer::TGIFPixelBuffer(const TGIFPixelBuffer& other) : TGIFPixelBuffer(other.Bytes.size())
{
    // Delegating to the size constructor counts the copy as a buffer of its own.
    std::copy(other.Bytes.begin(), other.Bytes.end(), Bytes.begin());
}

TGIFPixelBuffer::~TGIFPixelBuffer()
{
    pixelCounter.add(-counted_);
}

TGIFPixelEdit& TGIFPixelEdit::operator=(TGIFPixelEdit&& other) noexcept
{
    if (this != &other) {
        // The edit this handle held ends first. Then the other handle's edit is taken over, and
        // the source is emptied so its destructor ends nothing.
        release();
        frame_ = other.frame_;
        data_ = other.data_;
        size_ = other.size_;
        other.frame_ = nullptr;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

void TGIFPixelEdit::release()
{
    if (frame_)
        frame_->endEdit();
    frame_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

TGIFMemoryStatistics GIFMemoryStatistics()
{
    TGIFMemoryStatistics s;
    s.pixelBytes = pixelCounter.now;
    s.peakPixelBytes = pixelCounter.peak;
    s.codedBytes = codedCounter.now;
    s.peakCodedBytes = codedCounter.peak;
    s.fileBytes = fileCounter.now;
    s.peakFileBytes = fileCounter.peak;
    s.decodes = decodeCount;
    s.evictions = evictionCount;
    s.encodes = encodeCount;
    return s;
}

void ResetGIFMemoryPeak()
{
    pixelCounter.peak = pixelCounter.now.load();
    codedCounter.peak = codedCounter.now.load();
    fileCounter.peak = fileCounter.now.load();
}

namespace gifmemory {

void addCodedBytes(std::int64_t bytes) { codedCounter.add(bytes); }
void addFileBytes(std::int64_t bytes) { fileCounter.add(bytes); }
void countDecode() { ++decodeCount; }
void countEviction() { ++evictionCount; }
void countEncode() { ++encodeCount; }

} // namespace gifmemory

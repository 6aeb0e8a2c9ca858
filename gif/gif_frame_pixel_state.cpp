// Where a frame's pixels are: decoded in memory, kept coded, or both; how they are read, changed
// and dropped to make room (see gif_frame_pixels.h and gif_frame_cache.h).

#include "gif/gif_coded_pixels.h"
#include "gif/gif_frame_cache.h"
#include "gif/gif_image.h"
#include "gif/gif_limits.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"

#include <algorithm>

namespace {

// Composes the new translation after an earlier one: entry i becomes translation[before[i]]. So if
// before maps 5 to 7 and translation maps 7 to 2, the result maps 5 to 2. With no earlier table
// the result is translation itself.
std::shared_ptr<const std::array<std::uint8_t, 256>> composed(const std::uint8_t (&translation)[256],
                                                              const std::array<std::uint8_t, 256>* before)
{
    auto table = std::make_shared<std::array<std::uint8_t, 256>>();
    for (int i = 0; i < 256; ++i)
        (*table)[std::size_t(i)] = translation[before ? (*before)[std::size_t(i)] : i];
    return table;
}

void translate(std::vector<std::uint8_t>& pixels, const std::uint8_t* table)
{
    for (std::uint8_t& p : pixels)
        p = table[p];
}

// The pixels of coded data, renumbered through remap when given.
std::shared_ptr<TGIFPixelBuffer> decoded(const TGIFCodedPixels& coded, const std::array<std::uint8_t, 256>* remap)
{
    // The buffer is sized from the coded dimensions, width times height bytes, and is renumbered
    // after decoding.
    auto buffer = std::make_shared<TGIFPixelBuffer>(std::size_t(coded.Width()) * std::size_t(coded.Height()));
    coded.Decode(buffer->Bytes.data());
    if (remap)
        translate(buffer->Bytes, remap->data());
    return buffer;
}

} // namespace

TGIFFrameCache* TGIFSubImage::cache() const
{
    TGIFImage* image = Image();
    // A frame without an image has no cache, so recount then only updates the flag.
    return image ? &image->FrameCache() : nullptr;
}

bool TGIFSubImage::Empty() const
{
    // Painter threads ask while the user-interface thread decodes: the flag, not the pointers.
    if (width_ == 0 || height_ == 0)
        return true;
    if (handedOut_)
        return !pixels_ || pixels_->Bytes.empty(); // the holder may have resized the buffer
    return !hasPixels_;
}

std::int64_t TGIFSubImage::DecodedBytes() const
{
    std::int64_t bytes = pixels_ ? std::int64_t(pixels_->Bytes.size()) : 0;
    if (bitmap_)
        bytes += std::int64_t(bitmap_->imageSize());
    if (mask_)
        bytes += std::int64_t(mask_->imageSize());
    return bytes;
}

bool TGIFSubImage::PixelsInMemory() const
{
    return pixels_ != nullptr;
}

std::int64_t TGIFSubImage::DataSize() const
{
    if (pixels_)
        return std::int64_t(pixels_->Bytes.size());
    // Coded pixels count as their decoded size without being decoded.
    return coded_ ? std::int64_t(width_) * height_ : 0;
}

void TGIFSubImage::recount(bool trim) const
{
    // hasPixels_ is what Empty reads from other threads. The cache then gets the full size of
    // pixels, bitmap and mask, and with trim makes room while keeping this frame.
    hasPixels_ = coded_ != nullptr || (pixels_ && !pixels_->Bytes.empty());
    if (TGIFFrameCache* c = cache()) {
        c->Update(*this, DecodedBytes());
        if (trim)
            c->Trim(this);
    }
}

std::shared_ptr<TGIFPixelBuffer> TGIFSubImage::decode() const
{
    return decoded(*coded_, remap_.get());
}

void TGIFSubImage::replacePixels(std::vector<std::uint8_t> bytes)
{
    // A buffer handed out by reference stays the same object, so the reference stays good.
    if (handedOut_ && pixels_)
        pixels_->Bytes = std::move(bytes);
    else
        pixels_ = std::make_shared<TGIFPixelBuffer>(std::move(bytes));
}

std::shared_ptr<const TGIFPixelBuffer> TGIFSubImage::decodedPixels() const
{
    if (pixels_) {
        // Only moves the frame to the back of the order; the pixels are already counted, so
        // nothing is trimmed.
        recount(false); // used last
        return pixels_;
    }
    if (!coded_)
        return nullptr;
    std::shared_ptr<TGIFPixelBuffer> buffer = decode();
    const TGIFFrameCache* c = cache();
    if (c && c->Deferring())
        return buffer; // a worker's own copy: nothing is kept or dropped meanwhile
    pixels_ = buffer;
    // Trim keeps this frame, so the buffer just decoded survives the room it makes.
    recount(true);
    return buffer;
}

TGIFPixels TGIFSubImage::ReadPixels() const
{
    return TGIFPixels(decodedPixels());
}

std::uint8_t TGIFSubImage::PixelAt(int x, int y) const
{
    if (x < 0 || x > width_ - 1 || y < 0 || y > height_ - 1)
        throw GIFException(gifmsg::InvalidPixelCoordinates);
    const TGIFPixels pixels = ReadPixels();
    const std::size_t at = std::size_t(y) * width_ + std::size_t(x);
    // Example: in a 4 by 3 frame, (2, 1) is index 6. A buffer shorter than the frame, as a
    // holder's resize can leave, reads 0 past its end.
    return at < pixels.size() ? pixels[at] : 0;
}

TGIFPixelBuffer& TGIFSubImage::ownPixels()
{
    // To become the owner, a coded frame decodes and a shared buffer is copied. The coded form is
    // then discarded, since the pixels in memory are now the frame's only current copy, and
    // changed_ makes a later drop code them again.
    if (!pixels_)
        pixels_ = coded_ ? decode() : std::make_shared<TGIFPixelBuffer>(std::vector<std::uint8_t>());
    else if (!handedOut_ && pixels_.use_count() > 1)
        pixels_ = std::make_shared<TGIFPixelBuffer>(*pixels_); // views and snapshots keep the old ones
    coded_.reset();
    remap_.reset();
    changed_ = true;
    return *pixels_;
}

TGIFPixelEdit TGIFSubImage::EditPixels()
{
    if (!pixels_ && !coded_)
        return {};
    // dropDecoded refuses frames with a live edit. The count is undone when decoding or allocating
    // throws, since no edit object then exists to end it.
    ++editing_;
    try {
        TGIFPixelBuffer& buffer = ownPixels();
        recount(true);
        return TGIFPixelEdit(this, buffer.Bytes.data(), buffer.Bytes.size());
    } catch (...) {
        --editing_;
        throw;
    }
}

void TGIFSubImage::endEdit()
{
    --editing_;
    // The edit may have held the cache above its budget, so ending it makes room.
    recount(true);
}

std::vector<std::uint8_t>& TGIFSubImage::Data()
{
    TGIFPixelBuffer& buffer = ownPixels();
    // handedOut_ keeps the buffer from being dropped or replaced while the reference lives; none
    // of these methods clears it.
    handedOut_ = true;
    recount(true);
    return buffer.Bytes;
}

const std::vector<std::uint8_t>& TGIFSubImage::Data() const
{
    // Read-only: the pixels stay as coded as they were; they are only kept in memory.
    if (!pixels_) {
        // Unlike the writable Data, this leaves the coded form and changed_ as they are.
        if (coded_)
            pixels_ = decode();
        else
            pixels_ = std::make_shared<TGIFPixelBuffer>(std::vector<std::uint8_t>());
    }
    handedOut_ = true;
    recount(true);
    return pixels_->Bytes;
}

void TGIFSubImage::AllocateData()
{
    FreeData();
    const std::int64_t pixels = std::int64_t(width_) * height_;
    if (pixels == 0)
        return;
    // Checked before allocating, so an oversized frame fails with FrameTooLarge rather than
    // attempting the allocation.
    if (pixels > GIFLimits().MaxFramePixels)
        throw GIFException(gifmsg::FrameTooLarge);
    // A handed-out buffer object survives FreeData with no bytes, so it is refilled in place.
    if (handedOut_ && pixels_)
        replacePixels(std::vector<std::uint8_t>(std::size_t(pixels)));
    else
        pixels_ = std::make_shared<TGIFPixelBuffer>(std::size_t(pixels));
    changed_ = true;
    recount(true);
}

void TGIFSubImage::FreeData()
{
    // Swapping with an empty vector gives up the capacity while keeping alive the object the
    // holder references.
    if (handedOut_ && pixels_)
        std::vector<std::uint8_t>().swap(pixels_->Bytes);
    else
        pixels_.reset();
    coded_.reset();
    remap_.reset();
    changed_ = false;
    recount(false);
}

void TGIFSubImage::EnsureData()
{
    if (!pixels_ && !coded_)
        AllocateData();
    // Still empty here means a zero width or height, or a handed-out buffer emptied by its holder.
    if (DataSize() == 0)
        throw GIFException(gifmsg::ImageEmpty);
}

std::uint8_t* TGIFSubImage::Scanline(int y)
{
    if (y < 0 || y > height_ - 1)
        throw GIFException(gifmsg::InvalidPixelCoordinates);
    EnsureData();
    // Rows are width bytes apart, so in a frame 10 wide row 3 starts at byte 30. Going through
    // Data hands the buffer out.
    return Data().data() + std::size_t(y) * width_;
}

std::uint8_t& TGIFSubImage::Pixels(int x, int y)
{
    if (x < 0 || x > width_ - 1)
        throw GIFException(gifmsg::InvalidPixelCoordinates);
    return Scanline(y)[x];
}

void TGIFSubImage::AssignData(std::vector<std::uint8_t> pixels)
{
    replacePixels(std::move(pixels));
    coded_.reset();
    remap_.reset();
    changed_ = true;
    // Bitmap and mask were made from the old pixels, so they are dropped and the mask is rebuilt
    // when needed.
    bitmap_.reset();
    mask_.reset();
    MaskNeeded = true;
    recount(true);
}

void TGIFSubImage::RemapPixels(const std::uint8_t (&translation)[256])
{
    // A frame can hold both forms. The decoded one is renumbered now; the coded one gets the
    // composed table applied when it is next decoded.
    if (pixels_) {
        if (!handedOut_ && pixels_.use_count() > 1)
            pixels_ = std::make_shared<TGIFPixelBuffer>(*pixels_);
        translate(pixels_->Bytes, translation);
    }
    if (coded_)
        remap_ = composed(translation, remap_.get());
}

bool TGIFSubImage::dropDecoded()
{
    if (editing_ > 0)
        return false;
    bool dropped = false;
    // Bitmap and mask can be rebuilt from the pixels, so they are dropped even from a handed-out
    // frame.
    if (bitmap_ || mask_) {
        bitmap_.reset();
        mask_.reset();
        MaskNeeded = true;
        dropped = true;
    }
    const std::int64_t size = std::int64_t(width_) * height_;
    // Only a full-size buffer that no one holds by reference is dropped. A changed one is coded
    // first so no change is lost; any earlier remap is already in its pixels.
    if (pixels_ && !handedOut_ && std::int64_t(pixels_->Bytes.size()) == size) {
        if (changed_) {
            coded_ = TGIFCodedPixels::Code(pixels_->Bytes.data(), width_, height_, Interlaced(),
                                           Image() ? Image()->CodedStore() : nullptr);
            remap_.reset();
            changed_ = false;
        }
        pixels_.reset();
        dropped = true;
    }
    recount(false);
    return dropped;
}

TGIFSubImage::Snapshot TGIFSubImage::TakeSnapshot() const
{
    Snapshot snapshot;
    if (pixels_) {
        // A buffer handed out may still change under its holder's hands: the snapshot copies it.
        snapshot.pixels_ = handedOut_ ? std::make_shared<const TGIFPixelBuffer>(*pixels_) : pixels_;
    } else if (coded_) {
        // Shares the coded data and table, so reading the snapshot decodes on its own without
        // touching the frame or its cache.
        snapshot.coded_ = coded_;
        snapshot.remap_ = remap_;
    }
    return snapshot;
}

TGIFPixels TGIFSubImage::Snapshot::Read() const
{
    if (pixels_)
        return TGIFPixels(pixels_);
    // Each read decodes again; nothing is kept.
    return coded_ ? TGIFPixels(decoded(*coded_, remap_.get())) : TGIFPixels();
}

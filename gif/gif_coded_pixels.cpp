/*
 * Holds one frame's coded image data, either in memory or in its store's temporary file, and
 * decodes or writes it on request. The constructor decides where the bytes live: with a store it
 * first asks for room in the store's memory budget and writes to the file only when that fails,
 * and without a store it counts the bytes in the global memory figures. The destructor undoes
 * whichever of the three cases applies. Code finds the largest pixel index, codes the pixels at
 * the bit depth it needs, and wraps the result. DecodeImageData reads any stream's image data,
 * following the four passes of an interlaced frame.
 */
#include "gif/gif_coded_pixels.h"

#include "gif/gif_coded_store.h"
#include "gif/gif_encoder.h"
#include "gif/lzw_decoder.h"
#include "platform/stream.h"

#include <algorithm>

TGIFCodedPixels::TGIFCodedPixels(Origin origin, std::vector<std::uint8_t> bytes, int width, int height,
                                 bool interlaced, std::uint8_t fill, int largestIndex,
                                 std::shared_ptr<TGIFCodedStore> store)
    : origin_(origin), store_(std::move(store)), size_(std::int64_t(bytes.size())), width_(width), height_(height),
      interlaced_(interlaced), fill_(fill), largestIndex_(largestIndex)
{
    if (store_ && !store_->TakeMemory(size_)) {
        // Bytes that do not fit the budget go to the file, and bytes_ stays empty.
        offset_ = store_->Write(bytes.data(), size_);
        return;
    }
    bytes_ = std::move(bytes);
    // Spare capacity is released so the memory held matches the size_ counted.
    bytes_.shrink_to_fit();
    if (!store_)
        gifmemory::addCodedBytes(size_);
}

TGIFCodedPixels::TGIFCodedPixels(std::vector<std::uint8_t> bytes, int width, int height, bool interlaced,
                                 std::uint8_t fill, std::shared_ptr<TGIFCodedStore> store)
    : TGIFCodedPixels(Origin::Read, std::move(bytes), width, height, interlaced, fill, 255, std::move(store))
{
}

TGIFCodedPixels::~TGIFCodedPixels()
{
    if (InFile())
        store_->Release(offset_, size_);
    else if (store_)
        store_->GiveBackMemory(size_);
    else
        gifmemory::addCodedBytes(-size_);
}

std::shared_ptr<const TGIFCodedPixels> TGIFCodedPixels::Code(const std::uint8_t* pixels, int width, int height,
                                                             bool interlaced, std::shared_ptr<TGIFCodedStore> store)
{
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const int largest = LargestPixel(pixels, count);
    const int bits = BitsForLargestPixel(largest);
    MemoryStream stream;
    // The code table starts with 1 << bits entries for the bit depth chosen from the largest
    // index.
    CreateEncoder(enLZW)->Compress(stream, bits, 1 << bits, pixels, interlaced, height, width);
    gifmemory::countEncode();
    return std::shared_ptr<const TGIFCodedPixels>(new TGIFCodedPixels(
        Origin::Coded, stream.takeData(), width, height, interlaced, 0, largest, std::move(store)));
}

std::vector<std::uint8_t> TGIFCodedPixels::bytes() const
{
    if (!InFile())
        return bytes_;
    std::vector<std::uint8_t> read(static_cast<std::size_t>(size_));
    store_->Read(offset_, read.data(), size_);
    return read;
}

void TGIFCodedPixels::Decode(std::uint8_t* out) const
{
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    // Filling first gives every pixel the data does not reach the fill value, because
    // DecodeImageData leaves those bytes untouched.
    std::fill_n(out, count, fill_);
    std::vector<std::uint8_t> fromFile;
    if (InFile())
        fromFile = bytes();
    const std::vector<std::uint8_t>& data = InFile() ? fromFile : bytes_;
    MemoryViewStream stream(data.data(), std::int64_t(data.size()));
    DecodeImageData(stream, out, width_, height_, interlaced_, nullptr);
    gifmemory::countDecode();
}

void TGIFCodedPixels::WriteTo(Stream& stream) const
{
    if (InFile()) {
        const std::vector<std::uint8_t> data = bytes();
        stream.writeBuffer(data.data(), size_);
    } else {
        stream.writeBuffer(bytes_.data(), size_);
    }
}

void DecodeImageData(Stream& stream, std::uint8_t* out, int width, int height, bool interlaced,
                     const TGIFItem* warnings)
{
    const int codeSize = stream.readByte();
    auto decoder = std::make_unique<TLZWDecoder>(stream, codeSize, warnings);
    if (width > 0 && height > 0) {
        if (!interlaced) {
            decoder->Decode(out, std::int64_t(width) * height);
        } else {
            // Interlaced rows arrive in four passes. For example, with height 10 they come as 0,
            // 8; then 4; then 2, 6; then 1, 3, 5, 7, 9.
            static constexpr int start[4] = {0, 4, 2, 1};
            static constexpr int step[4] = {8, 8, 4, 2};
            bool ended = false;
            for (int pass = 0; pass < 4 && !ended; ++pass)
                for (int row = start[pass]; row < height; row += step[pass]) {
                    // A row cut short ends every remaining pass, so the rows after it keep what
                    // out already held.
                    if (decoder->Decode(out + std::size_t(row) * std::size_t(width), width) < width) {
                        ended = true;
                        break;
                    }
                }
        }
    }
    // Finish runs in every case, including a frame of zero width or height.
    decoder->Finish();
}

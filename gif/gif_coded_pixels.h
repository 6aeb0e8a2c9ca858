#pragma once
// TGIFCodedPixels: the image data of one frame kept coded, to be decoded when its pixels are
// needed.
//
// Why: a minute of 1080p recording is 1,800 frames of two million pixels, 3.7 GB decoded but a
// few hundred megabytes coded. A frame read from a file therefore keeps the bytes of its image
// data exactly as the file holds them (a damaged file's damage included, so decoding them again
// gives exactly the pixels the reader gave the first time, without reporting its warnings
// twice); a changed frame that its image's cache drops is coded here with the LZW encoder,
// exactly as the writer codes it, so that writing copies those bytes instead of coding again.
//
// The bytes never change once made: frames share them (a copied frame, a snapshot of the pixels
// before an optimizer step) through shared pointers. They lie in memory or, beyond the budget of
// the image they were made for, in that image's temporary file (gif_coded_store.h).

#include "gif/gif_frame_pixels.h"

#include <cstdint>
#include <memory>
#include <vector>

class Stream;
class TGIFCodedStore;
class TGIFItem;

class TGIFCodedPixels {
public:
    enum class Origin {
        Read,  // read from a stream as they were
        Coded, // coded here by the LZW encoder at the smallest code size the pixels allow
    };

    // The image data as read: from the minimum code size byte up to the end of the data (the 0
    // terminator, or wherever the stream ended). Pixels the data does not reach get fill. Kept
    // in store (null: in memory).
    TGIFCodedPixels(std::vector<std::uint8_t> bytes, int width, int height, bool interlaced, std::uint8_t fill,
                    std::shared_ptr<TGIFCodedStore> store);
    // Codes width x height pixels into store (null: memory).
    static std::shared_ptr<const TGIFCodedPixels> Code(const std::uint8_t* pixels, int width, int height,
                                                       bool interlaced, std::shared_ptr<TGIFCodedStore> store);
    ~TGIFCodedPixels();
    TGIFCodedPixels(const TGIFCodedPixels&) = delete;
    TGIFCodedPixels& operator=(const TGIFCodedPixels&) = delete;

    // Decodes the pixels into out (Width x Height bytes), without warnings.
    void Decode(std::uint8_t* out) const;
    // Writes the bytes (minimum code size, data sub-blocks, terminator) to stream.
    void WriteTo(Stream& stream) const;

    Origin DataOrigin() const { return origin_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Interlaced() const { return interlaced_; }
    // The largest index of the pixels (Coded only; 255 for Read).
    int LargestIndex() const { return largestIndex_; }
    std::int64_t Size() const { return size_; }
    // Whether the bytes lie in the store's file rather than in memory.
    bool InFile() const { return offset_ >= 0; }

private:
    TGIFCodedPixels(Origin origin, std::vector<std::uint8_t> bytes, int width, int height, bool interlaced,
                    std::uint8_t fill, int largestIndex, std::shared_ptr<TGIFCodedStore> store);
    // The bytes, read from the file when they lie there.
    std::vector<std::uint8_t> bytes() const;

    Origin origin_;
    std::shared_ptr<TGIFCodedStore> store_;
    std::vector<std::uint8_t> bytes_; // in memory; empty when in the file
    std::int64_t offset_ = -1;        // in the store's file; -1 when in memory
    std::int64_t size_ = 0;
    int width_;
    int height_;
    bool interlaced_;
    std::uint8_t fill_;
    int largestIndex_;
};

// Reads image data from stream (minimum code size, data sub-blocks, terminator) into out, width x
// height pixels in the frame's row order (interlaced: rows 0, 8, ...; 4, 12, ...; 2, 6, ...;
// 1, 3, ...). Pixels the data does not reach keep what out held. Leaves the stream right after
// the image data. Warnings go to warnings when it is given; errors are thrown (GIFException).
void DecodeImageData(Stream& stream, std::uint8_t* out, int width, int height, bool interlaced,
                     const TGIFItem* warnings);

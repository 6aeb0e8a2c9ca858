/*
 * Runs the part of GIF image-data encoding that the RLE and LZW encoders share. Compress sets up
 * the code widths and the bit bucket, and points writer_ at a sub-block writer over the target for
 * the length of the call. The subclass's CompressPixels then emits codes through Output, after
 * which Compress writes the end code and the block terminator. Free helpers size pixel data in
 * bits, and CreateEncoder picks the subclass.
 */
#include "gif/gif_encoder.h"

#include "gif/gif_messages.h"
#include "gif/lzw_encoder.h"
#include "gif/rle_encoder.h"
#include "platform/stream.h"

#include <algorithm>

void TGIFEncoder::Compress(Stream& target, int bitsPerPixel, int colorCount, const std::uint8_t* pixels,
                           bool interlaced, int height, int width)
{
    // GIF needs a minimum code size of at least 2, so 1 bit per pixel is raised to 2. Codes then
    // start 3 bits wide, with clear code 4, end code 5 and first free code 6.
    bitsPerPixel_ = bitsPerPixel < 2 ? 2 : bitsPerPixel;
    colorLimit_ = colorCount;
    pixels_ = pixels;
    interlaced_ = interlaced;
    height_ = height;
    width_ = width;
    initialWidth_ = bitsPerPixel_ + 1;
    target.writeByte(std::uint8_t(bitsPerPixel_));
    codeWidth_ = initialWidth_;
    largestCode_ = (1 << codeWidth_) - 1;
    clearCode_ = 1 << (initialWidth_ - 1);
    endCode_ = clearCode_ + 1;
    firstFreeCode_ = clearCode_ + 2;
    bucket_ = 0;
    bitCount_ = 0;
    justCleared_ = false;

    TGIFWriter writer(target);
    writer.OnWarning = OnWarning;
    writer_ = &writer;
    // writer_ points at a local, so this guard resets it on every exit, including an exception.
    struct Detach {
        TGIFWriter*& w;
        ~Detach() { w = nullptr; }
    } detach{writer_};
    if (pixels && height > 0 && width > 0)
        CompressPixels();
    // The end code is written even with no pixels, and OutputBits then flushes its partial byte.
    Output(endCode_);
    writer.Flush();
    // The zero-length sub-block ends the image data.
    target.writeByte(0);
}

void TGIFEncoder::Output(int code)
{
    OutputBits(code);
}

void TGIFEncoder::Clear()
{
    justCleared_ = true;
    Output(clearCode_);
}

void TGIFEncoder::ColorError() const
{
    throw GIFException(gifmsg::ColorNotInTable);
}

int LargestPixel(const std::uint8_t* pixels, std::size_t count)
{
    std::uint8_t largest = 0; // a plain loop, which the compiler vectorizes
    for (std::size_t i = 0; i < count; ++i)
        largest = std::max(largest, pixels[i]);
    return largest;
}

int BitsForLargestPixel(int largest)
{
    int bits = 1;
    // Example: a largest index of 5 needs 3 bits, since 2^2 = 4 is not above 5. A largest index of
    // 0 still gives 1.
    while ((1 << bits) <= largest)
        ++bits;
    return bits;
}

int BitsForPixels(const std::uint8_t* pixels, std::size_t count)
{
    return BitsForLargestPixel(LargestPixel(pixels, count));
}

std::unique_ptr<TGIFEncoder> CreateEncoder(TGIFEncoding encoding)
{
    if (encoding == enRLE)
        return std::make_unique<TRLEEncoder>();
    return std::make_unique<TLZWEncoder>();
}

#include "gif/gif_sub_image.h"

#include "gif/gif_coded_pixels.h"
#include "gif/gif_encoder.h"
#include "gif/gif_extension.h"
#include "gif/gif_frame_cache.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_limits.h"
#include "gif/gif_messages.h"
#include "gif/gif_stream_io.h"
#include "platform/bitmap.h"
#include "platform/palette.h"
#include "platform/stream.h"

#include <algorithm>
#include <cstring>
#include <new>

TGIFSubImage::TGIFSubImage(TGIFImage* image) : TGIFItem(image), colorMap_(this), extensions_(image, this) {}

TGIFSubImage::~TGIFSubImage()
{
    Clear();
    if (TGIFFrameCache* c = cache())
        c->Update(*this, 0);
}

void TGIFSubImage::Clear()
{
    extensions_.Clear();
    colorMap_.Clear();
    FreeData();
    height_ = 0;
    width_ = 0;
    Transparent = false;
    GraphicControl = nullptr;
    FreeBitmap();
    FreeMask();
}

void TGIFSubImage::SetInterlaced(bool value)
{
    packedFields_ = std::uint8_t(value ? packedFields_ | 0x40 : packedFields_ & ~0x40);
}

void TGIFSubImage::SetBounds(int left, int top, int width, int height)
{
    auto toWord = [](int v) { return std::uint16_t(std::clamp(v, 0, 0xFFFF)); };
    const bool resized = toWord(width) != width_ || toWord(height) != height_;
    left_ = toWord(left);
    top_ = toWord(top);
    width_ = toWord(width);
    height_ = toWord(height);
    if (resized) {
        FreeBitmap();
        FreeMask();
        FreeData();
        AllocateData();
    }
    TGIFImage* image = Image();
    if (!image)
        return;
    bool warned = false;
    TGIFHeader& header = image->Header();
    if (header.ScreenWidth < left_ + width_) {
        if (header.ScreenWidth >= 1) {
            Warning(1, gifmsg::WidthTooSmall);
            warned = true;
        }
        header.ScreenWidth = std::uint16_t(std::min(left_ + width_, 0xFFFF));
    }
    if (header.ScreenHeight < top_ + height_) {
        if (header.ScreenHeight > 0) {
            Warning(1, gifmsg::HeightTooSmall);
            warned = true;
        }
        header.ScreenHeight = std::uint16_t(std::min(top_ + height_, 0xFFFF));
    }
    if (warned)
        Warning(1, gifmsg::ImageExceedsScreen);
}

TGIFColorMap& TGIFSubImage::ActiveColorMap()
{
    TGIFImage* image = Image();
    if (colorMap_.Count() == 0 && image && image->GlobalColorMap().Count() > 0)
        return image->GlobalColorMap();
    return colorMap_;
}

TGIFFormatVersion TGIFSubImage::RequiredVersion() const
{
    if (colorMap_.Sorted())
        return fv89a;
    TGIFFormatVersion version = fv87a;
    for (int i = 0; i < extensions_.Count(); ++i)
        version = std::max(version, extensions_.Items(i).RequiredVersion());
    return version;
}

void TGIFSubImage::UpdatePackedFields() const
{
    if (colorMap_.Count() > 0) {
        std::uint8_t packed = std::uint8_t((packedFields_ & 0x58) | 0x80);
        if (colorMap_.Sorted())
            packed |= 0x20;
        packed |= std::uint8_t((colorMap_.BitsPerPixel() - 1) & 7);
        packedFields_ = packed;
    } else {
        packedFields_ &= 0x58;
    }
}

void TGIFSubImage::FreeBitmap()
{
    if (!bitmap_)
        return;
    bitmap_.reset();
    recount(false);
}

void TGIFSubImage::FreeMask()
{
    MaskNeeded = true;
    if (!mask_)
        return;
    mask_.reset();
    recount(false);
}

void TGIFSubImage::ResetPalette()
{
    palette_.reset();
}

void TGIFSubImage::Assign(const TGIFSubImage& source)
{
    if (&source == this)
        return;
    Clear();
    if (source.Empty())
        return;
    separator_ = source.separator_;
    left_ = source.left_;
    top_ = source.top_;
    width_ = source.width_;
    height_ = source.height_;
    packedFields_ = source.packedFields_;
    Transparent = source.Transparent;
    // The coded data is shared; decoded pixels too unless the source handed its buffer out
    // (changes through either frame copy the buffer first).
    coded_ = source.coded_;
    remap_ = source.remap_;
    changed_ = source.changed_;
    if (source.pixels_)
        pixels_ = source.handedOut_ ? std::make_shared<TGIFPixelBuffer>(*source.pixels_) : source.pixels_;
    colorMap_.Assign(source.colorMap_);
    if (source.extensions_.Count() > 0) {
        MemoryStream copy;
        source.extensions_.SaveToStream(copy);
        copy.writeByte(0x2C); // ends the list for the reader
        copy.setPosition(0);
        extensions_.LoadFromStream(copy, this);
    }
    if (source.bitmap_)
        bitmap_ = std::make_unique<::Bitmap>(*source.bitmap_);
    recount(true);
}

// Writing -----------------------------------------------------------------------------------

void TGIFSubImage::SaveToStream(Stream& stream) const
{
    saveTo(stream, nullptr);
}

void TGIFSubImage::saveTo(Stream& stream, const std::vector<std::uint8_t>* codedData) const
{
    extensions_.SaveToStream(stream);
    if (Empty())
        return;
    if (DataSize() != std::int64_t(width_) * height_)
        throw GIFException(gifmsg::DataSizeMismatch);
    UpdatePackedFields();
    std::uint8_t descriptor[10];
    // The reader takes whatever byte stands in front of a descriptor; a file always gets ",".
    descriptor[0] = 0x2C;
    gifio::writeWord(descriptor + 1, left_);
    gifio::writeWord(descriptor + 3, top_);
    gifio::writeWord(descriptor + 5, width_);
    gifio::writeWord(descriptor + 7, height_);
    descriptor[9] = packedFields_;
    stream.writeBuffer(descriptor, 10);
    colorMap_.SaveToStream(stream);
    if (codedData)
        stream.writeBuffer(codedData->data(), std::int64_t(codedData->size()));
    else if (const TGIFCodedPixels* mine = writableCoding())
        mine->WriteTo(stream);
    else
        codeImageData(stream, true);
}

const TGIFCodedPixels* TGIFSubImage::writableCoding() const
{
    if (!coded_ || changed_ || remap_ || coded_->DataOrigin() != TGIFCodedPixels::Origin::Coded)
        return nullptr;
    if (coded_->Interlaced() != Interlaced() || coded_->Width() != width_ || coded_->Height() != height_)
        return nullptr;
    // The writer codes with the smallest code size the pixels allow, which is the coding's own,
    // and fails on a pixel past the colour count: then it must code (and fail) itself.
    const TGIFImage* image = Image();
    if (image && image->Encoding == enRLE)
        return nullptr;
    const int colors = colorMap_.Count() > 0 ? colorMap_.Count() : 1 << (image ? image->BitsPerPixel() : 0);
    if (coded_->LargestIndex() >= colors)
        return nullptr;
    return coded_.get();
}

void TGIFSubImage::codeImageData(Stream& stream, bool reportWarnings) const
{
    int bits;
    int colors;
    if (colorMap_.Count() > 0) {
        bits = colorMap_.BitsPerPixel();
        colors = colorMap_.Count();
    } else {
        bits = Image() ? Image()->BitsPerPixel() : 0;
        colors = 1 << bits;
    }
    const TGIFPixels pixels = ReadPixels();
    // The codes need room only for the largest index the frame uses: a frame of few colours
    // under a large table codes with a smaller minimum code size.
    if (!pixels.empty()) {
        const int needed = BitsForPixels(pixels.data(), pixels.size());
        if (needed < bits)
            bits = needed; // every index is below 2^needed <= 2^bits, so inside the table
    }
    const TGIFImage* image = Image();
    TGIFWarning warning;
    if (image && reportWarnings)
        warning = [image](const TGIFObject* sender, int severity, const std::string& message) {
            image->Warning(sender, severity, message);
        };
    std::unique_ptr<TGIFEncoder> encoder = CreateEncoder(image ? image->Encoding : enLZW);
    encoder->OnWarning = std::move(warning);
    encoder->Compress(stream, bits, colors, pixels.data(), Interlaced(), height_, width_);
}

// Reading -----------------------------------------------------------------------------------

void TGIFSubImage::LoadFromStream(Stream& stream)
{
    Clear();
    extensions_.LoadFromStream(stream, this);
    const int next = stream.readByte();
    if (next < 0)
        return;
    gifio::stepBack(stream);
    if (next == 0x3B || next == 0)
        return; // only extensions: an empty frame

    std::uint8_t descriptor[10];
    gifio::readExact(stream, descriptor, 10);
    separator_ = descriptor[0];
    left_ = gifio::readWord(descriptor + 1);
    top_ = gifio::readWord(descriptor + 3);
    width_ = gifio::readWord(descriptor + 5);
    height_ = gifio::readWord(descriptor + 7);
    packedFields_ = descriptor[9];
    if (packedFields_ & 0x80)
        colorMap_.LoadFromStream(stream, 2 << (packedFields_ & 7));
    const bool zeroSize = width_ == 0 || height_ == 0;
    if (zeroSize)
        Warning(1, gifmsg::ZeroSizeImage);
    if (!hasImageData(stream)) {
        // A descriptor at the end of the file or right in front of the next block: an empty
        // frame (its size 0, so that no one looks for pixels it does not have).
        Warning(1, gifmsg::MissingImageData);
        width_ = 0;
        height_ = 0;
        return;
    }
    if (zeroSize) {
        // Nothing to show (other decoders draw nothing either): an empty frame whose image
        // data is passed over.
        stream.readByte(); // the minimum code size
        if (!gifio::skipSubBlocks(stream))
            Warning(1, gifmsg::PrematureEnd);
        return;
    }
    readPixels(stream);
}

bool TGIFSubImage::hasImageData(Stream& stream)
{
    const int codeSize = stream.readByte();
    if (codeSize < 0)
        return false;
    gifio::stepBack(stream);
    // The bytes that start the next block cannot be minimum code sizes (all lie above the
    // largest); any other invalid size is the decoder's to refuse.
    return codeSize != 0x21 && codeSize != 0x2C && codeSize != 0x3B;
}

void TGIFSubImage::readPixels(Stream& stream)
{
    TGIFImage* image = Image();
    const std::int64_t pixels = std::int64_t(width_) * height_;
    if (pixels > GIFLimits().MaxFramePixels)
        throw GIFException(gifmsg::FrameTooLarge);
    const int t = TransparentIndex();
    const std::uint8_t fill = std::uint8_t(t != NoTransparentIndex ? t : 0);
    // The data is decoded now, so that every warning and error of the file is reported while it
    // is read; the pixels are kept while the image's cache has room, else they go into a
    // buffer the image reuses for the next frame. The coded bytes are kept either way.
    const TGIFFrameCache* c = cache();
    std::shared_ptr<TGIFPixelBuffer> kept;
    std::uint8_t* out;
    if (!image || !c || c->HasRoom(pixels)) {
        kept = std::make_shared<TGIFPixelBuffer>(std::size_t(pixels), fill);
        out = kept->Bytes.data();
    } else {
        out = image->readBuffer(std::size_t(pixels), fill);
    }
    const std::int64_t start = stream.position();
    DecodeImageData(stream, out, width_, height_, Interlaced(), this);
    const std::int64_t end = stream.position();
    std::vector<std::uint8_t> bytes(std::size_t(end - start));
    stream.setPosition(start);
    stream.readBuffer(bytes.data(), end - start);
    coded_ = std::make_shared<TGIFCodedPixels>(std::move(bytes), width_, height_, Interlaced(), fill,
                                               image ? image->CodedStore() : nullptr);
    pixels_ = std::move(kept);
    changed_ = false;
    handedOut_ = false;
    recount(false);
}

int TGIFSubImage::TransparentIndex() const
{
    return Transparent && GraphicControl ? int(GraphicControl->TransparentColorIndex()) : NoTransparentIndex;
}

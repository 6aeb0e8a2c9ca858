/*
 * Reads and writes the GIF signature, version and logical screen descriptor, plus the global
 * colour table when bit 7 of the packed byte says one follows. Saving first rebuilds the packed
 * byte from the table and the owning image, then writes the higher of the image's and the header's
 * required version. Loading accepts the signature in any letter case, retries once four bytes
 * further on, and takes the table size from the low three packed bits.
 */
#include "gif/gif_header.h"

#include "gif/gif_image.h"
#include "gif/gif_messages.h"
#include "gif/gif_stream_io.h"
#include "platform/ascii_case.h"
#include "platform/stream.h"

#include <algorithm>
#include <cstring>

TGIFHeader::TGIFHeader(TGIFImage* image) : TGIFItem(image), colorMap_(this) {}

TGIFHeader::~TGIFHeader() = default;

void TGIFHeader::Clear()
{
    colorMap_.Clear();
    ScreenWidth = 0;
    ScreenHeight = 0;
    PackedFields = 0;
    BackgroundIndex = 0;
    AspectRatio = 0;
}

void TGIFHeader::Assign(const TGIFHeader& source)
{
    if (&source == this)
        return;
    colorMap_.Assign(source.colorMap_);
    ScreenWidth = source.ScreenWidth;
    ScreenHeight = source.ScreenHeight;
    PackedFields = source.PackedFields;
    BackgroundIndex = source.BackgroundIndex;
    AspectRatio = source.AspectRatio;
}

void TGIFHeader::Assign(const TGIFColorMap& source)
{
    Clear();
    colorMap_.Assign(source);
}

void TGIFHeader::UpdatePackedFields() const
{
    std::uint8_t packed = 0;
    // Bit 7 flags a global table, bit 3 its sort, bits 4..6 the colour resolution and bits 0..2
    // the bits per pixel minus one. Example: a 4-bit table in an image of colour resolution 3
    // gives 0x80 | 0x30 | 0x03 = 0xB3.
    const bool present = colorMap_.Count() > 0;
    if (present) {
        packed |= 0x80;
        if (colorMap_.Sorted())
            packed |= 0x08;
    }
    const TGIFImage* image = Image();
    const int resolution = image ? image->ColorResolution() : colorMap_.BitsPerPixel() - 1;
    // A negative resolution is raised to 0 before masking, so it cannot set all three bits.
    packed |= std::uint8_t((std::max(resolution, 0) & 7) << 4);
    const int bits = present ? colorMap_.BitsPerPixel() : (image ? image->BitsPerPixel() : 0);
    // With neither a table nor an image, bits is 0 and (0 - 1) & 7 stores 7 in the size field.
    packed |= std::uint8_t((bits - 1) & 7);
    PackedFields = packed;
}

TGIFFormatVersion TGIFHeader::RequiredVersion() const
{
    // The sorted flag and the pixel aspect ratio exist only from 89a on.
    return colorMap_.Sorted() || AspectRatio != 0 ? fv89a : fv87a;
}

void TGIFHeader::SaveToStream(Stream& stream) const
{
    TGIFFormatVersion version = Image() ? Image()->RequiredVersion() : fvUnknown;
    // An image without frames reports fvUnknown and cannot be saved; otherwise the header can
    // raise the version, e.g. 87a frames with a non-zero AspectRatio are written as 89a.
    if (version == fvUnknown)
        throw GIFException(gifmsg::UnsupportedVersion);
    version = std::max(version, RequiredVersion());
    UpdatePackedFields();
    std::uint8_t bytes[13];
    std::memcpy(bytes, "GIF", 3);
    std::memcpy(bytes + 3, versionText(version), 3);
    gifio::writeWord(bytes + 6, ScreenWidth);
    gifio::writeWord(bytes + 8, ScreenHeight);
    bytes[10] = PackedFields;
    bytes[11] = BackgroundIndex;
    bytes[12] = AspectRatio;
    stream.writeBuffer(bytes, 13);
    // Tests the freshly computed flag, so an empty table writes nothing after the descriptor.
    if (PackedFields & 0x80)
        colorMap_.SaveToStream(stream);
}

void TGIFHeader::LoadFromStream(Stream& stream)
{
    auto isSignature = [](const std::uint8_t* b) {
        return equalsIgnoringAsciiCase(std::string_view(reinterpret_cast<const char*>(b), 3), "GIF");
    };
    const std::int64_t start = stream.position();
    std::uint8_t signature[6];
    gifio::readExact(stream, signature, 6);
    if (!isSignature(signature)) {
        // Some files carry four bytes of other data in front of the signature.
        stream.setPosition(start);
        // Skips four bytes from the start rather than from after the failed read, so the second
        // try reads bytes 4..9.
        gifio::skip(stream, 4);
        gifio::readExact(stream, signature, 6);
        if (!isSignature(signature))
            throw GIFException(gifmsg::InvalidSignature);
    }
    std::uint8_t descriptor[7];
    gifio::readExact(stream, descriptor, 7);
    ScreenWidth = gifio::readWord(descriptor);
    ScreenHeight = gifio::readWord(descriptor + 2);
    PackedFields = descriptor[4];
    BackgroundIndex = descriptor[5];
    AspectRatio = descriptor[6];
    if (PackedFields & 0x80)
        colorMap_.LoadFromStream(stream, 2 << (PackedFields & 7));
    else
        colorMap_.Clear();
}

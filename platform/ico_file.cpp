/*
 * Reads and writes icon files. readIcon loads the whole stream, ranks the directory's images
 * through describe, and decodes the winner as PNG through Qt or as a DIB through the bitmap
 * reader, giving a 24-bit image and a 1-bit mask in which index 1 is transparent. Icon's
 * constructor brings any image and mask to that form and chooses a key colour that no opaque pixel
 * uses; toBitmap and draw paint transparent pixels in it. saveToStream writes a single 24-bit DIB
 * image with its AND mask.
 */
#include "platform/ico_file.h"

#include "platform/bmp_file.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/image_file.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Byte sizes of the directory header (reserved, type, count) and of each directory entry.
constexpr std::size_t kDirHeaderSize = 6;
constexpr std::size_t kDirEntrySize = 16;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

[[noreturn]] void fail(const char* message) { throw EInvalidGraphic(message); }

// Little-endian readers for directory and DIB fields; be32 reads big-endian PNG fields.
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint32_t be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
void put16(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// The size is checked first, so a short image is never compared past its end.
bool isPng(const std::uint8_t* data, std::size_t size)
{
    return size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

// Used by both decoders before any pixel memory is allocated.
void checkIconSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        fail("Invalid icon dimensions");
    if (width > Icon::kMaxDimension || height > Icon::kMaxDimension)
        fail("Icon image is too large");
}

// One image of the directory, with the size and depth it really has where that can be seen.
struct Candidate {
    // Offset and byte size as the entry states them; readIcon checks that they lie inside the
    // file.
    std::size_t offset = 0;
    std::size_t size = 0;
    // Width times height ranks first, bits second.
    std::int64_t area = 0;
    int bits = 0;
};

// Reads a 16-byte directory entry, where a width or height of 0 means 256 and a zero bit count
// falls back on the colour count (2 colours give 1 bit, 16 give 4, 0 or more give 8). When the
// image lies inside the file, the size and depth from the image's own header replace the entry's.
Candidate describe(const std::uint8_t* entry, const std::vector<std::uint8_t>& file)
{
    Candidate c;
    c.offset = le32(entry + 12);
    c.size = le32(entry + 8);
    int width = entry[0] == 0 ? 256 : entry[0];
    int height = entry[1] == 0 ? 256 : entry[1];
    c.bits = le16(entry + 6);
    if (c.bits == 0) {
        const int colors = entry[2];
        c.bits = colors == 0 ? 8 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
    }
    // Written as a subtraction so that offset plus size cannot overflow.
    if (c.offset <= file.size() && c.size <= file.size() - c.offset) {
        const std::uint8_t* p = file.data() + c.offset;
        // 26 bytes reach the IHDR colour-type byte: signature 8, chunk length 4, type 4, then
        // width at 16, height at 20, depth at 24, colour type at 25.
        if (isPng(p, c.size) && c.size >= 26) {
            // IHDR: width, height, bit depth, colour type.
            width = int(std::min<std::uint32_t>(be32(p + 16), 1u << 20));
            // Both sides are capped at 2^20, so the area fits in int64 and the int conversion
            // stays non-negative.
            height = int(std::min<std::uint32_t>(be32(p + 20), 1u << 20));
            // Channels for PNG colour types 0 grey, 2 RGB, 4 grey with alpha and 6 RGBA, with 0
            // for the undefined types 1 and 5; palette type 3 counts its depth once. Types above 6
            // read as type 0. Example: type 6 at depth 8 gives 32 bits.
            static constexpr int channels[7] = {1, 0, 3, 1, 2, 0, 4};
            const int type = p[25] <= 6 ? p[25] : 0;
            c.bits = p[24] * (type == 3 ? 1 : channels[type]);
        } else if (c.size >= 16 && le32(p) >= 16) {
            width = int(std::clamp<std::int64_t>(std::int32_t(le32(p + 4)), 0, 1 << 20));
            height = int(std::clamp<std::int64_t>(std::int32_t(le32(p + 8)) / 2, 0, 1 << 20));
            c.bits = le16(p + 14);
        }
    }
    c.area = std::int64_t(width) * height;
    return c;
}

// Reads the PNG's header size, checks it before decoding, then marks each pixel with alpha below
// 128 as transparent in the mask.
Icon decodePng(const std::uint8_t* data, std::size_t size)
{
    // fromRawData wraps the bytes without copying; data outlives the buffer and reader, which end
    // with this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize dims = reader.size();
    if (!dims.isValid())
        fail("Invalid PNG image in icon file");
    checkIconSize(dims.width(), dims.height());
    // The allocation limit is raised only after checkIconSize has passed.
    allowQtImagesOfBitmapSize();
    const QImage read = reader.read();
    // A decoded size that differs from the header size counts as damage.
    if (read.isNull() || read.width() != dims.width() || read.height() != dims.height())
        fail("Invalid PNG image in icon file");
    const QImage argb = read.convertToFormat(QImage::Format_ARGB32);
    Bitmap image(argb.width(), argb.height(), pf24bit);
    Bitmap mask(argb.width(), argb.height(), pf1bit);
    mask.fill(clBlack);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* out = image.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            // Bitmap rows hold blue, green, red.
            out[3 * x] = std::uint8_t(qBlue(in[x]));
            out[3 * x + 1] = std::uint8_t(qGreen(in[x]));
            out[3 * x + 2] = std::uint8_t(qRed(in[x]));
            if (qAlpha(in[x]) < 128)
                mask.setPixelIndex(x, y, 1);
        }
    }
    return Icon(image, mask);
}

// Decodes a DIB image: colour rows from header.end, then a bottom-up 1-bit AND mask. Any non-zero
// alpha from the pixel decoder makes alpha below 128 the transparency and leaves the AND mask
// unread; otherwise the mask's set bits mark transparency.
Icon decodeDibIcon(std::vector<std::uint8_t> data)
{
    const DibHeader header =
        parseDibHeader(data.data(), data.size(), std::numeric_limits<std::size_t>::max(), true);
    checkIconSize(header.width, header.height);
    const int width = header.width;
    const int height = header.height;
    const std::int64_t size = std::int64_t(data.size());
    const std::int64_t colorBytes = std::int64_t(dibStride(width, header.bitCount)) * height;
    const std::int64_t maskStride = dibStride(width, 1);
    // colorEnd is where the AND mask begins.
    const std::int64_t colorEnd = std::int64_t(header.end) + colorBytes;

    // Checked before decoding, so all colour rows are present.
    if (colorEnd > size)
        fail("Icon file is truncated");

    MemoryStream stream(std::move(data));
    stream.setPosition(std::int64_t(header.end));
    std::vector<std::uint8_t> alpha;
    Bitmap image = decodeDibPixels(header, stream, size - std::int64_t(header.end), height, &alpha);
    image.setPixelFormat(pf24bit);
    // No alpha values, or only zeros, means the AND mask decides.
    const bool useAlpha = std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; });

    Bitmap mask(width, height, pf1bit);
    mask.fill(clBlack);
    if (useAlpha) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 128)
                    mask.setPixelIndex(x, y, 1);
    } else {
        // The mask is required only in this branch, so an image with usable alpha loads even
        // without one.
        if (size - colorEnd < maskStride * height)
            fail("Icon file is truncated");
        // Read through the stream because data was moved into it.
        const std::uint8_t* rows = stream.memory() + colorEnd;
        for (int r = 0; r < height; ++r) {
            // Bottom-up rows, one bit per pixel, most significant bit first.
            const std::uint8_t* row = rows + maskStride * r;
            // File row r is image row height - 1 - r; with height 32 the first stored row is y =
            // 31.
            const int y = height - 1 - r;
            for (int x = 0; x < width; ++x)
                if (row[x / 8] & (0x80 >> (x % 8)))
                    mask.setPixelIndex(x, y, 1);
        }
    }
    return Icon(image, mask);
}

} // namespace

// Copies the image as opaque 24-bit and builds a 1-bit mask of its size: an indexed mask marks
// transparency by a non-zero index, a 24-bit mask by any colour other than black.
Icon::Icon(const Bitmap& image, const Bitmap& mask) : image_(image)
{
    image_.setPixelFormat(pf24bit);
    // The image's own transparency flag is cleared; only the mask decides.
    image_.setTransparent(false);
    mask_ = Bitmap(image_.width(), image_.height(), pf1bit);
    mask_.fill(clBlack);
    const bool indexed = mask.pixelFormat() != pf24bit;
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) {
            const bool transparent = indexed ? mask.pixelIndex(x, y) != 0 : (mask.pixel(x, y) & 0xFFFFFF) != clBlack;
            if (x < mask.width() && y < mask.height() && transparent)
                mask_.setPixelIndex(x, y, 1);
        }
    // Every new image and mask gets a freshly chosen key.
    chooseKeyColor();
}

// Picks key_ as a colour no opaque pixel has, so painting transparent pixels in it and drawing
// with it as the transparent colour hides exactly the masked pixels.
void Icon::chooseKeyColor()
{
    // Colours of the opaque pixels, one bit per possible colour.
    std::vector<std::uint64_t> used((std::size_t(1) << 24) / 64, 0);
    // 2^24 bits in 2^18 words, 2 MB: one bit per 24-bit colour.
    for (int y = 0; y < image_.height(); ++y) {
        const std::uint8_t* row = image_.scanLine(y);
        for (int x = 0; x < image_.width(); ++x) {
            if (isTransparentAt(x, y))
                continue;
            const TColor c = rgbColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            used[c / 64] |= std::uint64_t(1) << (c % 64);
        }
    }
    auto isFree = [&](TColor c) { return (used[c / 64] & (std::uint64_t(1) << (c % 64))) == 0; };
    // The preferred keys are tried in order; the first unused one wins.
    for (TColor c : {clFuchsia, clLime, clAqua, TColor(0xFE00FE), TColor(0x010203)}) {
        if (isFree(c)) {
            key_ = c;
            return;
        }
    }
    // An icon has at most 4096 × 4096 = 2^24 pixels, so a free colour exists unless every
    // pixel is opaque, and then the key is never seen.
    for (TColor c = 0; c < (TColor(1) << 24); ++c) {
        if (isFree(c)) {
            key_ = c;
            return;
        }
    }
    key_ = clFuchsia;
}

// Returns the 24-bit image with every transparent pixel painted in key_.
Bitmap Icon::toBitmap() const
{
    Bitmap result(image_);
    for (int y = 0; y < result.height(); ++y) {
        std::uint8_t* row = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x)
            if (isTransparentAt(x, y)) {
                row[3 * x] = blueOf(key_);
                row[3 * x + 1] = greenOf(key_);
                row[3 * x + 2] = redOf(key_);
            }
    }
    // An empty icon stays non-transparent; otherwise the flag follows pixel (0, height() - 1).
    result.setTransparent(!empty() && isTransparentAt(0, height() - 1));
    return result;
}

void Icon::draw(Canvas& canvas, const Rect& rect) const
{
    if (empty())
        return;
    // Builds a new key-painted bitmap on every call.
    canvas.stretchDrawTransparent(rect, toBitmap(), key_);
}

void Icon::loadFromStream(Stream& stream)
{
    // Decodes into a temporary, so a read that throws leaves this icon unchanged.
    Icon loaded = readIcon(stream);
    image_ = std::move(loaded.image_);
    mask_ = std::move(loaded.mask_);
    key_ = loaded.key_;
    changed();
}

// Writes one directory entry, a 40-byte info header, bottom-up colour rows and then bottom-up AND
// mask rows (1 for transparent); an empty icon writes nothing.
void Icon::saveToStream(Stream& stream) const
{
    if (empty())
        return;
    const int width = image_.width();
    const int height = image_.height();
    const std::uint32_t colorStride = std::uint32_t(dibStride(width, 24));
    const std::uint32_t maskStride = std::uint32_t(dibStride(width, 1));
    // imageBytes is both the entry's size and, less the 40-byte header, the header's image size.
    const std::uint32_t imageBytes = 40 + (colorStride + maskStride) * std::uint32_t(height);

    std::vector<std::uint8_t> out;
    out.reserve(kDirHeaderSize + kDirEntrySize + imageBytes);
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, 1); // one image
    // Sides of 256 or more are stored as 0, which describe reads back as 256.
    out.push_back(std::uint8_t(width >= 256 ? 0 : width));
    out.push_back(std::uint8_t(height >= 256 ? 0 : height));
    out.push_back(0); // colour count: none
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, 24); // bits
    put32(out, imageBytes);
    // The image starts right after the single entry, at byte 22.
    put32(out, std::uint32_t(kDirHeaderSize + kDirEntrySize));

    put32(out, 40);
    put32(out, std::uint32_t(width));
    // Doubled to cover colour and mask rows, as describe halves it.
    put32(out, std::uint32_t(height) * 2);
    put16(out, 1);
    put16(out, 24);
    put32(out, kBiRgb);
    put32(out, imageBytes - 40);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);

    // Colour rows bottom-up, transparent pixels black (as the AND/XOR drawing expects).
    for (int y = height - 1; y >= 0; --y) {
        // resize with 0 pads each row and leaves transparent pixels black.
        const std::size_t start = out.size();
        out.resize(start + colorStride, 0);
        const std::uint8_t* row = image_.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (!isTransparentAt(x, y))
                std::memcpy(&out[start + 3 * std::size_t(x)], row + 3 * x, 3);
    }
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        out.resize(start + maskStride, 0);
        for (int x = 0; x < width; ++x)
            if (isTransparentAt(x, y))
                out[start + std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    }
    stream.writeBuffer(out.data(), std::int64_t(out.size()));
}

// Reads from the stream's position to its end and decodes the image of largest area, breaking ties
// by greater bit depth; on a full tie the earlier entry stays.
Icon readIcon(Stream& stream)
{
    const std::int64_t total = stream.remaining();
    if (total < std::int64_t(kDirHeaderSize))
        fail("Icon file is truncated");
    // Icons are small; the whole file is read (as much as the stream holds, no more).
    std::vector<std::uint8_t> file(static_cast<std::size_t>(total));
    stream.readBuffer(file.data(), total);

    const std::uint16_t reserved = le16(file.data());
    const std::uint16_t type = le16(file.data() + 2);
    const std::uint16_t count = le16(file.data() + 4);
    // Type 1 is an icon and type 2 a cursor; both are accepted.
    if (reserved != 0 || (type != 1 && type != 2))
        fail("Invalid icon file");
    if (count == 0)
        fail("Icon file contains no images");
    // count is at most 65535, so the product cannot overflow.
    if (file.size() < kDirHeaderSize + kDirEntrySize * count)
        fail("Icon file is truncated");

    bool found = false;
    Candidate best;
    for (std::size_t i = 0; i < count; ++i) {
        const Candidate c = describe(file.data() + kDirHeaderSize + kDirEntrySize * i, file);
        // Empty images and images outside the file are skipped; the read fails only when none is
        // left.
        if (c.offset > file.size() || c.size > file.size() - c.offset || c.size == 0)
            continue; // an image outside the file
        if (!found || c.area > best.area || (c.area == best.area && c.bits > best.bits)) {
            best = c;
            found = true;
        }
    }
    if (!found)
        fail("Icon file is truncated");

    const std::uint8_t* data = file.data() + best.offset;
    // A PNG is recognised by its signature, whatever the entry says.
    if (isPng(data, best.size))
        return decodePng(data, best.size);
    return decodeDibIcon(std::vector<std::uint8_t>(data, data + best.size));
}

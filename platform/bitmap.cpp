/*
 * Holds a device-independent bitmap of 1, 4, 8 or 24 bits per pixel, stored as rows padded to
 * 32-bit boundaries, with a palette for the indexed formats. allocate sizes the pixel buffer and
 * installs a stock palette when the current one does not fit. setSize and setPixelFormat build the
 * new pixels beside the old ones and swap them in afterwards. Sub-byte formats are read and
 * written through readIndex and writeIndex, and 24-bit pixels are stored blue, green, red.
 * Conversions to and from QImage, and drawing onto a Canvas, rest on these accessors.
 */
#include "platform/bitmap.h"

#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/pixel_access.h"
#include "platform/system_palettes.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <string>

// Every format other than the three indexed ones counts as 24 bits, matching storedFormat below.
int bitsPerPixelOf(PixelFormat format)
{
    switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    default: return 24;
    }
}

// Rounds each row up to whole 32-bit words. 10 pixels at 4 bits give 40 bits, rounded to 64, so 8
// bytes; 3 pixels at 24 bits give 72 bits, rounded to 96, so 12 bytes. The 64-bit product keeps
// large widths from overflowing.
int dibStride(int width, int bitsPerPixel)
{
    return int(((std::int64_t(width) * bitsPerPixel + 31) & ~std::int64_t(31)) / 8);
}

namespace {

PixelFormat storedFormat(PixelFormat format)
{
    switch (format) {
    case pf1bit:
    case pf4bit:
    case pf8bit: return format;
    default: return pf24bit;
    }
}

bool isIndexed(PixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

// 2 entries for 1 bit, 16 for 4 bits, 256 for 8 bits, and 0 for 24 bits.
int paletteSizeOf(PixelFormat format) { return isIndexed(format) ? 1 << bitsPerPixelOf(format) : 0; }

// pf8bit and any other format fall to the 256-entry halftone palette. allocate and setPixelFormat
// only call this for indexed formats.
const Palette& stockPaletteFor(PixelFormat format)
{
    switch (format) {
    case pf1bit: return blackWhitePalette();
    case pf4bit: return vgaPalette16();
    default: return halftonePalette256();
    }
}

} // namespace

Bitmap::Bitmap() { allocate(0, 0, pf24bit); }

Bitmap::Bitmap(int width, int height, PixelFormat format) { allocate(width, height, storedFormat(format)); }

// The base is constructed fresh and canvas_ is not copied, so the copy has no canvas until
// canvas() is called.
Bitmap::Bitmap(const Bitmap& other)
    : Graphic(), width_(other.width_), height_(other.height_), format_(other.format_), stride_(other.stride_),
      pixels_(other.pixels_), palette_(other.palette_)
{
    transparent_ = other.transparent_;
}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        format_ = other.format_;
        stride_ = other.stride_;
        pixels_ = other.pixels_;
        palette_ = other.palette_;
        transparent_ = other.transparent_;
        changed();
    }
    return *this;
}

// The source is left as an empty 0 x 0 bitmap with no pixel bytes.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : Graphic(), width_(other.width_), height_(other.height_), format_(other.format_), stride_(other.stride_),
      pixels_(std::move(other.pixels_)), palette_(std::move(other.palette_))
{
    transparent_ = other.transparent_;
    other.width_ = other.height_ = other.stride_ = 0;
    other.pixels_.clear();
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        format_ = other.format_;
        stride_ = other.stride_;
        pixels_ = std::move(other.pixels_);
        palette_ = std::move(other.palette_);
        transparent_ = other.transparent_;
        other.width_ = other.height_ = other.stride_ = 0;
        other.pixels_.clear();
    }
    return *this;
}

Bitmap::~Bitmap() = default;

// All checks run and the new buffer is built before any member changes, so a throw leaves the
// bitmap as it was. The 64-bit product keeps width times height from overflowing before it is
// compared with kMaxPixels.
void Bitmap::allocate(int width, int height, PixelFormat format)
{
    if (width < 0 || height < 0)
        throw EInvalidGraphic("Invalid bitmap dimensions " + std::to_string(width) + " x " + std::to_string(height));
    if (width > kMaxDimension || height > kMaxDimension || std::int64_t(width) * height > kMaxPixels)
        throw EOutOfMemory("Out of memory: a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is too large");
    const int stride = dibStride(width, bitsPerPixelOf(format));
    std::vector<std::uint8_t> pixels(std::size_t(stride) * std::size_t(height));
    width_ = width;
    height_ = height;
    format_ = format;
    stride_ = stride;
    pixels_ = std::move(pixels);
    // An indexed bitmap keeps its palette only when it already has exactly the format's entry
    // count.
    if (isIndexed(format) && palette_.count() != paletteSizeOf(format))
        palette_ = stockPaletteFor(format);
    // New pixels start white, through the nearest palette entry for indexed formats.
    fill(clWhite);
}

void Bitmap::padPaletteFor(PixelFormat format)
{
    palette_.resize(paletteSizeOf(format));
}

void Bitmap::setSize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    // Build the resized pixels first, so a refused size leaves this bitmap as it was.
    Bitmap resized;
    // Giving resized the palette first lets allocate keep it, so its white fill uses this bitmap's
    // palette entries.
    resized.palette_ = palette_;
    resized.allocate(width, height, format_);
    const int rows = std::min(height, height_);
    const int cols = std::min(width, width_);
    const int bits = bitsPerPixel();
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* src = scanLine(y);
        std::uint8_t* dst = resized.scanLine(y);
        // Whole-byte formats copy the overlapping part of each row at once. 1- and 4-bit rows go
        // pixel by pixel, because the last copied byte may hold pixels beyond cols. Any area
        // beyond the old size keeps allocate's white.
        if (bits >= 8)
            std::memcpy(dst, src, std::size_t(cols) * std::size_t(bits / 8));
        else
            for (int x = 0; x < cols; ++x)
                writeIndex(dst, x, bits, readIndex(src, x, bits));
    }
    width_ = resized.width_;
    height_ = resized.height_;
    stride_ = resized.stride_;
    pixels_ = std::move(resized.pixels_);
    changed();
}

void Bitmap::setPixelFormat(PixelFormat format)
{
    format = storedFormat(format);
    if (format == format_)
        return;
    // The copy keeps the old pixels and palette to read from while allocate replaces this bitmap's
    // buffer.
    const Bitmap old(*this);
    Palette target;
    // The current palette is kept when its size suits the new indexed format; otherwise the stock
    // palette for that format is used. For 24 bits target stays empty and the old palette is kept.
    if (isIndexed(format))
        target = palette_.count() == paletteSizeOf(format) ? palette_ : stockPaletteFor(format);
    allocate(old.width_, old.height_, format);
    palette_ = target.empty() ? old.palette_ : target;
    // Indexed to 24 bits: each index is looked up in the old palette and stored blue, green, red.
    if (format == pf24bit) {
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* dst = scanLine(y);
            const std::uint8_t* src = old.scanLine(y);
            for (int x = 0; x < width_; ++x) {
                const PaletteEntry& e = old.palette_[readIndex(src, x, old.bitsPerPixel())];
                dst[3 * x] = e.blue;
                dst[3 * x + 1] = e.green;
                dst[3 * x + 2] = e.red;
            }
        }
    } else {
        // For an indexed target, each old pixel's colour goes through NearestIndexCache over the
        // new palette.
        NearestIndexCache nearest(palette_);
        const int bits = bitsPerPixel();
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* dst = scanLine(y);
            for (int x = 0; x < width_; ++x)
                writeIndex(dst, x, bits, nearest(old.pixel(x, y)));
        }
    }
    changed();
}

// Out-of-range rows throw ERangeError. The per-pixel accessors below check bounds themselves and
// return quietly instead.
std::uint8_t* Bitmap::scanLine(int y)
{
    if (y < 0 || y >= height_)
        throw ERangeError("Scan line index out of range");
    return pixels_.data() + std::size_t(y) * std::size_t(stride_);
}

const std::uint8_t* Bitmap::scanLine(int y) const
{
    if (y < 0 || y >= height_)
        throw ERangeError("Scan line index out of range");
    return pixels_.data() + std::size_t(y) * std::size_t(stride_);
}

void Bitmap::setPalette(const Palette& palette)
{
    palette_ = palette;
    // An indexed bitmap's palette is sized to the format's entry count, for example 16 for pf4bit,
    // whatever size was passed.
    if (isIndexed(format_))
        padPaletteFor(format_);
    changed();
}

TColor Bitmap::pixel(int x, int y) const
{
    // Out-of-range coordinates give clNone rather than throwing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clNone;
    const std::uint8_t* row = scanLine(y);
    if (format_ == pf24bit)
        return rgbColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    return palette_[readIndex(row, x, bitsPerPixel())].color();
}

void Bitmap::setPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* row = scanLine(y);
    if (format_ == pf24bit) {
        row[3 * x] = blueOf(color);
        row[3 * x + 1] = greenOf(color);
        row[3 * x + 2] = redOf(color);
    } else {
        // A negative nearestIndex result is stored as index 0.
        writeIndex(row, x, bitsPerPixel(), std::max(0, palette_.nearestIndex(color)));
    }
}

int Bitmap::pixelIndex(int x, int y) const
{
    // A 24-bit bitmap or an out-of-range point reads as index 0.
    if (format_ == pf24bit || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return readIndex(scanLine(y), x, bitsPerPixel());
}

void Bitmap::setPixelIndex(int x, int y, int index)
{
    if (format_ == pf24bit || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // The index is clamped to the palette: 20 on a 4-bit bitmap stores 15, and -3 stores 0.
    writeIndex(scanLine(y), x, bitsPerPixel(), std::clamp(index, 0, paletteSizeOf(format_) - 1));
}

void Bitmap::fill(TColor color)
{
    if (pixels_.empty())
        return;
    if (format_ == pf24bit) {
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* row = scanLine(y);
            for (int x = 0; x < width_; ++x) {
                row[3 * x] = blueOf(color);
                row[3 * x + 1] = greenOf(color);
                row[3 * x + 2] = redOf(color);
            }
        }
        return;
    }
    // The index is repeated to fill a byte. Index 5 at 4 bits gives 0x55, index 1 at 1 bit gives
    // 0xFF, and at 8 bits the byte is the index itself. Padding bytes get the same value.
    const int index = std::max(0, palette_.nearestIndex(color));
    const int bits = bitsPerPixel();
    std::uint8_t byte = 0;
    for (int i = 0; i < 8 / bits; ++i)
        byte = std::uint8_t((byte << bits) | index);
    std::fill(pixels_.begin(), pixels_.end(), byte);
}


// The bottom-left pixel's colour serves as the transparent colour, and an empty bitmap gives
// clNone.
TColor Bitmap::transparentColor() const
{
    if (empty())
        return clNone;
    return pixel(0, height_ - 1);
}

// The canvas is created on first use and bound to this bitmap.
Canvas& Bitmap::canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<Canvas>(*this);
    return *canvas_;
}

QImage Bitmap::toQImage() const
{
    if (empty())
        return QImage();
    if (format_ == pf24bit)
        return QImage(pixels_.data(), width_, height_, stride_, QImage::Format_BGR888);
    QList<QRgb> table;
    for (const auto& e : palette_.entries())
        table.append(qRgb(e.red, e.green, e.blue));
    // 1-bit rows are wrapped directly with the palette as colour table, then copied into an image
    // of its own.
    if (format_ == pf1bit) {
        QImage image(pixels_.data(), width_, height_, stride_, QImage::Format_Mono);
        image.setColorTable(table);
        return image.copy();
    }
    // 4- and 8-bit pixels are unpacked one by one into an 8-bit indexed image.
    QImage image(width_, height_, QImage::Format_Indexed8);
    image.setColorTable(table);
    for (int y = 0; y < height_; ++y) {
        uchar* dst = image.scanLine(y);
        const std::uint8_t* src = scanLine(y);
        for (int x = 0; x < width_; ++x)
            dst[x] = uchar(readIndex(src, x, bitsPerPixel()));
    }
    return image;
}

Bitmap Bitmap::fromQImage(const QImage& image)
{
    if (image.isNull())
        return Bitmap();
    // Indexed 8-bit images copy their rows byte for byte, and their colour table becomes the
    // palette. Every other format is converted to BGR888, so its rows copy straight into the
    // 24-bit layout.
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() <= 256) {
        Bitmap result(image.width(), image.height(), pf8bit);
        Palette palette;
        for (QRgb c : image.colorTable())
            palette.append({std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c)), 0});
        result.setPalette(palette);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(result.scanLine(y), image.constScanLine(y), std::size_t(image.width()));
        return result;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_BGR888);
    Bitmap result(image.width(), image.height(), pf24bit);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(result.scanLine(y), rgb.constScanLine(y), std::size_t(image.width()) * 3);
    return result;
}

void Bitmap::draw(Canvas& canvas, const Rect& rect) const
{
    if (empty())
        return;
    // A transparent bitmap is stretched into rect with transparentColor() as the colour to leave
    // out. Otherwise the whole bitmap is copied into rect.
    if (transparent_)
        canvas.stretchDrawTransparent(rect, *this, transparentColor());
    else
        canvas.copyRect(rect, *this, Rect{0, 0, width_, height_});
}

bool Bitmap::samePixels(const Bitmap& other) const
{
    if (width_ != other.width_ || height_ != other.height_ || format_ != other.format_)
        return false;
    // Indexed bitmaps also need equal palettes, since the same indices could stand for other
    // colours.
    if (isIndexed(format_) && palette_ != other.palette_)
        return false;
    // Only the bytes that hold pixels are compared, so row padding never makes two bitmaps differ.
    // For example, 5 pixels at 24 bits compare 15 bytes of a 16-byte row.
    const std::size_t usedBytes = (std::size_t(width_) * std::size_t(bitsPerPixel()) + 7) / 8;
    const int bits = bitsPerPixel();
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* a = scanLine(y);
        const std::uint8_t* b = other.scanLine(y);
        if (bits >= 8) {
            if (std::memcmp(a, b, usedBytes) != 0)
                return false;
        } else {
            // Sub-byte rows are compared pixel by pixel, so unused bits in the last byte are
            // ignored.
            for (int x = 0; x < width_; ++x)
                if (readIndex(a, x, bits) != readIndex(b, x, bits))
                    return false;
        }
    }
    return true;
}

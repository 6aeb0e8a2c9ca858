/*
 * Loads picture files into bitmaps by extension: BMP, JPEG and ICO through the platform readers,
 * PNG and WebP through Qt's image readers, and other extensions through the graphic class that
 * GraphicFormats holds for them. readWithQt raises Qt's allocation limit only after its own size
 * checks.
 */
#include "platform/image_file.h"

#include "platform/ascii_case.h"
#include "platform/bmp_file.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/graphic.h"
#include "platform/ico_file.h"
#include "platform/jpeg_file.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A picture file read through Qt's image readers (format "png" or "webp"), composited over white
// when it has an alpha channel. Its dimensions are checked against the bitmap limits before the
// pixels are decoded.
Bitmap readWithQt(const std::filesystem::path& path, const char* format, const char* kind)
{
    const std::string name = quotedFileName(path);
    // Checked first, so missing plugins get their own message instead of an invalid-file one.
    if (!QImageReader::supportedImageFormats().contains(format))
        throw EInvalidGraphic(std::string(kind) + " pictures cannot be read here: Qt's image format plugins are missing (" +
                              name + ")");
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    // Wraps bytes without copying; bytes outlives the buffer and reader.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The format comes from the extension only, so content of another format fails to read.
    reader.setDecideFormatFromContent(false);
    // size() reads only the header; an unreadable file gives an invalid size.
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        throw EInvalidGraphic("The file " + name + " is not a valid " + kind + " picture");
    // Widened to int64 so that the product cannot overflow.
    if (size.width() > Bitmap::kMaxDimension || size.height() > Bitmap::kMaxDimension ||
        std::int64_t(size.width()) * size.height() > Bitmap::kMaxPixels)
        throw EInvalidGraphic("The " + std::string(kind) + " picture " + name + " is too large (" +
                              std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels)");
    allowQtImagesOfBitmapSize();
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw EInvalidGraphic("The file " + name + " is not a valid " + kind + " picture (" +
                              reader.errorString().toStdString() + ")");
    // Straight alpha, so each pixel is c * a + white * (1 - a). Other formats are converted a
    // band of rows at a time, so that a large picture is not held a third time.
    constexpr int kBandRows = 256;
    const bool argbAlready = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
    Bitmap result(image.width(), image.height(), pf24bit);
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        // ARGB32 and RGB32 images are used whole, with first = top. Other formats copy and convert
        // only this band, whose first row is 0.
        const QImage band = argbAlready ? image : image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_ARGB32);
        const int first = argbAlready ? top : 0;
        for (int r = 0; r < rows; ++r) {
            const auto* in = reinterpret_cast<const QRgb*>(band.constScanLine(first + r));
            std::uint8_t* out = result.scanLine(top + r);
            for (int x = 0; x < image.width(); ++x) {
                // RGB32 pixels read alpha 255, so the colour passes unchanged. Example: red 200 at
                // alpha 128 gives (25600 + 32385 + 127) / 255 = 227.
                const int a = qAlpha(in[x]);
                const auto over = [a](int c) { return std::uint8_t((c * a + 255 * (255 - a) + 127) / 255); };
                out[3 * x] = over(qBlue(in[x]));
                out[3 * x + 1] = over(qGreen(in[x]));
                out[3 * x + 2] = over(qRed(in[x]));
            }
        }
    }
    return result;
}

} // namespace

// kMegabytes is kMaxPixels pixels at 8 bytes each. Qt's limit is raised to it only when it is set
// lower, and 0, which means no limit, is left alone.
void allowQtImagesOfBitmapSize()
{
    constexpr std::int64_t kBytesPerPixel = 8; // 16 bits a channel with alpha
    constexpr int kMegabytes = int(Bitmap::kMaxPixels * kBytesPerPixel / (1024 * 1024));
    const int current = QImageReader::allocationLimit();
    if (current != 0 && current < kMegabytes)
        QImageReader::setAllocationLimit(kMegabytes);
}

Bitmap loadImageFile(const std::filesystem::path& path, const ImageWarningSink& warning)
{
    // Lowercased with its dot, so ".PNG" matches ".png".
    const std::string ext = asciiLowered(path.extension().string());
    if (ext == ".bmp") {
        FileStream stream(path, FileStream::Mode::Read);
        return readBmp(stream);
    }
    if (ext == ".jpg" || ext == ".jpeg") {
        FileStream stream(path, FileStream::Mode::Read);
        return readJpeg(stream, warning);
    }
    if (ext == ".ico") {
        FileStream stream(path, FileStream::Mode::Read);
        return readIcon(stream).toBitmap();
    }
    if (ext == ".png")
        return readWithQt(path, "png", "PNG");
    if (ext == ".webp")
        return readWithQt(path, "webp", "WebP");

    // An empty extension is refused without a lookup; find strips the leading dot.
    const GraphicFormat* format = ext.empty() ? nullptr : GraphicFormats::instance().find(ext);
    if (!format || !format->create)
        throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
    // A create that returns null is treated like an unknown extension.
    std::unique_ptr<Graphic> graphic = format->create();
    if (!graphic)
        throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
    graphic->loadFromFile(path);
    // A Bitmap class is returned as loaded; any other Graphic is stretch-drawn at its own size,
    // with negative sizes taken as 0.
    if (const auto* bitmap = dynamic_cast<const Bitmap*>(graphic.get()))
        return *bitmap;
    Bitmap result(std::max(graphic->width(), 0), std::max(graphic->height(), 0), pf24bit);
    if (!result.empty())
        result.canvas().stretchDraw(Rect{0, 0, result.width(), result.height()}, *graphic);
    return result;
}

// loadImageFile reads these extensions directly, but the registry lists them too; registerFormat
// replaces earlier entries.
void registerImageFileFormats()
{
    auto& formats = GraphicFormats::instance();
    formats.registerFormat({"bmp", "Bitmaps", [] { return std::make_unique<Bitmap>(); }});
    formats.registerFormat({"ico", "Icons", [] { return std::make_unique<Icon>(); }});
    formats.registerFormat({"jpg", "JPEG Image File", [] { return std::make_unique<JpegImage>(); }});
    formats.registerFormat({"jpeg", "JPEG Image File", [] { return std::make_unique<JpegImage>(); }});
}

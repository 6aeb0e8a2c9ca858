/*
 * Tests loadImageFile, which reads a picture file into a Bitmap and picks the reader by the file's
 * extension in any letter case. BMP, JPEG and ICO are read directly, and other extensions go
 * through the GraphicFormats registry. PNG and WebP are flattened to 24-bit colour over white and
 * checked against size limits. Bad input raises EInvalidGraphic with a message, and a missing file
 * raises EFOpenError. Each test writes its files into the fixture's temporary directory and reads
 * them back. crc32Of and pngWithoutPixels build PNG headers whose declared sizes no encoder would
 * write.
 */
#include "platform/image_file.h"
#include "platform/bmp_file.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/graphic.h"
#include "platform/ico_file.h"
#include "platform/jpeg_file.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

namespace {

// Each test gets a fresh QTemporaryDir, which removes itself and its files when the fixture is
// destroyed, so names can repeat across tests.
class ImageFileTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return std::filesystem::path(dir_.path().toStdString()) / name; }

    void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) const
    {
        // Writes the whole vector to the path, so tests can place exact bytes, including broken
        // headers, on disk.
        writeFileAtomically(path, bytes.data(), bytes.size());
    }

    QTemporaryDir dir_;
};

// A picture kind of its own: a solid colour of a fixed size, whatever the file holds.
class SolidGraphic : public Graphic {
public:
    // The size is fixed whatever the stream holds, so the test can predict the Bitmap's
    // dimensions.
    int width() const override { return 4; }
    int height() const override { return 3; }
    void draw(Canvas& canvas, const Rect& rect) const override
    {
        canvas.brush.color = clTeal;
        canvas.brush.style = BrushStyle::Solid;
        // Only the two columns from rect.left are painted, so in a 4-pixel-wide rect columns 2 and
        // 3 keep whatever the loader put there before drawing.
        canvas.fillRect(Rect{rect.left, rect.top, rect.left + 2, rect.bottom});
    }
    void loadFromStream(Stream& stream) override
    {
        // Rejecting an empty stream is why the registry test writes one byte rather than an empty
        // file.
        if (stream.remaining() == 0)
            throw EInvalidGraphic("empty");
    }
    void saveToStream(Stream&) const override {}
    std::unique_ptr<Graphic> clone() const override { return std::make_unique<SolidGraphic>(*this); }
};

// A 2 by 2 red icon whose mask marks exactly one pixel, so the loaded bitmap must show both an
// opaque red pixel and a transparent one.
Icon maskedIcon()
{
    Bitmap image(2, 2, pf24bit);
    image.fill(clRed);
    Bitmap mask(2, 2, pf1bit);
    mask.fill(clBlack);
    mask.setPixelIndex(0, 1, 1); // bottom-left transparent
    return Icon(image, mask);
}

} // namespace

TEST_F(ImageFileTest, ChoosesTheReaderByExtensionInAnyCase)
{
    ASSERT_TRUE(dir_.isValid());
    Bitmap bmp(5, 3, pf8bit);
    bmp.setPixelIndex(1, 1, 77);
    {
        MemoryStream s;
        writeBmp(bmp, s);
        // The BMP is encoded in memory first and then written under an upper-case extension.
        writeBytes(file("frame.BMP"), s.data());
    }
    QImage jpeg(16, 8, QImage::Format_RGB32);
    jpeg.fill(qRgb(0, 0, 255));
    // The same picture is saved under two spellings of the extension, so both must reach the JPEG
    // reader.
    ASSERT_TRUE(jpeg.save(QString::fromStdString(file("photo.Jpeg").string()), "JPG", 95));
    ASSERT_TRUE(jpeg.save(QString::fromStdString(file("photo.jpg").string()), "JPG", 95));
    maskedIcon().saveToFile(file("actor.ico"));

    const Bitmap b = loadImageFile(file("frame.BMP"));
    EXPECT_TRUE(b.samePixels(bmp));
    for (const char* name : {"photo.Jpeg", "photo.jpg"}) {
        const Bitmap j = loadImageFile(file(name));
        EXPECT_EQ(j.width(), 16) << name;
        EXPECT_EQ(j.pixelFormat(), pf24bit);
        // JPEG is lossy, so blue near 255 and red near 0 are checked within a tolerance of 8
        // instead of exactly.
        EXPECT_LT(std::abs(int(blueOf(j.pixel(8, 4))) - 255), 8);
        EXPECT_LT(int(redOf(j.pixel(8, 4))), 8);
    }
    const Bitmap i = loadImageFile(file("actor.ico"));
    EXPECT_EQ(i.width(), 2);
    EXPECT_EQ(i.pixel(1, 0), clRed);
    // The mask becomes a transparent colour chosen apart from red, and the masked pixel (0, 1)
    // carries that colour.
    EXPECT_TRUE(i.transparent());
    EXPECT_NE(i.transparentColor(), clRed);
    EXPECT_EQ(i.pixel(0, 1), i.transparentColor());
}

TEST_F(ImageFileTest, UnknownMissingAndDamagedFiles)
{
    writeBytes(file("picture.xyz"), {1, 2, 3});
    writeBytes(file("noext"), {1, 2, 3});
    // Four bytes hold the BMP signature but no complete header.
    writeBytes(file("broken.bmp"), {'B', 'M', 0, 0});
    // Only the JPEG start-of-image marker and the first byte of the next marker, so decoding must
    // fail.
    writeBytes(file("broken.jpg"), {0xFF, 0xD8, 0xFF});
    struct Case {
        const char* name;
        const char* text;
    };
    // A null text means only the exception type is checked, not its message. An empty extension
    // still appears, as empty parentheses.
    const Case cases[] = {
        {"picture.xyz", "Unknown picture file extension (.xyz)"},
        {"noext", "Unknown picture file extension ()"},
        {"broken.bmp", "Bitmap file is truncated"},
        {"broken.jpg", nullptr},
    };
    for (const Case& c : cases) {
        try {
            loadImageFile(file(c.name));
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const EInvalidGraphic& e) {
            if (c.text) {
                EXPECT_STREQ(e.what(), c.text) << c.name;
            }
        }
    }
    // A missing file is a different error from a damaged one: EFOpenError, not EInvalidGraphic.
    EXPECT_THROW(loadImageFile(file("absent.bmp")), EFOpenError);
}

TEST_F(ImageFileTest, OtherExtensionsGoThroughTheRegistry)
{
    // The extension is registered in lower case and loaded through an upper-case one.
    // Unregistering before the ASSERTs matters, because a failed ASSERT returns early and would
    // leave the format in the shared registry.
    GraphicFormats::instance().registerFormat({"solid", "Solid test picture", [] { return std::make_unique<SolidGraphic>(); }});
    writeBytes(file("x.SOLID"), {0});
    const Bitmap b = loadImageFile(file("x.SOLID"));
    GraphicFormats::instance().unregisterFormat("solid");
    ASSERT_EQ(b.width(), 4);
    ASSERT_EQ(b.height(), 3);
    EXPECT_EQ(b.pixel(1, 2), clTeal);
    // Column 2 lies outside the two painted columns, so this checks the background the loader
    // gives the picture before drawing.
    EXPECT_EQ(b.pixel(2, 0), clWhite); // what the picture leaves is white
}

TEST_F(ImageFileTest, RegisteredPlatformFormatsCreateTheirClasses)
{
    registerImageFileFormats();
    const auto& formats = GraphicFormats::instance();
    ASSERT_NE(formats.find("JPG"), nullptr);
    // find accepts upper case and a leading dot.
    EXPECT_EQ(formats.find(".jpeg")->description, "JPEG Image File");
    // The unique_ptr returned by create() lives until the end of the full expression, so
    // dynamic_cast sees a live object.
    EXPECT_NE(dynamic_cast<JpegImage*>(formats.find("jpg")->create().get()), nullptr);
    EXPECT_NE(dynamic_cast<Icon*>(formats.find("ico")->create().get()), nullptr);
    EXPECT_NE(dynamic_cast<Bitmap*>(formats.find("bmp")->create().get()), nullptr);
}

namespace {

// The CRC-32 a PNG chunk ends with (polynomial 0xEDB88320, bit by bit).
std::uint32_t crc32Of(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG file of width by height, 8-bit RGB, without pixels: the signature, the IHDR chunk and,
// unless headerOnly, an empty IDAT chunk (where a reader learns the size) and the IEND chunk.
std::vector<std::uint8_t> pngWithoutPixels(std::uint32_t width, std::uint32_t height, bool headerOnly = false)
{
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Big-endian, as PNG requires: 70000 (0x00011170) becomes 00 01 11 70.
    const auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(std::uint8_t(v >> shift));
    };
    const auto addChunk = [&](std::vector<std::uint8_t> chunk) {
        // The length field counts only the data after the four-byte chunk type, while the CRC
        // below covers type and data together.
        put32(bytes, std::uint32_t(chunk.size() - 4));
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        put32(bytes, crc32Of(chunk));
    };
    std::vector<std::uint8_t> header{'I', 'H', 'D', 'R'};
    put32(header, width);
    put32(header, height);
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace methods 0, giving
    // IHDR its 13 data bytes.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    addChunk(header);
    if (!headerOnly) {
        // An IDAT with no data carries no compressed pixels, so a reader learns the size but
        // cannot decode a row.
        addChunk({'I', 'D', 'A', 'T'});
        addChunk({'I', 'E', 'N', 'D'});
    }
    return bytes;
}

} // namespace

TEST_F(ImageFileTest, PngAndWebPBecomeTrueColourOverWhite)
{
    ASSERT_TRUE(dir_.isValid());
    // Without the WebP image plugin the test fails here instead of reporting confusing load
    // errors.
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("webp")) << "qt6-image-formats-plugins is missing";
    // Opaque red, half-transparent blue, fully transparent green, opaque grey.
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 255, 128));
    picture.setPixel(2, 0, qRgba(0, 255, 0, 0));
    picture.setPixel(3, 0, qRgba(90, 90, 90, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(file("alpha.PNG").string()), "PNG"));
    ASSERT_TRUE(picture.save(QString::fromStdString(file("alpha.webp").string()), "WEBP", 100));
    // 16 bits a channel; full green must come back as 8-bit clLime.
    QImage deep(2, 2, QImage::Format_RGBA64);
    deep.fill(QColor::fromRgba64(0, 0xFFFF, 0, 0xFFFF));
    ASSERT_TRUE(deep.save(QString::fromStdString(file("deep.png").string()), "PNG"));

    for (const char* name : {"alpha.PNG", "alpha.webp"}) {
        const Bitmap b = loadImageFile(file(name));
        ASSERT_EQ(b.width(), 4) << name;
        EXPECT_EQ(b.pixelFormat(), pf24bit);
        // Alpha is blended into the colour over white, not kept as a transparent colour.
        EXPECT_FALSE(b.transparent());
        EXPECT_EQ(b.pixel(0, 0), clRed) << name;
        // 0 * 128/255 + 255 * 127/255 = 127 for red and green; blue stays 255.
        EXPECT_EQ(b.pixel(1, 0), rgbColor(127, 127, 255)) << name;
        // Fully transparent green shows only the white background.
        EXPECT_EQ(b.pixel(2, 0), clWhite) << name;
        EXPECT_EQ(b.pixel(3, 0), rgbColor(90, 90, 90)) << name;
    }
    EXPECT_EQ(loadImageFile(file("deep.png")).pixel(1, 1), clLime);
}

TEST_F(ImageFileTest, DamagedAndOversizedPngFilesAreRefusedNamingTheFile)
{
    ASSERT_TRUE(dir_.isValid());
    // The file ends right after IHDR.
    writeBytes(file("truncated.png"), pngWithoutPixels(8, 8, true));
    writeBytes(file("empty.png"), pngWithoutPixels(8, 8));
    writeBytes(file("text.png"), {'h', 'e', 'l', 'l', 'o'});
    writeBytes(file("text.webp"), {'R', 'I', 'F', 'F', 0, 0});
    // Each side within the limits, but 60000 * 5000 pixels are more than 256 megapixels; and a
    // width beyond 65535. Neither may be decoded (that would allocate gigabytes).
    writeBytes(file("many.png"), pngWithoutPixels(60000, 5000));
    writeBytes(file("wide.png"), pngWithoutPixels(70000, 1));
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"truncated.png", "is not a valid PNG picture"},
        {"empty.png", "is not a valid PNG picture"},
        {"text.png", "is not a valid PNG picture"},
        {"text.webp", "is not a valid WebP picture"},
        {"many.png", "is too large (60000 x 5000 pixels)"},
        {"wide.png", "is too large (70000 x 1 pixels)"},
    };
    for (const Case& c : cases) {
        try {
            loadImageFile(file(c.name));
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const EInvalidGraphic& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.text), std::string::npos) << text;
            // The message must name the file in double quotes as well as give the reason.
            EXPECT_NE(text.find("\"" + file(c.name).string() + "\""), std::string::npos) << text;
        }
    }
    EXPECT_THROW(loadImageFile(file("absent.png")), EFOpenError);
}

// Qt's readers refuse pictures above their own allocation limit (128 MB by default: 5792 x 5792
// pixels) as invalid files, below our bitmap limits. Shown at a reduced size: with Qt's limit
// lowered to 1 MB, pictures of 800 x 700 pixels (2.1 MB at 4 bytes a pixel, 4.3 MB for 16 bits a
// channel) still read, exactly.
TEST_F(ImageFileTest, PicturesWithinOurLimitsReadWhateverQtsAllocationLimit)
{
    ASSERT_TRUE(dir_.isValid());
    QImage picture(800, 700, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    ASSERT_TRUE(picture.save(QString::fromStdString(file("large.png").string()), "PNG"));
    ASSERT_TRUE(picture.save(QString::fromStdString(file("large.webp").string()), "WEBP", 100));
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGBA64)
                    .save(QString::fromStdString(file("deep.png").string()), "PNG"));
    const int saved = QImageReader::allocationLimit();
    // The limit is in megabytes, so 1 MB is below the 2.24 MB that an 800 by 700 picture needs at
    // 4 bytes a pixel.
    QImageReader::setAllocationLimit(1);
    for (const char* name : {"large.png", "large.webp", "deep.png"}) {
        try {
            const Bitmap b = loadImageFile(file(name));
            EXPECT_EQ(b.width(), 800) << name;
            EXPECT_EQ(b.height(), 700) << name;
            EXPECT_EQ(b.pixel(799, 1), rgbColor(799 % 256, 1, 800 % 256)) << name;
            EXPECT_EQ(b.pixel(3, 699), rgbColor(3, 699 % 256, 702 % 256)) << name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
    QImageReader::setAllocationLimit(saved);
}

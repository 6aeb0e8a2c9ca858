#include "platform/jpeg_file.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

enum class Kind { Rgb, Progressive, Gray, AdobeCmyk, Ycck, PlainCmyk };

// Colour of the reference picture at (x, y): four solid quadrants, red, green, blue and white.
TColor quadrant(int x, int y, int width, int height)
{
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom)
        return right ? clLime : clRed;
    return right ? clWhite : clBlue;
}

// Compresses the reference picture (or a grey ramp for Kind::Gray) with libjpeg.
std::vector<std::uint8_t> makeJpeg(Kind kind, int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    const bool fourChannels = kind == Kind::AdobeCmyk || kind == Kind::Ycck || kind == Kind::PlainCmyk;
    cinfo.input_components = kind == Kind::Gray ? 1 : fourChannels ? 4 : 3;
    cinfo.in_color_space = kind == Kind::Gray ? JCS_GRAYSCALE : fourChannels ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (kind == Kind::Ycck)
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (kind == Kind::PlainCmyk)
        cinfo.write_Adobe_marker = FALSE;
    if (kind == Kind::Progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const TColor c = quadrant(x, y, width, height);
            const int r = redOf(c), g = greenOf(c), b = blueOf(c);
            switch (kind) {
            case Kind::Gray:
                row[std::size_t(x)] = std::uint8_t(x * 255 / (width - 1));
                break;
            case Kind::AdobeCmyk:
            case Kind::Ycck: {
                // Inverted: 255 = no ink. Pure colours need no black.
                std::uint8_t* p = &row[std::size_t(x) * 4];
                p[0] = std::uint8_t(r);
                p[1] = std::uint8_t(g);
                p[2] = std::uint8_t(b);
                p[3] = 255;
                break;
            }
            case Kind::PlainCmyk: {
                std::uint8_t* p = &row[std::size_t(x) * 4];
                p[0] = std::uint8_t(255 - r);
                p[1] = std::uint8_t(255 - g);
                p[2] = std::uint8_t(255 - b);
                p[3] = 0;
                break;
            }
            default:
                row[std::size_t(x) * 3] = std::uint8_t(r);
                row[std::size_t(x) * 3 + 1] = std::uint8_t(g);
                row[std::size_t(x) * 3 + 2] = std::uint8_t(b);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

Bitmap decode(const std::vector<std::uint8_t>& bytes)
{
    MemoryStream stream(bytes);
    return readJpeg(stream);
}

// Offset of the first marker FF code, 0 when there is none.
std::size_t markerOffset(const std::vector<std::uint8_t>& file, std::uint8_t code)
{
    for (std::size_t i = 2; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == code)
            return i;
    return 0;
}

::testing::AssertionResult near(TColor actual, TColor expected, int tolerance)
{
    const int d[3] = {redOf(actual) - redOf(expected), greenOf(actual) - greenOf(expected),
                      blueOf(actual) - blueOf(expected)};
    for (int v : d)
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(JpegFile, DecodesColourModelsToTwentyFourBits)
{
    struct Case {
        const char* label;
        Kind kind;
    };
    const Case cases[] = {{"baseline rgb", Kind::Rgb},        {"progressive", Kind::Progressive},
                          {"adobe cmyk", Kind::AdobeCmyk},    {"ycck", Kind::Ycck},
                          {"plain cmyk", Kind::PlainCmyk}};
    const int w = 34, h = 21; // not multiples of the block size
    for (const Case& c : cases) {
        const Bitmap b = decode(makeJpeg(c.kind, w, h));
        ASSERT_EQ(b.width(), w) << c.label;
        ASSERT_EQ(b.height(), h) << c.label;
        EXPECT_EQ(b.pixelFormat(), pf24bit) << c.label;
        // Away from the edges between quadrants the colours come back closely.
        const Point probes[] = {{3, 3}, {w - 4, 3}, {3, h - 3}, {w - 4, h - 3}};
        for (const Point& p : probes)
            EXPECT_TRUE(near(b.pixel(p.x, p.y), quadrant(p.x, p.y, w, h), 24)) << c.label << " at " << p.x << "," << p.y;
    }
}

TEST(JpegFile, GreyscaleBecomesEqualChannels)
{
    const Bitmap b = decode(makeJpeg(Kind::Gray, 64, 8));
    for (int x : {0, 20, 40, 63}) {
        const TColor c = b.pixel(x, 4);
        EXPECT_EQ(redOf(c), greenOf(c));
        EXPECT_EQ(redOf(c), blueOf(c));
        EXPECT_NEAR(redOf(c), x * 255 / 63, 8) << x;
    }
}

TEST(JpegFile, GarbageAndEmptyInputRaiseInvalidGraphic)
{
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13};
    std::vector<std::uint8_t> soiOnly = {0xFF, 0xD8};
    std::vector<std::uint8_t> noise(300);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::uint8_t((i * 7919u) ^ 0xA5);
    noise[0] = 0xFF;
    noise[1] = 0xD8;
    for (const auto& bytes : {std::vector<std::uint8_t>{}, png, soiOnly, noise}) {
        try {
            decode(bytes);
            ADD_FAILURE() << "no exception for " << bytes.size() << " bytes";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(std::string(e.what()).rfind("JPEG error: ", 0), 0u) << e.what();
        }
    }
}

TEST(JpegFile, TruncatedFilesRaiseInvalidGraphic)
{
    for (Kind kind : {Kind::Rgb, Kind::Progressive}) {
        const std::vector<std::uint8_t> file = makeJpeg(kind, 24, 16);
        // Every cut that loses more than the end-of-image marker is an error.
        for (std::size_t n = 0; n + 2 < file.size(); ++n) {
            const std::vector<std::uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(n));
            EXPECT_THROW(decode(cut), EInvalidGraphic) << n << " of " << file.size();
        }
    }
}

TEST(JpegFile, DamagedDataDecodesOrFailsButNeverCrashes)
{
    const std::vector<std::uint8_t> file = makeJpeg(Kind::Progressive, 40, 24);
    int decoded = 0;
    for (std::size_t i = 2; i < file.size(); i += 3) {
        std::vector<std::uint8_t> damaged = file;
        damaged[i] ^= 0x5A;
        try {
            const Bitmap b = decode(damaged);
            ++decoded;
            EXPECT_GT(b.width(), 0);
        } catch (const EInvalidGraphic&) {
        }
    }
    // Damage in the entropy-coded data is stepped over with warnings.
    EXPECT_GT(decoded, 0);
}

TEST(JpegFile, HugeDimensionsAreRefusedBeforeDecoding)
{
    std::vector<std::uint8_t> file = makeJpeg(Kind::Rgb, 16, 16);
    // Start-of-frame: FF C0, length, precision, height, width.
    std::size_t sof = 0;
    for (std::size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_GT(sof, 0u);
    for (std::size_t k : {sof + 5, sof + 7}) {
        file[k] = 0xFD; // 65000
        file[k + 1] = 0xE8;
    }
    try {
        decode(file);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "JPEG image is too large");
    }
}

// Data that cannot give the picture is refused, as a file cut short is: image data that stops
// at the end-of-image marker inside the picture (libjpeg would fill the rest with grey), and,
// before the picture is made, a header declaring more 8 x 8 blocks than the file has bits.
TEST(JpegFile, DataThatCannotGiveThePictureIsRefused)
{
    const std::vector<std::uint8_t> file = makeJpeg(Kind::Rgb, 64, 48);
    const std::size_t eoi = markerOffset(file, 0xD9);
    ASSERT_GT(eoi, 40u);
    // The end-of-image marker moved 40 bytes ahead, into the image data.
    std::vector<std::uint8_t> stopsEarly(file.begin(), file.begin() + std::ptrdiff_t(eoi - 40));
    stopsEarly.insert(stopsEarly.end(), {0xFF, 0xD9});
    // 2048 x 2048 pixels declared by a file of 16 x 16: in 4:2:0 its chroma components hold
    // 16384 blocks each, 2048 bytes at one bit a block; the file has well under 1000.
    std::vector<std::uint8_t> declaresMore = makeJpeg(Kind::Rgb, 16, 16);
    ASSERT_LT(declaresMore.size(), 1000u);
    const std::size_t sof = markerOffset(declaresMore, 0xC0);
    ASSERT_GT(sof, 0u);
    for (std::size_t k : {sof + 5, sof + 7}) {
        declaresMore[k] = 0x08;
        declaresMore[k + 1] = 0x00;
    }
    // Arithmetic coding (start of frame C9) gives no such bound, and reads a marker inside its
    // data as zeros: jpg_file_fuzzer found 33 bytes that decoded 8208 x 4596 pixels for seconds.
    std::vector<std::uint8_t> arithmetic = makeJpeg(Kind::Rgb, 16, 16);
    arithmetic[markerOffset(arithmetic, 0xC0) + 1] = 0xC9;
    const std::vector<std::uint8_t> found = {0xff, 0xd8, 0x0c, 0xff, 0xca, 0x00, 0x11, 0x08, 0x11, 0xf4, 0x20,
                                             0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x5b,
                                             0x91, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x21};
    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* text;
    } cases[] = {
        {"marker inside the data", stopsEarly, "JPEG error: Corrupt JPEG data: premature end of data segment"},
        {"more blocks than bits", declaresMore, "JPEG error: The file is too short for a picture of 2048 x 2048 pixels"},
        {"arithmetic coding", arithmetic, "JPEG error: Arithmetic-coded JPEG files are not supported"},
        {"arithmetic, found by the fuzzer", found, "JPEG error: Arithmetic-coded JPEG files are not supported"},
    };
    for (const auto& c : cases) {
        try {
            decode(c.bytes);
            ADD_FAILURE() << c.label << ": no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), c.text) << c.label;
        }
    }
}

// Damage libjpeg steps over without losing the picture is reported to the caller, each text once.
TEST(JpegFile, WarningsOfDamageSteppedOverReachTheCaller)
{
    std::vector<std::uint8_t> file = makeJpeg(Kind::Rgb, 34, 21);
    const std::size_t sof = markerOffset(file, 0xC0);
    ASSERT_GT(sof, 0u);
    file.insert(file.begin() + std::ptrdiff_t(sof), {0x12, 0x34, 0x56});
    std::vector<std::string> warnings;
    MemoryStream stream(file);
    const Bitmap b = readJpeg(stream, [&](const std::string& message) { warnings.push_back(message); });
    EXPECT_EQ(b.width(), 34);
    EXPECT_TRUE(near(b.pixel(3, 3), clRed, 24));
    EXPECT_EQ(warnings, std::vector<std::string>{"Corrupt JPEG data: 3 extraneous bytes before marker 0xc0"});

    // A sound file reports nothing.
    warnings.clear();
    MemoryStream sound(makeJpeg(Kind::Progressive, 34, 21));
    readJpeg(sound, [&](const std::string& message) { warnings.push_back(message); });
    EXPECT_TRUE(warnings.empty());
}

TEST(JpegFile, JpegImageKeepsItsFileAndStaysUnchangedOnError)
{
    const std::vector<std::uint8_t> file = makeJpeg(Kind::Rgb, 40, 24);
    JpegImage image;
    EXPECT_TRUE(image.empty());
    MemoryStream in(file);
    image.loadFromStream(in);
    EXPECT_EQ(image.width(), 40);
    EXPECT_EQ(image.height(), 24);
    EXPECT_TRUE(near(image.bitmap().pixel(3, 3), clRed, 24));

    MemoryStream bad(std::vector<std::uint8_t>(file.begin(), file.begin() + 40));
    EXPECT_THROW(image.loadFromStream(bad), EInvalidGraphic);
    EXPECT_EQ(image.width(), 40);

    MemoryStream out;
    image.saveToStream(out);
    EXPECT_EQ(out.data(), file);
    const auto copy = image.clone();
    EXPECT_EQ(copy->width(), 40);
}

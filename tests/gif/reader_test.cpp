// The reader: tolerance (signature, stray bytes, missing trailer), warnings, errors, LZW
// decoding corner cases and the safety limits.

#include "gif/gif_comment_extension.h"
#include "gif/gif_file_load.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_limits.h"
#include "gif/gif_sub_image.h"
#include "gif_test_support.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace giftest;

namespace {

// A 2 x 2 frame at the origin whose LZW data holds pixels 0, 1, 1, 0 as literal codes at minimum
// code size 2. Most cases below append it once or twice and expect kPixels back for each copy.
const Bytes kFrame = descriptor(0, 0, 2, 2) + literalImageData({0, 1, 1, 0}, 2);
const std::vector<std::uint8_t> kPixels = {0, 1, 1, 0};

} // namespace

TEST(Reader, SignatureVariants)
{
    // Only its bytes from offset 3 onward are used, so the "lower case" case swaps the first three
    // signature bytes for "gif" and keeps the version and screen descriptor unchanged.
    const Bytes lowerCase = screen(2, 2, 1);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"plain", screen(2, 2, 1) + kFrame + Bytes{0x3B}},
        {"four bytes in front", text("MACB") + screen(2, 2, 1) + kFrame + Bytes{0x3B}},
        {"lower case", text("gif") + Bytes(lowerCase.begin() + 3, lowerCase.end()) + kFrame + Bytes{0x3B}},
        {"any version", screen(2, 2, 1, "9z!") + kFrame + Bytes{0x3B}},
    };
    // Each accepted variant must read with no error and no warning, give one frame with the
    // expected pixels, and give a two-entry global table from screen(2, 2, 1).
    for (const auto& c : cases) {
        ReadResult r = readGif(c.file);
        ASSERT_EQ(r.error, "") << c.name;
        EXPECT_TRUE(r.warnings.empty()) << c.name;
        ASSERT_EQ(r.image->Images().Count(), 1) << c.name;
        EXPECT_EQ(r.image->Images().Items(0).Data(), kPixels) << c.name;
        EXPECT_EQ(r.image->GlobalColorMap().Count(), 2) << c.name;
    }
    // A wrong three-letter signature and one with five bytes in front both fail as an invalid
    // signature, whereas four leading bytes were accepted above.
    for (const Bytes& bad : {text("PNG89a") + screen(2, 2, 1), text("12345GIF89a") + screen(2, 2, 1)}) {
        MemoryStream stream(bad);
        stream.setPosition(0);
        ReadResult r = readGif(bad);
        EXPECT_EQ(r.error, "Invalid GIF signature");
    }
    // Four bytes are too few to hold a full signature and version, so the reader reports running
    // out of data rather than a bad signature.
    EXPECT_EQ(readGif(text("GIF8")).error, "Premature end of data");
}

TEST(Reader, ErrorRewindsTheStreamAndKeepsCompleteFrames)
{
    // A plain text extension cut inside its fixed 13 bytes.
    const Bytes file = screen(2, 2, 1) + kFrame + kFrame + Bytes{0x21, 0x01, 12, 0, 0};
    auto image = std::make_unique<TGIFImage>();
    MemoryStream stream(file);
    stream.setPosition(0);
    // LoadFromStream must throw here; reaching FAIL means the cut extension was accepted.
    try {
        image->LoadFromStream(stream);
        FAIL();
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Premature end of data");
    }
    // After the failure, the stream is rewound to where loading began, and the two frames read
    // before the cut block stay in the image.
    EXPECT_EQ(stream.position(), 0);
    EXPECT_EQ(image->Images().Count(), 2);
}

TEST(Reader, StrayBytesTrailerAndBlockTypes)
{
    const struct {
        const char* name;
        Bytes tail;
        int frames;
        std::vector<std::string> warnings;
    } cases[] = {
        {"zero bytes between frames and before the trailer", Bytes{0, 0} + kFrame + Bytes{0, 0x3B}, 2, {}},
        {"no trailer", Bytes{}, 1, {}},
        {"wrong trailer byte", Bytes{0x3C}, 1, {"Unknown GIF block type", "Invalid Image trailer"}},
        {"graphic control before the trailer", gce(5, 0) + Bytes{0x3B}, 2, {}},
        {"zero byte after an extension", gce(5, 0) + Bytes{0} + kFrame + Bytes{0x3B}, 3, {"Invalid extension introducer"}},
    };
    // Each tail follows one regular frame. The frames count includes that first frame and any
    // frame built from blocks in the tail.
    for (const auto& c : cases) {
        ReadResult r = readGif(screen(2, 2, 1) + kFrame + c.tail);
        ASSERT_EQ(r.error, "") << c.name;
        EXPECT_EQ(r.image->Images().Count(), c.frames) << c.name;
        EXPECT_EQ(r.warnings, c.warnings) << c.name;
    }
    // A graphic control extension with no image after it still creates a frame. That frame has no
    // pixels but keeps the extension, so its delay of 5 can be read.
    ReadResult r = readGif(screen(2, 2, 1) + kFrame + gce(5, 0) + Bytes{0x3B});
    const TGIFSubImage& last = r.image->Images().Items(1);
    EXPECT_TRUE(last.Empty());
    ASSERT_TRUE(last.GraphicControl);
    EXPECT_EQ(last.GraphicControl->Delay(), 5);
}

TEST(Reader, IrregularBlocksOtherDecodersReadAreWarnings)
{
    // Each case: the blocks after a first regular frame. A frame with pixels is kFrame again.
    const Bytes trailer{0x3B};
    // 300 bytes after the three-letter payload force subBlocks to use more than one sub-block, so
    // skipping must follow the length bytes past the first block.
    const Bytes unknownExtension = Bytes{0x21, 0x44} + subBlocks(text("abc") + Bytes(300, 7));
    const struct {
        const char* name;
        Bytes tail;
        std::vector<bool> emptyFrames; // after the first frame
        std::vector<std::string> warnings;
    } cases[] = {
        {"unknown extension label skipped", unknownExtension + kFrame + trailer, {false}, {"Unknown extension type skipped"}},
        {"unknown extension without data", Bytes{0x21, 0x44, 0} + gce(5, 0) + kFrame + trailer, {false},
         {"Unknown extension type skipped"}},
        {"unknown extension cut short", Bytes{0x21, 0x44, 5, 1, 2}, {true},
         {"Unknown extension type skipped", "Premature end of data"}},
        {"introducer as the last byte", Bytes{0x21}, {true}, {"Premature end of data"}},
        {"zero width", descriptor(0, 0, 0, 5) + literalImageData({1, 1}, 2) + kFrame + trailer, {true, false},
         {"Image has zero width or height"}},
        {"zero height with a local table", descriptor(0, 0, 3, 0, 2) + literalImageData({1}, 2) + kFrame + trailer,
         {true, false}, {"Image has zero width or height"}},
        {"zero size at the end of the file", descriptor(0, 0, 0, 0), {true},
         {"Image has zero width or height", "Missing image data"}},
        {"descriptor before the trailer", descriptor(0, 0, 2, 2) + trailer, {true}, {"Missing image data"}},
        {"descriptor before a descriptor", descriptor(0, 0, 2, 2) + kFrame + trailer, {true, false}, {"Missing image data"}},
        {"descriptor before an extension", descriptor(0, 0, 2, 2) + gce(5, 0) + kFrame + trailer, {true, false},
         {"Missing image data"}},
        {"descriptor at the end of the file", descriptor(0, 0, 2, 2, 1), {true}, {"Missing image data"}},
    };
    // Frame 0 must always decode. Each later frame is checked for emptiness, and when it is not
    // empty it must hold kPixels, which shows that the reader found its way back to the next
    // block.
    for (const auto& c : cases) {
        ReadResult r = readGif(screen(2, 2, 1) + kFrame + c.tail);
        ASSERT_EQ(r.error, "") << c.name;
        EXPECT_EQ(r.warnings, c.warnings) << c.name;
        ASSERT_EQ(r.image->Images().Count(), int(c.emptyFrames.size()) + 1) << c.name;
        EXPECT_EQ(r.image->Images().Items(0).Data(), kPixels) << c.name;
        for (std::size_t i = 0; i < c.emptyFrames.size(); ++i) {
            const TGIFSubImage& f = r.image->Images().Items(int(i) + 1);
            EXPECT_EQ(f.Empty(), c.emptyFrames[i]) << c.name << " " << i;
            if (!c.emptyFrames[i]) {
                EXPECT_EQ(f.Data(), kPixels) << c.name << " " << i;
            }
        }
    }
    // The skipped block leaves nothing behind: the frame after it has only the extensions read.
    ReadResult r = readGif(screen(2, 2, 1) + Bytes{0x21, 0x44, 0} + gce(5, 0) + kFrame + trailer);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.image->Images().Items(0).Extensions().Count(), 1);
    EXPECT_TRUE(r.image->Images().Items(0).GraphicControl);
}

TEST(Reader, ImageDataCutShortIsReported)
{
    // literalImageData ends with its 0 terminator; the file ends at a sub-block boundary, where
    // no length byte tells that data is missing.
    const Bytes data = literalImageData({0, 1, 1, 0}, 2);
    const struct {
        const char* name;
        Bytes frame;
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        {"terminator missing", descriptor(0, 0, 2, 2) + Bytes(data.begin(), data.end() - 1), kPixels},
        {"no sub-block after the code size", descriptor(0, 0, 2, 2) + Bytes{2}, std::vector<std::uint8_t>(4, 0)},
    };
    // Both cut frames end the file with a warning, not an error. With the terminator missing, all
    // four pixels are decoded. With no data at all, the frame keeps its four zero pixels.
    for (const auto& c : cases) {
        ReadResult r = readGif(screen(2, 2, 1) + c.frame);
        ASSERT_EQ(r.error, "") << c.name;
        EXPECT_EQ(r.warnings, std::vector<std::string>{"Premature end of data"}) << c.name;
        ASSERT_EQ(r.image->Images().Count(), 1) << c.name;
        EXPECT_EQ(r.image->Images().Items(0).Data(), c.pixels) << c.name;
    }
}

TEST(Reader, ShortDataKeepsTheFillValue)
{
    // 2 x 4 frame, data for 5 pixels only (no end code, no padding bits); the transparent frame
    // fills with its index.
    const Bytes data = codesAtWidth({8, 1, 2, 3, 1, 2}, 3, 4);
    for (bool transparent : {false, true}) {
        const Bytes ext = transparent ? gce(0, 0, 3) : Bytes{};
        ReadResult r = readGif(screen(2, 4, 3) + ext + descriptor(0, 0, 2, 4) + data + Bytes{0x3B});
        ASSERT_EQ(r.error, "");
        // Pixels never written keep the frame's initial value. That is 0 without transparency, and
        // the transparent index 3 when gce(0, 0, 3) is present.
        const std::uint8_t fill = transparent ? 3 : 0;
        EXPECT_EQ(r.image->Images().Items(0).Data(),
                  (std::vector<std::uint8_t>{1, 2, 3, 1, 2, fill, fill, fill}));
        EXPECT_EQ(r.warnings, std::vector<std::string>{"Decoder bit buffer under-run"});
    }
    // The same data cut inside its sub-block: the stream ends.
    Bytes cut = screen(2, 4, 3) + descriptor(0, 0, 2, 4) + data;
    // Dropping the last two bytes and raising the remaining sub-block's length byte to 10 makes
    // the block claim bytes the file does not have. The first warning must then be about the end
    // of data.
    cut.erase(cut.end() - 2, cut.end());
    cut[cut.size() - 2] = 10; // length byte claims more than is there
    ReadResult r = readGif(cut);
    EXPECT_EQ(r.error, "");
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings[0], "Premature end of data");
}

TEST(Reader, EarlyEndCodeLeavesTheRestAndReadsOn)
{
    // End code after two pixels of four; the next frame must still be found.
    const Bytes early = descriptor(0, 0, 2, 2) + codesAtWidth({4, 1, 1, 5}, 2, 3);
    ReadResult r = readGif(screen(2, 2, 2) + early + kFrame + Bytes{0x3B});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.image->Images().Count(), 2);
    EXPECT_EQ(r.image->Images().Items(0).Data(), (std::vector<std::uint8_t>{1, 1, 0, 0}));
    EXPECT_EQ(r.image->Images().Items(1).Data(), kPixels);
}

TEST(Reader, ExtraCodesAfterThePixelsAreSkipped)
{
    // Eight pixels of data for a four-pixel frame, then another frame.
    const Bytes extra = descriptor(0, 0, 2, 2) + literalImageData({1, 1, 1, 1, 2, 2, 2, 2}, 2);
    ReadResult r = readGif(screen(2, 2, 2) + extra + kFrame + Bytes{0x3B});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.image->Images().Count(), 2);
    EXPECT_EQ(r.image->Images().Items(0).Data(), (std::vector<std::uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(r.image->Images().Items(1).Data(), kPixels);
    EXPECT_TRUE(r.warnings.empty());
}

TEST(Reader, DataWithoutLeadingClearCode)
{
    // The codes are pixels 0, 1, 1, 0, then end code 9, with no clear code 8 first. The decoder
    // must start from its initial table anyway.
    ReadResult r = readGif(screen(2, 2, 1) + descriptor(0, 0, 2, 2) + codesAtWidth({0, 1, 1, 0, 9}, 3, 4) +
                           Bytes{0x3B});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.image->Images().Items(0).Data(), kPixels);
}

TEST(Reader, StringCodesAndKwKwK)
{
    // clear, 1, 10 (= "1 1", the code not yet in the table), 10, end: pixels 1 1 1 1 1.
    ReadResult r = readGif(screen(5, 1, 2) + descriptor(0, 0, 5, 1) + codesAtWidth({8, 1, 10, 10, 9}, 3, 4) +
                           Bytes{0x3B});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.image->Images().Items(0).Data(), std::vector<std::uint8_t>(5, 1));
}

TEST(Reader, CorruptTablesStopWithAnError)
{
    // Codes beyond the next free code make table entries that point back to themselves, or
    // to each other (11 -> 12 -> 11).
    const struct {
        const char* name;
        std::vector<int> codes;
    } cases[] = {
        {"self-pointing code", {8, 1, 11, 11, 11}},
        {"loop through two entries", {8, 1, 12, 11, 12, 11}},
    };
    // The frame that hits the circular entry is not kept: the load stops with the error and no
    // frame is in the image.
    for (const auto& c : cases) {
        ReadResult r = readGif(screen(8, 8, 3) + descriptor(0, 0, 8, 8) + codesAtWidth(c.codes, 3, 4) + Bytes{0x3B});
        EXPECT_EQ(r.error, "Circular decoder table entry") << c.name;
        EXPECT_EQ(r.image->Images().Count(), 0) << c.name;
    }
}

TEST(Reader, CodeSizeAboveElevenIsRefused)
{
    // A size byte of 12 or more is refused as soon as it is read. The bytes after it are never
    // decoded.
    for (int size : {12, 13, 255}) {
        ReadResult r = readGif(screen(2, 2, 1) + descriptor(0, 0, 2, 2) + Bytes{std::uint8_t(size), 1, 0, 0} +
                               Bytes{0x3B});
        EXPECT_EQ(r.error, "Invalid LZW minimum code size") << size;
    }
    // Eleven is still read (literal codes of 12 bits).
    ReadResult r = readGif(screen(2, 2, 1) + descriptor(0, 0, 2, 2) + codesAtWidth({2048, 1, 0, 1, 0, 2049}, 11, 12) +
                           Bytes{0x3B});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.image->Images().Items(0).Data(), (std::vector<std::uint8_t>{1, 0, 1, 0}));
}

TEST(Reader, HugeFramesAreRefusedBeforeAllocation)
{
    // 65535 x 65535 declared in ten bytes.
    ReadResult one = readGif(screen(10, 10, 1) + descriptor(0, 0, 65535, 65535) + Bytes{2, 0, 0x3B});
    EXPECT_EQ(one.error, "Image dimensions exceed the supported size");
}

TEST(Reader, InterlacedRowsOfSmallFrames)
{
    // Height 2: row 0 in the first pass, row 1 in the last.
    ReadResult two = readGif(screen(1, 2, 2) + descriptor(0, 0, 1, 2, 0, true) + literalImageData({1, 2}, 2) + Bytes{0x3B});
    ASSERT_EQ(two.error, "");
    EXPECT_EQ(two.image->Images().Items(0).Data(), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(two.image->Images().Items(0).Interlaced());
    // Height 5: passes give rows 0; 4; 2; 1, 3.
    ReadResult five = readGif(screen(1, 5, 3) + descriptor(0, 0, 1, 5, 0, true) + literalImageData({0, 4, 2, 1, 3}, 3) +
                              Bytes{0x3B});
    ASSERT_EQ(five.error, "");
    EXPECT_EQ(five.image->Images().Items(0).Data(), (std::vector<std::uint8_t>{0, 1, 2, 3, 4}));
}

TEST(Reader, RoundTripKeepsTheModel)
{
    const Bytes loop = appExtension("NETSCAPE2.0", {Bytes{1, 2, 0}});
    const Bytes comment = Bytes{0x21, 0xFE} + subBlocks(text("made by hand"));
    // The file has a global table of 2 bits with background index 3, a looping application
    // extension, and a graphic control with transparent index 3. It also has a comment, an
    // interlaced 4 x 4 frame, and a second frame at (1, 1) with a 3-bit local table.
    const Bytes file = screen(4, 4, 2, "89a", 3, 0) + loop + gce(10, 2, 3) + comment +
                       descriptor(0, 0, 4, 4, 0, true) + literalImageData({0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1, 2, 2, 3, 3}, 2) +
                       gce(20, 1) + descriptor(1, 1, 2, 2, 3) + literalImageData({7, 6, 5, 4}, 3) + Bytes{0x3B};
    ReadResult first = readGif(file);
    ASSERT_EQ(first.error, "");
    const Bytes written = writeGif(*first.image);
    ReadResult second = readGif(written);
    ASSERT_EQ(second.error, "");
    EXPECT_TRUE(second.warnings.empty());
    // Writing the re-read image must give the same bytes as the first write, so a load and save
    // cycle is stable after one pass.
    EXPECT_EQ(writeGif(*second.image), written);

    const TGIFImage& a = *first.image;
    const TGIFImage& b = *second.image;
    EXPECT_EQ(b.Header().BackgroundIndex, 3);
    EXPECT_EQ(b.Header().ScreenWidth, a.Header().ScreenWidth);
    ASSERT_EQ(b.Images().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TGIFSubImage& fa = a.Images().Items(i);
        const TGIFSubImage& fb = b.Images().Items(i);
        EXPECT_EQ(fa.Data(), fb.Data());
        EXPECT_EQ(fa.BoundsRect(), fb.BoundsRect());
        EXPECT_EQ(fa.Interlaced(), fb.Interlaced());
        EXPECT_EQ(fa.Transparent, fb.Transparent);
        EXPECT_EQ(fa.ColorMap().Count(), fb.ColorMap().Count());
        ASSERT_EQ(fa.Extensions().Count(), fb.Extensions().Count());
        // Extensions are compared by their saved bytes, so any field lost in the round trip shows
        // up as a byte difference.
        for (int e = 0; e < fa.Extensions().Count(); ++e) {
            MemoryStream sa, sb;
            fa.Extensions().Items(e).SaveToStream(sa);
            fb.Extensions().Items(e).SaveToStream(sb);
            EXPECT_EQ(sa.data(), sb.data()) << i << "/" << e;
        }
    }
    EXPECT_EQ(b.Images().Items(0).GraphicControl->TransparentColorIndex(), 3);
    EXPECT_EQ(b.Images().Items(1).ColorMap().Count(), 8);
    // A 2-bit global table has 4 entries of 3 bytes each, so the first 12 bytes cover the whole
    // table.
    EXPECT_EQ(std::memcmp(b.Header().ColorMap().Data(), a.Header().ColorMap().Data(), 12), 0);
}

TEST(Reader, SampleFilesReadWithoutWarnings)
{
    // These sample files are read from the directory given by ZOETRA_SAMPLE_DIR and must load with
    // no warning at all.
    for (const char* name : {"bricks-dither.gif", "hibiscus.regular.gif", "gifplayer-muybridge.gif", "harvesters.gif"}) {
        const Bytes file = readFileBytes(std::string(ZOETRA_SAMPLE_DIR) + "/" + name);
        ReadResult r = readGif(file);
        ASSERT_EQ(r.error, "") << name;
        EXPECT_TRUE(r.warnings.empty()) << name << ": " << (r.warnings.empty() ? "" : r.warnings[0]);
        EXPECT_GE(r.image->Images().Count(), 1) << name;
        // Our own output of it reads back to the same pixels.
        ReadResult back = readGif(writeGif(*r.image));
        ASSERT_EQ(back.error, "") << name;
        ASSERT_EQ(back.image->Images().Count(), r.image->Images().Count()) << name;
        for (int i = 0; i < r.image->Images().Count(); ++i)
            ASSERT_EQ(back.image->Images().Items(i).Data(), r.image->Images().Items(i).Data()) << name << " " << i;
    }
}

TEST(Reader, CodesSpanningTinySubBlocks)
{
    // Our own 8-bit data cut into sub-blocks of one and two bytes: codes of up to 12 bits then
    // span several sub-blocks.
    std::vector<std::uint8_t> pixels(60 * 40);
    // Values (i * 7919) % 251 range from 0 to 250, so the frame needs the 256-entry map passed to
    // makeImage.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t((i * 7919) % 251);
    auto image = makeImage(60, 40, 256, pixels);
    const Bytes file = writeGif(*image);
    // file[offset] is the LZW minimum code size byte, so pos = offset + 1 is the first sub-block
    // length byte. The loop joins all sub-block payloads until the zero terminator.
    const std::size_t offset = imageDataOffset(file);
    const CodeStream codes = parseCodes(file, offset);
    Bytes data;
    std::size_t pos = offset + 1;
    while (file[pos] != 0) {
        data.insert(data.end(), file.begin() + std::ptrdiff_t(pos + 1), file.begin() + std::ptrdiff_t(pos + 1 + file[pos]));
        pos += std::size_t(file[pos]) + 1;
    }
    // The header and everything up to and including the code size byte are copied unchanged. Only
    // the image data's block layout is rebuilt.
    Bytes reblocked(file.begin(), file.begin() + std::ptrdiff_t(offset + 1));
    for (std::size_t i = 0; i < data.size();) {
        // i runs 0, 1, 3, 5 and so on, so the first sub-block holds one byte and the rest hold
        // two. The last block holds one byte when the data length is even.
        const std::size_t n = std::min<std::size_t>(1 + i % 2, data.size() - i);
        reblocked.push_back(std::uint8_t(n));
        reblocked.insert(reblocked.end(), data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + n));
        i += n;
    }
    // The zero length byte ends the image data and 0x3B ends the file.
    reblocked = reblocked + Bytes{0, 0x3B};
    ReadResult r = readGif(reblocked);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.image->Images().Items(0).Data(), pixels);
    // More than 500 codes, many of them wider than the two-byte blocks allow, ensure the reader
    // had to join codes across sub-block boundaries many times.
    EXPECT_GT(codes.codes.size(), 500u);
}

TEST(Reader, FilesThroughTheGraphicInterface)
{
    const auto dir = tempDir("files");
    TGIFImage image;
    // loadFromFile and saveToFile go through paths and the width and height accessors rather than
    // streams. The copy must decode to the same single frame.
    image.loadFromFile(std::string(ZOETRA_SAMPLE_DIR) + "/bricks-dither.gif");
    ASSERT_EQ(image.width(), 160);
    ASSERT_EQ(image.height(), 120);
    image.saveToFile(dir / "copy.gif");
    TGIFImage copy;
    copy.loadFromFile(dir / "copy.gif");
    ASSERT_EQ(copy.Images().Count(), 1);
    EXPECT_EQ(copy.Images().Items(0).Data(), image.Images().Items(0).Data());
    std::filesystem::remove_all(dir);
}

TEST(Reader, LoadGIFFileReturnsWarningsErrorAndTheFramesRead)
{
    const auto dir = tempDir("load");
    const struct {
        const char* name;
        Bytes file;
        int frames;
        std::vector<std::string> warnings;
        std::string error;
    } cases[] = {
        {"well-formed", screen(2, 2, 1) + gce(5, 0) + kFrame + kFrame + Bytes{0x3B}, 2, {}, ""},
        {"damaged", screen(2, 2, 1) + Bytes{0x21, 0x44, 0} + kFrame + Bytes{0x3C}, 1,
         {"Unknown extension type skipped", "Unknown GIF block type", "Invalid Image trailer"}, ""},
        {"broken", screen(2, 2, 1) + kFrame + descriptor(0, 0, 2, 2) + Bytes{0x21, 0x01, 12}, 2, {"Missing image data"},
         "Premature end of data"},
    };
    for (const auto& c : cases) {
        const auto path = dir / (std::string(c.name) + ".gif");
        writeFileAtomically(path, c.file.data(), c.file.size());
        // LoadGIFFile reports warnings and the error in its result instead of throwing, so frame 0
        // can be checked even in the broken case.
        const TGIFLoadResult r = LoadGIFFile(path);
        ASSERT_TRUE(r.Image) << c.name;
        EXPECT_EQ(r.Image->Images().Count(), c.frames) << c.name;
        EXPECT_EQ(r.Image->Images().Items(0).Data(), kPixels) << c.name;
        EXPECT_EQ(r.Warnings, c.warnings) << c.name;
        EXPECT_EQ(r.Error, c.error) << c.name;
        EXPECT_FALSE(r.Image->OnWarning) << c.name; // no handler left pointing into the load
    }
    // A file that cannot be opened is not reported through the result; the call throws.
    EXPECT_ANY_THROW(LoadGIFFile(dir / "missing.gif"));
    std::filesystem::remove_all(dir);
}

TEST(Reader, WarningCollectorGivesThePreviousHandlerBack)
{
    const Bytes damaged = screen(2, 2, 1) + kFrame + Bytes{0x3C};
    const Bytes broken = screen(2, 2, 1) + kFrame + Bytes{0x21, 0x44, 0, 0x21, 0x01, 12};
    TGIFImage image;
    std::vector<std::string> outer;
    // This outer handler must see nothing while a collector is alive, and must get the warnings
    // again once every collector is gone.
    image.OnWarning = [&](const TGIFObject*, int, const std::string& m) { outer.push_back(m); };
    {
        // While the collector exists, warnings from the load go to it instead of to OnWarning.
        // Leaving the block gives the outer handler back.
        TGIFWarningCollector collector(image);
        MemoryStream stream(damaged);
        image.LoadFromStream(stream);
        EXPECT_EQ(collector.Warnings(), (std::vector<std::string>{"Unknown GIF block type", "Invalid Image trailer"}));
    }
    EXPECT_TRUE(outer.empty());
    try {
        // The collector is destroyed during stack unwinding when the load throws. That path must
        // also give the previous handler back.
        TGIFWarningCollector collector(image);
        MemoryStream stream(broken);
        image.LoadFromStream(stream);
        FAIL();
    } catch (const GIFException&) {
    }
    // The third load has no collector, so its two warnings reach the outer handler. This proves
    // both earlier collectors gave it back.
    MemoryStream stream(damaged);
    image.LoadFromStream(stream);
    EXPECT_EQ(outer, (std::vector<std::string>{"Unknown GIF block type", "Invalid Image trailer"}));
}

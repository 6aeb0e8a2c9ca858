// Extension blocks: layouts, accessors, the registries and blocks kept byte for byte.

#include "gif/gif_application_extension.h"
#include "gif/gif_comment_extension.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_text_extension.h"
#include "gif_test_support.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// Serializes one extension on its own into a memory stream and returns the bytes written, so a
// test can compare an exact block layout without a whole file around it.
Bytes saved(const TGIFExtension& e)
{
    MemoryStream out;
    e.SaveToStream(out);
    return out.data();
}

// A one-pixel file whose only frame carries the given extension bytes.
Bytes fileWith(const Bytes& extensions)
{
    // Builds a 1x1 file from a screen with a two-colour global table, the given extension bytes, a
    // descriptor, one pixel of index 1 coded at minimum code size 2, and the 0x3B trailer. The
    // reader then attaches the extensions to that single frame.
    return screen(1, 1, 1) + extensions + descriptor(0, 0, 1, 1) + literalImageData({1}, 2) + Bytes{0x3B};
}

} // namespace

TEST(Extensions, LoopExtensionCreatedInMemoryBytes)
{
    TGIFImage image;
    TGIFSubImage frame(&image);
    TGIFAppExtNSLoop loop(&frame);
    EXPECT_EQ(loop.ApplicationIdentifier(), "NETSCAPE");
    EXPECT_EQ(loop.AuthenticationCode(), "2.0");
    EXPECT_EQ(loop.RequiredVersion(), fv89a);
    // A fresh loop extension writes one sub-block of size 3: id 1, then a zero loop count. No
    // buffer-size sub-block is written.
    EXPECT_EQ(saved(loop), (Bytes{0x21, 0xFF, 0x0B} + text("NETSCAPE2.0") + Bytes{0x03, 0x01, 0x00, 0x00, 0x00}));
    // Loops goes out little-endian as 02 01. A non-zero BufferSize adds a second sub-block of 5
    // bytes before the terminator: id 2, then 0x0A0B0C0D as 0D 0C 0B 0A.
    loop.Loops = 0x0102;
    loop.BufferSize = 0x0A0B0C0D;
    EXPECT_EQ(saved(loop), (Bytes{0x21, 0xFF, 0x0B} + text("NETSCAPE2.0") +
                            Bytes{0x03, 0x01, 0x02, 0x01, 0x05, 0x02, 0x0D, 0x0C, 0x0B, 0x0A, 0x00}));
}

TEST(Extensions, GraphicControlBytesAndAccessors)
{
    TGIFImage image;
    TGIFSubImage frame(&image);
    TGIFGraphicControlExtension gce(&frame);
    // A fresh graphic control block has size 4, with packed fields, delay and transparent index
    // all zero, followed by the terminator.
    EXPECT_EQ(saved(gce), (Bytes{0x21, 0xF9, 4, 0, 0, 0, 0, 0}));
    // Disposal sits in bits 2 to 4 and is merged into the packed byte, keeping the transparency
    // bit: 0x01 with disposal 2 gives 0x01 | 2 << 2 = 0x09.
    gce.SetPackedFields(0x01);
    gce.SetDisposal(2);
    EXPECT_EQ(gce.PackedFields(), 0x09);
    EXPECT_EQ(gce.Disposal(), 2);
    // Delay 300 is 0x012C, written as 2C 01. The user input flag adds 0x02, so the packed byte
    // becomes 0x0B.
    gce.SetDelay(300);
    gce.SetUserInput(true);
    EXPECT_TRUE(gce.UserInput());
    EXPECT_EQ(saved(gce), (Bytes{0x21, 0xF9, 4, 0x0B, 0x2C, 0x01, 0, 0}));
}

TEST(Extensions, TransparentIndexIsCheckedAgainstTheActiveTable)
{
    TGIFImage image;
    std::vector<std::string> warnings;
    image.OnWarning = [&](const TGIFObject*, int, const std::string& m) { warnings.push_back(m); };
    TGIFSubImage frame(&image);
    TGIFGraphicControlExtension gce(&frame);
    gce.SetTransparentColorIndex(20); // no table at all: stored
    EXPECT_EQ(gce.TransparentColorIndex(), 20);
    EXPECT_TRUE(warnings.empty());
    for (int i = 0; i < 16; ++i)
        image.GlobalColorMap().Add(rgbColor(std::uint8_t(i), 0, 0));
    // Once the global table has 16 entries, index 20 is out of range: the setter raises the
    // warning through OnWarning and stores 0 instead.
    gce.SetTransparentColorIndex(20);
    EXPECT_EQ(gce.TransparentColorIndex(), 0);
    EXPECT_EQ(warnings, std::vector<std::string>{"Invalid color index"});
    // 15 is the last valid index of the 16-entry table, so it is kept.
    gce.SetTransparentColorIndex(15);
    EXPECT_EQ(gce.TransparentColorIndex(), 15);
}

TEST(Extensions, GraphicControlReadMarksFrameTransparentAndFreeingClearsIt)
{
    // gce(7, 1, 1) sets delay 7, disposal 1 and transparent index 1, so the packed byte is 0x05
    // with the transparency flag set.
    ReadResult r = readGif(fileWith(gce(7, 1, 1)));
    ASSERT_EQ(r.error, "");
    TGIFSubImage& frame = r.image->Images().Items(0);
    EXPECT_TRUE(frame.Transparent);
    ASSERT_TRUE(frame.GraphicControl);
    EXPECT_EQ(frame.GraphicControl->Delay(), 7);
    EXPECT_EQ(frame.GraphicControl->Disposal(), 1);
    // Deleting the only extension also clears the frame's GraphicControl link and its Transparent
    // flag.
    frame.Extensions().Delete(0);
    EXPECT_FALSE(frame.Transparent);
    EXPECT_EQ(frame.GraphicControl, nullptr);
}

TEST(Extensions, LongCommentIsCutIntoSubBlocks)
{
    TGIFImage image;
    TGIFSubImage frame(&image);
    TGIFCommentExtension comment(&frame);
    // Each line starts its own run of sub-blocks: the 600 bytes become 255, 255 and 90, the empty
    // line writes nothing, and end gets a sub-block of 3.
    comment.Text = {std::string(600, 'x'), "", "end"};
    const Bytes bytes = saved(comment);
    // The size is 2 bytes of introducer and label, 603 data bytes, 4 length bytes and the zero
    // terminator. The length bytes sit at offsets 2, 258, 514 and 605.
    ASSERT_EQ(bytes.size(), 2u + 603 + 4 + 1);
    EXPECT_EQ(bytes[2], 255);
    EXPECT_EQ(bytes[2 + 256], 255);
    EXPECT_EQ(bytes[2 + 512], 90);
    EXPECT_EQ(bytes[2 + 603], 3);
    EXPECT_EQ(bytes.back(), 0);

    ReadResult r = readGif(fileWith(bytes));
    ASSERT_EQ(r.error, "");
    // On reading, every sub-block comes back as a line of its own. The long line therefore returns
    // split in three, and the empty line is gone.
    const auto& back = static_cast<TGIFCommentExtension&>(r.image->Images().Items(0).Extensions().Items(0));
    EXPECT_EQ(back.Text, (std::vector<std::string>{std::string(255, 'x'), std::string(255, 'x'), std::string(90, 'x'),
                                                   "end"}));
}

// Zero bytes are data like any other: a comment (or plain text) holding them is read and
// written back byte for byte.
TEST(Extensions, TextLinesKeepTheirZeroBytes)
{
    const Bytes line = text("made by") + Bytes{0, 0} + text("tool 2.0") + Bytes{0};
    // The second comment holds a single zero byte in a sub-block of length 1, which is distinct
    // from the zero-length terminator that follows it.
    const Bytes comment = Bytes{0x21, 0xFE} + subBlocks(line) + Bytes{0x21, 0xFE} + subBlocks(Bytes{0});
    ReadResult r = readGif(fileWith(comment));
    ASSERT_EQ(r.error, "");
    const TGIFExtensionList& extensions = r.image->Images().Items(0).Extensions();
    ASSERT_EQ(extensions.Count(), 2);
    const auto& first = static_cast<TGIFCommentExtension&>(extensions.Items(0));
    EXPECT_EQ(first.Text, (std::vector<std::string>{std::string(line.begin(), line.end())}));
    EXPECT_EQ(saved(first), (Bytes{0x21, 0xFE} + subBlocks(line)));
    const auto& second = static_cast<TGIFCommentExtension&>(extensions.Items(1));
    EXPECT_EQ(second.Text, (std::vector<std::string>{std::string(1, '\0')}));
    EXPECT_EQ(saved(second), (Bytes{0x21, 0xFE, 1, 0, 0}));
}

TEST(Extensions, PlainTextRoundTrip)
{
    TGIFImage image;
    TGIFSubImage frame(&image);
    TGIFTextExtension t(&frame);
    t.Left = 1;
    t.Top = 2;
    t.GridWidth = 300;
    t.GridHeight = 4;
    t.CharWidth = 8;
    t.CharHeight = 9;
    t.ForegroundColorIndex = 1;
    t.BackgroundColorIndex = 0;
    t.Text = {"Hello"};
    // The layout is block size 12, then left, top, grid width (300 as 2C 01) and grid height as
    // little-endian words. Next come the two character cell sizes and the two colour indices as
    // single bytes, then the text as sub-blocks.
    const Bytes bytes = saved(t);
    EXPECT_EQ(bytes, (Bytes{0x21, 0x01, 12, 1, 0, 2, 0, 0x2C, 0x01, 4, 0, 8, 9, 1, 0, 5} + text("Hello") + Bytes{0}));
    ReadResult r = readGif(fileWith(bytes));
    ASSERT_EQ(r.error, "");
    const auto& back = static_cast<TGIFTextExtension&>(r.image->Images().Items(0).Extensions().Items(0));
    EXPECT_EQ(back.GridWidth, 300);
    EXPECT_EQ(back.CharHeight, 9);
    EXPECT_EQ(back.Text, std::vector<std::string>{"Hello"});
}

TEST(Extensions, ApplicationExtensionsResolveThroughTheRegistry)
{
    // The ANIMEXTS1.0 identifier resolves to the loop class; its sub-block is id 1 with loop count
    // 3.
    const Bytes animexts = appExtension("ANIMEXTS1.0", {Bytes{1, 3, 0}});
    // An identifier with no registered class, holding three sub-blocks including a full one of 255
    // bytes, must come back as an unknown extension.
    const Bytes unknown = appExtension("XMP DataXMP", {Bytes{1, 2, 3}, Bytes(255, 7), Bytes{9}});
    // The first sub-block has id 3, which the loop reader passes over; the second gives the loop
    // count 4.
    const Bytes loopSkipping = appExtension("NETSCAPE2.0", {Bytes{3, 9, 9, 9}, Bytes{1, 4, 0}});
    ReadResult r = readGif(fileWith(animexts + unknown + loopSkipping));
    ASSERT_EQ(r.error, "");
    const TGIFExtensionList& list = r.image->Images().Items(0).Extensions();
    ASSERT_EQ(list.Count(), 3);

    auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(&list.Items(0));
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->Loops, 3);
    EXPECT_EQ(saved(*loop), animexts); // written back with its own identifier

    auto* other = dynamic_cast<TGIFUnknownAppExtension*>(&list.Items(1));
    ASSERT_TRUE(other);
    ASSERT_EQ(other->Blocks.size(), 3u);
    EXPECT_EQ(saved(*other), unknown); // byte for byte

    auto* skipping = dynamic_cast<TGIFAppExtNSLoop*>(&list.Items(2));
    ASSERT_TRUE(skipping);
    EXPECT_EQ(skipping->Loops, 4); // the sub-block beginning with 3 is skipped

    // The whole file written again keeps all three blocks in order.
    const Bytes again = writeGif(*r.image);
    // Searching the whole rewritten file as a string checks both the block order and that the
    // unknown block comes through unchanged.
    const std::string s(again.begin(), again.end());
    EXPECT_LT(s.find("ANIMEXTS1.0"), s.find("XMP DataXMP"));
    EXPECT_NE(s.find(std::string(reinterpret_cast<const char*>(unknown.data()), unknown.size())), std::string::npos);
}

TEST(Extensions, ReadErrors)
{
    const struct {
        const char* name;
        Bytes extension;
        const char* error;
    } cases[] = {
        {"short identifier block", Bytes{0x21, 0xFF, 5, 1, 2, 3, 4, 5, 0}, "Unsupported Application Extension block size"},
        {"long identifier block", Bytes{0x21, 0xFF, 12} + text("NETSCAPE2.0X") + Bytes{0},
         "Unsupported Application Extension block size"},
        {"loop sub-block too short", appExtension("NETSCAPE2.0", {Bytes{1, 0}}), "Invalid GIF data"},
        {"buffer sub-block too short", appExtension("NETSCAPE2.0", {Bytes{2, 0, 0}}), "Invalid GIF data"},
        {"plain text cut short", Bytes{0x21, 0x01, 12, 0, 0}, "Premature end of data"},
        {"loop count cut short", Bytes{0x21, 0xFF, 11} + text("NETSCAPE2.0") + Bytes{3, 1, 0}, "Premature end of data"},
        {"application block size missing", Bytes{0x21, 0xFF}, "Premature end of data"},
        {"ten-byte identifier cut short", Bytes{0x21, 0xFF, 10, 1, 2, 3}, "Premature end of data"},
    };
    for (const auto& c : cases) {
        // Cases whose error is not an early end of data get a second frame and the trailer
        // appended, so the failure can come only from the extension bytes.
        const bool cut = std::string(c.error) == "Premature end of data";
        Bytes file = screen(1, 1, 1) + descriptor(0, 0, 1, 1) + literalImageData({0}, 2) + c.extension;
        if (!cut)
            file = file + descriptor(0, 0, 1, 1) + literalImageData({1}, 2) + Bytes{0x3B};
        ReadResult r = readGif(file);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.image->Images().Count(), 1) << c.name; // the frame before the error is kept
    }
}

TEST(Extensions, TenByteIdentifierBlockBorrowsTheNextByte)
{
    // Size 10: the byte after the block completes the identifier and is read again as the
    // first sub-block length.
    const Bytes ext = Bytes{0x21, 0xFF, 10} + text("ABCDEFGHIJ") + Bytes{2, 0x55, 0x66, 0};
    ReadResult r = readGif(fileWith(ext));
    ASSERT_EQ(r.error, "");
    auto* app = dynamic_cast<TGIFUnknownAppExtension*>(&r.image->Images().Items(0).Extensions().Items(0));
    ASSERT_TRUE(app);
    // ApplicationIdentifier gives the first eight of the eleven identifier bytes, and index 10
    // holds the borrowed length byte.
    EXPECT_EQ(app->ApplicationIdentifier(), "ABCDEFGH");
    EXPECT_EQ(app->Identifier[10], 2);
    ASSERT_EQ(app->Blocks.size(), 1u);
    EXPECT_EQ(app->Blocks[0].Data, (Bytes{0x55, 0x66}));
}

TEST(Extensions, ShortGraphicControlWarnsAndKeepsWhatWasRead)
{
    // The block claims 4 bytes, but the file ends after packed 0x05 and the low delay byte 0x10.
    // The reader warns instead of failing and creates an empty frame that holds the partial
    // control block.
    ReadResult r = readGif(screen(1, 1, 1) + Bytes{0x21, 0xF9, 4, 0x05, 0x10});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.warnings, std::vector<std::string>{"Premature end of data"});
    ASSERT_EQ(r.image->Images().Count(), 1);
    const TGIFSubImage& frame = r.image->Images().Items(0);
    ASSERT_TRUE(frame.GraphicControl);
    EXPECT_EQ(frame.GraphicControl->PackedFields(), 0x05);
    EXPECT_EQ(frame.GraphicControl->Delay(), 0x10);
    EXPECT_TRUE(frame.Empty());
}

TEST(Extensions, RegistryIsSearchedFromTheLastEntry)
{
    static const TGIFExtensionClass first = {
        "first", [](TGIFSubImage* f) -> std::unique_ptr<TGIFExtension> { return std::make_unique<TGIFUnknownAppExtension>(f); },
        &TGIFApplicationExtension::Resolve};
    static const TGIFExtensionClass second = first;
    // Identifiers are compared as eleven bytes, which is the length of this literal without its
    // terminator.
    const auto* id = reinterpret_cast<const std::uint8_t*>("ZOETRATEST1");
    EXPECT_EQ(FindAppExtension(reinterpret_cast<const std::uint8_t*>("NETSCAPE2.0")), &TGIFAppExtNSLoop::ClassInfo);
    // Only the exact eleven bytes match, so a different authentication code finds nothing.
    EXPECT_EQ(FindAppExtension(reinterpret_cast<const std::uint8_t*>("NETSCAPE2.1")), nullptr);
    EXPECT_EQ(FindExtension(0xFE), &TGIFCommentExtension::ClassInfo);
    EXPECT_EQ(FindExtension(0x02), nullptr);
    EXPECT_EQ(FindAppExtension(id), nullptr);
    RegisterAppExtension("ZOETRATEST1", &first);
    // With two entries for one identifier, the search from the last entry returns the one
    // registered later.
    RegisterAppExtension("ZOETRATEST1", &second);
    EXPECT_EQ(FindAppExtension(id), &second);
}

TEST(Extensions, CommonReadingChecksIntroducerAndLabel)
{
    TGIFImage image;
    TGIFSubImage frame(&image);
    const struct {
        Bytes bytes;
        const char* error;
    } cases[] = {
        {Bytes{0x2C, 0xFE, 0}, "Invalid extension introducer"},
        {Bytes{0x21, 0xF9, 0}, "Internal error: Extension Instance does not match Extension Label"},
        {Bytes{0x21}, "Premature end of data"},
    };
    for (const auto& c : cases) {
        // Each case uses a fresh comment instance loaded straight from the raw bytes, and each
        // must throw its given GIFException message.
        TGIFCommentExtension comment(&frame);
        MemoryStream stream(c.bytes);
        try {
            comment.LoadFromStream(stream);
            // Reached only if loading did not throw.
            FAIL() << c.error;
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(Extensions, UnknownApplicationBlocksMadeInMemoryStayValid)
{
    TGIFImage image;
    TGIFSubImage frame(&image);
    TGIFUnknownAppExtension app(&frame);
    app.SetIdentifier("ZOETRA  1.0");
    app.Blocks = {TGIFBlock{Bytes(300, 5)}, TGIFBlock{}, TGIFBlock{Bytes{9}}};
    const Bytes bytes = saved(app);
    // The 300-byte block is split into sub-blocks of 255 and 45. The empty block writes no
    // sub-block, since a zero length would end the extension. The last block gives a sub-block of
    // 1 before the terminator.
    const Bytes expected = Bytes{0x21, 0xFF, 11} + text("ZOETRA  1.0") + Bytes{255} + Bytes(255, 5) + Bytes{45} +
                           Bytes(45, 5) + Bytes{1, 9, 0};
    EXPECT_EQ(bytes, expected);
}

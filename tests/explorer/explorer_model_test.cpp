// The explorer's widget-free half: the block tree, property rows, view flags, palette grid,
// hex dump, gathered warnings, animation options and preview sizes.

#include "explorer/model/animation_options.h"
#include "explorer/model/block_properties.h"
#include "explorer/model/composed_screen.h"
#include "explorer/model/gif_block_tree.h"
#include "explorer/model/hex_dump.h"
#include "explorer/model/palette_grid.h"
#include "explorer/model/preview_geometry.h"
#include "explorer/model/read_warnings.h"
#include "explorer/model/view_flags.h"
#include "explorer_test_files.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_header.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "platform/stream.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace explorertest;

namespace {

// Collects only the titles of the direct children, in order, so that a whole level can be compared
// in one assertion.
std::vector<std::string> titles(const std::vector<GIFBlockNode>& nodes)
{
    std::vector<std::string> out;
    for (const GIFBlockNode& node : nodes)
        out.push_back(node.title);
    return out;
}

// Returns the first matching row's value; a missing row gives a marker holding its name, so a
// failure shows what is absent instead of comparing against an empty value.
std::string value(const std::vector<PropertyRow>& rows, const std::string& name)
{
    for (const PropertyRow& row : rows)
        if (row.name == name)
            return row.value;
    return "<missing " + name + ">";
}

} // namespace

TEST(ExplorerTree, TwoFramesEachWithAGraphicControlExtension)
{
    giftest::ReadResult r = giftest::readGif(twoFrames());
    ASSERT_EQ(r.error, "");
    const GIFBlockNode root = buildBlockTree(*r.image, "two.gif");
    EXPECT_EQ(root.title, "two.gif");
    // Nodes point at the loaded image's own objects, so the test compares addresses rather than
    // contents.
    EXPECT_EQ(root.object, r.image.get());
    // Extensions don't appear at the top level; each one hangs under the image it comes before in
    // the file.
    EXPECT_EQ(titles(root.children), (std::vector<std::string>{"Header", "Global Palette", "Image 0", "Image 1"}));
    EXPECT_EQ(root.children[0].object, &r.image->Header());
    EXPECT_EQ(root.children[1].object, &r.image->GlobalColorMap());
    EXPECT_EQ(titles(root.children[2].children),
              (std::vector<std::string>{"Netscape Loop Extension", "Graphic Control Extension"}));
    EXPECT_EQ(titles(root.children[3].children), (std::vector<std::string>{"Graphic Control Extension"}));
    EXPECT_EQ(root.children[3].object, &r.image->Images().Items(1));
    // Root, header, palette and two images make 5 nodes, plus 2 extensions under image 0 and 1
    // under image 1: 8, which shows that countNodes includes the root.
    EXPECT_EQ(countNodes(root), 8);
    // Built from descriptor(2, 2, 2, 2) and gce(7, 2): position 2,2, delay 7 × 10 = 70 mS, and
    // disposal 2 named Background.
    EXPECT_EQ(root.children[3].summary, "2 x 2 at 2,2  70 mS  Background");
}

TEST(ExplorerTree, EveryKindOfBlockHasItsTitleAndIcon)
{
    giftest::ReadResult r = giftest::readGif(everyBlock());
    ASSERT_EQ(r.error, "");
    const GIFBlockNode root = buildBlockTree(*r.image, "every.gif");
    ASSERT_EQ(root.children.size(), 3u);
    const GIFBlockNode& frame = root.children[2];
    // The local palette is listed first although its bytes follow the descriptor; the extensions
    // then follow in file order.
    const struct {
        const char* title;
        GIFBlockKind kind;
        int icon;
    } expected[] = {
        {"Local Palette", GIFBlockKind::ColorMap, 8},
        {"Comment Extension", GIFBlockKind::Comment, 5},
        {"Application Extension", GIFBlockKind::Application, 2},
        {"Text extension", GIFBlockKind::PlainText, 6},
        {"Graphic Control Extension", GIFBlockKind::GraphicControl, 9},
    };
    ASSERT_EQ(frame.children.size(), std::size(expected));
    for (std::size_t i = 0; i < frame.children.size(); ++i) {
        EXPECT_EQ(frame.children[i].title, expected[i].title) << i;
        EXPECT_EQ(frame.children[i].kind, expected[i].kind) << i;
        EXPECT_EQ(blockIcon(frame.children[i].kind), expected[i].icon) << i;
    }
    // Kinds with no node in this file are checked through blockIcon alone, as pairs of kind (as
    // int) and icon.
    const int otherIcons[][2] = {{int(GIFBlockKind::Image), 0}, {int(GIFBlockKind::Header), 7},
                                 {int(GIFBlockKind::Frame), 4},  {int(GIFBlockKind::Loop), 1},
                                 {int(GIFBlockKind::Unknown), 3}};
    for (const auto& [kind, icon] : otherIcons)
        EXPECT_EQ(blockIcon(GIFBlockKind(kind)), icon) << kind;
    EXPECT_EQ(gifClassName(frame.children[4].object), "TGIFGraphicControlExtension");
    EXPECT_EQ(gifClassName(frame.object), "TGIFSubImage");
    // An application extension's summary is its identifier and authentication code joined,
    // "ZOETRAXX" plus "1.0".
    EXPECT_EQ(frame.children[2].summary, "ZOETRAXX1.0");
}

TEST(ExplorerProperties, RowsOfEveryBlock)
{
    giftest::ReadResult two = giftest::readGif(twoFrames());
    giftest::ReadResult every = giftest::readGif(everyBlock());
    // Concatenating both errors checks both reads in one assertion.
    ASSERT_EQ(two.error + every.error, "");
    TGIFSubImage& frame = every.image->Images().Items(0);
    const struct {
        const char* what;
        TGIFObject* object;
        std::vector<PropertyRow> rows;
    } cases[] = {
        {"image", two.image.get(),
         {{"Filename", "two.gif"}, {"Frames", "2"}, {"Global Palette", "Yes"}, {"ColorResolution", "4 colors"},
          {"BitsPerPixel", "2 bits"}}},
        {"header of an animation", &two.image->Header(),
         {{"Version", "gif89a"}, {"Width", "4"}, {"Height", "4"}, {"BackGroundColor", "0"}, {"AspectRatio", "0"},
          {"ColorResolution", "4 colors"}, {"BitsPerPixel", "2 bits"}}},
        {"global table", &two.image->GlobalColorMap(), {{"Count", "4"}, {"Optimized", "No"}, {"BitsPerPixel", "2"}}},
        {"interlaced frame with a local table", &frame,
         {{"Left", "0"}, {"Top", "0"}, {"Width", "4"}, {"Height", "4"}, {"Interlaced", "Yes"}, {"Extensions", "4"},
          {"Local Palette", "Yes"}, {"ColorResolution", "8 colors"}, {"BitsPerPixel", "3 bits"}}},
        {"graphic control, delay 25", &two.image->Images().Items(0).Extensions().Items(1),
         {{"Delay", "250 mS"}, {"Transparent", "No"}, {"TransparentColor", "0"}, {"Prompt", "No"},
          {"Disposal", "Do not dispose"}}},
        {"graphic control, disposal 5", &frame.Extensions().Items(3),
         {{"Delay", "30 mS"}, {"Transparent", "Yes"}, {"TransparentColor", "1"}, {"Prompt", "No"},
          {"Disposal", "Undefined (5)"}}},
        {"loop", &two.image->Images().Items(0).Extensions().Items(0), {{"Loops", "3"}}},
        {"unknown application", &frame.Extensions().Items(1),
         {{"Identifier", "ZOETRAXX"}, {"Authentication", "1.0"}, {"Data Blocks", "2"}}},
    };
    // Only the last component of the path given here appears as Filename; colour counts come from
    // bits, so 2 bits give 4 colors and 3 bits give 8, and delays are hundredths, so 25 gives 250
    // mS.
    for (const auto& c : cases)
        EXPECT_EQ(blockProperties(*c.object, "/some/folder/two.gif"), c.rows) << c.what;
    // Rows outside the table are checked by name: the comment's two sub-blocks give 2 lines, and
    // the plain text extension's only data block gives "Hi".
    EXPECT_EQ(value(blockProperties(frame.Extensions().Items(0), ""), "Lines"), "2");
    EXPECT_EQ(value(blockProperties(frame.Extensions().Items(2), ""), "Text"), "Hi");
}

TEST(ExplorerProperties, DisposalAndSeverityNamesNeverIndexPastTheirTables)
{
    const char* disposals[] = {"None specified", "Do not dispose", "Background", "Previuos",
                               "Undefined (4)", "Undefined (5)", "Undefined (6)", "Undefined (7)"};
    // Codes 4 to 7 have no names of their own, so each is shown as "Undefined (n)".
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(disposalName(d), disposals[d]);
    EXPECT_EQ(severityName(0), "Info");
    EXPECT_EQ(severityName(2), "Error");
    // Severities outside the known names, including negative ones, are shown as "Severity n".
    EXPECT_EQ(severityName(3), "Severity 3");
    EXPECT_EQ(severityName(-1), "Severity -1");
}

TEST(ExplorerViewFlags, ByKindAndViewMenu)
{
    const struct {
        GIFBlockKind kind;
        bool properties, preview;
        unsigned flags;
    } cases[] = {
        {GIFBlockKind::Image, true, true, 0x1F},
        {GIFBlockKind::Frame, true, true, 0xAE},
        {GIFBlockKind::ColorMap, true, true, 0xCE},
        {GIFBlockKind::Comment, true, true, 0x0E},
        {GIFBlockKind::Application, true, true, 0x0E},
        {GIFBlockKind::GraphicControl, true, true, 0x02},
        {GIFBlockKind::Header, true, true, 0x02},
        {GIFBlockKind::Loop, true, true, 0x02},
        {GIFBlockKind::Frame, false, true, 0xA8},
        {GIFBlockKind::Image, true, false, 0x02},
        {GIFBlockKind::ColorMap, false, false, 0x00},
    };
    // Each mask is compared whole; turning off properties changes Frame from 0xAE to 0xA8, and
    // turning off both views leaves ColorMap at 0.
    for (const auto& c : cases)
        EXPECT_EQ(viewFlags(c.kind, c.properties, c.preview), c.flags) << int(c.kind) << c.properties << c.preview;
}

TEST(ExplorerPaletteGrid, GeometryCentresTheGrid)
{
    const struct {
        int colors, width, height;
        PaletteGrid grid;
    } cases[] = {
        {16, 200, 100, {16, 4, 4, 25, 50, 0, 0}},
        {256, 100, 100, {256, 16, 16, 6, 6, 2, 2}},
        {7, 100, 50, {7, 3, 3, 16, 33, 0, 1}},
        {2, 101, 11, {2, 1, 2, 11, 50, 0, 0}},
        {0, 100, 100, {0, 0, 0, 0, 0, 0, 0}},
        {16, 0, 100, {16, 0, 0, 0, 0, 0, 0}},
    };
    // With 7 colours in 100 x 50 the grid is 3 x 3 cells 33 wide and 16 high; 3 × 16 = 48 leaves 2
    // of the 50 rows, split to an offset of 1 at the top, while 100 − 99 = 1 column halves to 0.
    // With 2 colours in 101 x 11 the cells sit side by side, 101 / 2 = 50 wide and 11 high.
    for (const auto& c : cases)
        EXPECT_EQ(paletteGrid(c.colors, c.width, c.height), c.grid) << c.colors << " in " << c.width << "x" << c.height;
    // 20 / 16 = 1, so each cell would be a single pixel.
    EXPECT_FALSE(paletteGrid(256, 20, 20).drawable()); // cells of 1 pixel: one plain fill
    EXPECT_TRUE(paletteGrid(16, 200, 100).edged());
    // 60 / 16 gives cells only 3 pixels wide, and these cells are not edged.
    EXPECT_FALSE(paletteGrid(256, 60, 60).edged());
}

TEST(ExplorerPaletteGrid, CellUnderThePointAndCellsOfARepaintArea)
{
    const PaletteGrid grid = paletteGrid(7, 100, 50); // 3 x 3 cells of 33 x 16, offset (0, 1)
    // Index is row × 3 + column after the offset is taken away: (0, 33) is row (33 − 1) / 16 = 2,
    // column 0, so 6.
    EXPECT_EQ(grid.indexAt({0, 1}), 0);
    EXPECT_EQ(grid.indexAt({34, 1}), 1);
    EXPECT_EQ(grid.indexAt({0, 33}), 6);
    EXPECT_EQ(grid.indexAt({34, 33}), -1); // past the last colour
    EXPECT_EQ(grid.indexAt({0, 0}), -1);   // in the offset
    EXPECT_EQ(grid.indexAt({99, 10}), -1); // right of the grid
    // cellRect takes the row first: row 1 starts at 1 + 16 = 17, column 2 at 2 × 33 = 66.
    EXPECT_EQ(grid.cellRect(1, 2), (Rect{66, 17, 99, 33}));
    // The result holds the first cell and one past the last, in columns and rows.
    EXPECT_EQ(grid.cellsIn(Rect{0, 0, 100, 50}), (Rect{0, 0, 3, 3}));
    EXPECT_EQ(grid.cellsIn(Rect{40, 20, 41, 21}), (Rect{1, 1, 2, 2}));
    // Pixels in the top offset still count as row 0 here, while indexAt gives −1 for them.
    EXPECT_EQ(grid.cellsIn(Rect{0, 0, 10, 5}), (Rect{0, 0, 1, 1}));
}

TEST(ExplorerHexDump, BlocksLinesAndPadding)
{
    std::vector<TGIFBlock> blocks(2);
    blocks[0].Data = kApplicationData;
    blocks[1].Data = {0x5B, 0x61};
    const std::string dashes(65, '-');
    // Lines hold 16 bytes as hex pairs, then two spaces and the text column; control bytes, 0xFF
    // and 0x5B show as dots, and short lines are padded so the text column stays aligned.
    const std::string expected = "Block: 00   Size: 020 bytes\n" + dashes + "\n" +
                                 "5A 6F 65 74 72 61 54 65 73 74 01 02 FF 7F 20 61  ZoetraTest.... a\n" +
                                 "62 63 58 59" + std::string(37, ' ') + " bcXY\n\n" + "Block: 01   Size: 002 bytes\n" +
                                 dashes + "\n" + "5B 61" + std::string(43, ' ') + " .a\n\n";
    EXPECT_EQ(hexDump(blocks), expected);
    // An empty block list gives an empty dump, with no header.
    EXPECT_EQ(hexDump({}), "");
}

TEST(ExplorerWarnings, RepeatsAreCountedAndShownTogether)
{
    ReadWarnings warnings;
    EXPECT_TRUE(warnings.empty());
    warnings.add("TGIFSubImage", 1, "Premature end of data");
    warnings.add("TGIFImage", 1, "Unknown extension type skipped");
    warnings.add("TGIFSubImage", 1, "Premature end of data");
    warnings.add("TGIFSubImage", 7, "Premature end of data");
    // total counts each add, 4, although the report merges them into 3 entries.
    EXPECT_EQ(warnings.total(), 4);
    // The two equal entries merge although another one comes between them; severity 7 doesn't
    // match and stays separate, and no blank line follows the last entry.
    EXPECT_EQ(warnings.report(), "GIF Warning:\n"
                                 "Source:   TGIFSubImage\nSeverity: Warning\nMessage:  Premature end of data (2 times)\n\n"
                                 "Source:   TGIFImage\nSeverity: Warning\nMessage:  Unknown extension type skipped\n\n"
                                 "Source:   TGIFSubImage\nSeverity: Severity 7\nMessage:  Premature end of data");
}

TEST(ExplorerWarnings, NameTheImagesTheyConcernAndMarkThemInTheTree)
{
    const struct {
        const char* name;
        std::vector<int> images; // one report from each, in this order
        const char* message;     // as the report writes it
    } cases[] = {
        {"one image", {78}, "Image 78: Premature end of data"},
        {"one image twice", {4, 4}, "Image 4: Premature end of data (2 times)"},
        {"three images", {3, 7, 12}, "Images 3, 7 and 12: Premature end of data"},
        {"many images", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "Images 1, 2, 3, 4, 5, 6 and 3 more: Premature end of data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadWarnings warnings;
        for (int image : c.images)
            warnings.add("TGIFSubImage", 1, "Premature end of data", image);
        EXPECT_EQ(warnings.report(),
                  std::string("GIF Warning:\nSource:   TGIFSubImage\nSeverity: Warning\nMessage:  ") + c.message);
    }

    // Read from a file: the damaged frame, its extension's damage and the frame being read when
    // the data ended are named by their number in the tree.
    Bytes file = giftest::screen(3, 3, 2);
    // Two whole 3 x 3 frames, then an extension of the unknown label 0x99 with one 2-byte block,
    // then a third frame cut 3 bytes short and no trailer.
    for (int i = 0; i < 2; ++i)
        file = file + giftest::descriptor(0, 0, 3, 3) + giftest::literalImageData({0, 1, 2, 3, 0, 1, 2, 3, 0}, 2);
    Bytes cut = giftest::literalImageData({0, 1, 2, 3, 0, 1, 2, 3, 0}, 2);
    cut.resize(cut.size() - 3);
    file = file + Bytes{0x21, 0x99, 2, 1, 2, 0} + giftest::descriptor(0, 0, 3, 3) + cut;
    TGIFImage image;
    ReadWarnings warnings;
    // The warning is added by its sender; the image number is worked out from that object, as
    // imageNumberOf does.
    image.OnWarning = [&](const TGIFObject* sender, int severity, const std::string& message) {
        warnings.add(sender, severity, message);
    };
    MemoryStream stream;
    stream.write(file.data(), std::int64_t(file.size()));
    // The stream must be rewound after writing, or the load would start at its end.
    stream.setPosition(0);
    image.LoadFromStream(stream);
    // The cut-short frame is still kept, as the third image.
    ASSERT_EQ(image.Images().Count(), 3);
    ASSERT_FALSE(warnings.empty());
    for (const ReadWarning& entry : warnings.entries())
        EXPECT_EQ(entry.images, std::vector<int>{2}) << entry.message;
    EXPECT_NE(warnings.report().find("Message:  Image 2: Premature end of data"), std::string::npos)
        << warnings.report();
    EXPECT_EQ(imageNumberOf(&image.Images().Items(1)), 1);
    // An object that isn't a frame, such as the header, has no image number.
    EXPECT_EQ(imageNumberOf(&image.Header()), -1);

    GIFBlockNode root = buildBlockTree(image, "damaged.gif");
    attachWarnings(root, warnings);
    std::vector<std::size_t> marked;
    for (const GIFBlockNode& node : root.children)
        marked.push_back(node.warnings.size());
    // Header, the global table, then the three images: the last alone is marked.
    ASSERT_EQ(marked.size(), 5u);
    EXPECT_EQ(marked[2], 0u);
    EXPECT_EQ(marked[3], 0u);
    EXPECT_GE(marked[4], 1u);
    // The node holds the bare message, without the "Image 2:" prefix the report adds.
    EXPECT_NE(std::find(root.children[4].warnings.begin(), root.children[4].warnings.end(), "Premature end of data"),
              root.children[4].warnings.end());
}

TEST(ExplorerAnimationOptions, EnablingRulesAndPaintOptions)
{
    AnimationChecks checks; // the menu at start
    // settleAnimationChecks tells which menu items are enabled for the given checks.
    AnimationEnabled enabled = settleAnimationChecks(checks);
    EXPECT_TRUE(enabled.loop && enabled.autoDither && enabled.buffered && enabled.stretch && enabled.tile);
    EXPECT_EQ(previewPaintOptions(checks), paintOption(poLoop) | paintOption(poAnimate) | paintOption(poTransparent) |
                                               paintOption(poDither) | paintOption(poAutoDither) |
                                               paintOption(poThreaded) | paintOption(poDirect));

    // Unthreaded: no buffering, the preview paints directly.
    checks.threaded = false;
    checks.buffered = true;
    enabled = settleAnimationChecks(checks);
    EXPECT_FALSE(enabled.buffered);
    // Without threading, buffering is disabled even while checked, and the preview paints
    // directly.
    EXPECT_TRUE(previewPaintOptions(checks) & paintOption(poDirect));
    EXPECT_FALSE(previewPaintOptions(checks) & paintOption(poThreaded));
    // Threaded and buffered: painted through a buffer.
    checks.threaded = true;
    EXPECT_FALSE(previewPaintOptions(checks) & paintOption(poDirect));

    // Tile and stretch exclude each other; the other loses its check.
    checks.tile = true;
    enabled = settleAnimationChecks(checks);
    EXPECT_FALSE(enabled.stretch);
    EXPECT_TRUE(enabled.tile);
    EXPECT_TRUE(previewPaintOptions(checks) & paintOption(poTile));
    checks.animate = false;
    checks.dither = false;
    // Turning off animate disables loop, and turning off dither disables auto dither.
    enabled = settleAnimationChecks(checks);
    EXPECT_FALSE(enabled.loop);
    EXPECT_FALSE(enabled.autoDither);
    EXPECT_FALSE(previewPaintOptions(checks) & paintOption(poAnimate));
}

TEST(ExplorerPreviewGeometry, DeclaredSizesNeverBecomeAllocations)
{
    EXPECT_EQ(previewDivisor(472, 298), 1);
    // 2048 per side still fits at divisor 1, while 2049 already needs 2.
    EXPECT_EQ(previewDivisor(2048, 2048), 1);
    EXPECT_EQ(previewDivisor(2049, 2048), 2);
    const int d = previewDivisor(65535, 65535);
    const std::int64_t side = (65535 + d - 1) / d;
    EXPECT_LE(side * side, kMaxAnimationPixels);
    // (n + d − 2) / (d − 1) is 65535 / (d − 1) rounded up: the side one divisor smaller must no
    // longer fit, so d is the smallest that fits.
    const std::int64_t larger = (65535 + d - 2) / (d - 1);
    EXPECT_GT(larger * larger, kMaxAnimationPixels); // the smallest divisor that fits
    // A zero side gives divisor 1 and no division by zero.
    EXPECT_EQ(previewDivisor(0, 100), 1);

    const int zooms[][3] = {{1, 1, 2}, {2, 1, 3}, {4, 2, 8}, {16, 1, 16}, {1, -1, 1}, {8, -1, 6},
                            {5, 1, 6},  {5, -1, 4}, {12, -3, 4}, {100, -1, 16}};
    for (const auto& [zoom, steps, expected] : zooms)
        EXPECT_EQ(stepZoom(zoom, steps), expected) << zoom << " by " << steps;

    const Rect frame{10, 20, 14, 22};
    // At zoom 3 the point is divided by 3 first, so (53, 75) lands on the same pixel as (17, 25).
    EXPECT_EQ(framePixelAt({3 * 17 + 2, 3 * 25}, frame, 3), (Point{3, 1}));
    EXPECT_EQ(framePixelAt({14, 24}, frame), (Point{0, 0}));
    EXPECT_EQ(framePixelAt({17, 25}, frame), (Point{3, 1}));
    // One column past the last, or one before the first, gives (−1, −1).
    EXPECT_EQ(framePixelAt({18, 25}, frame), (Point{-1, -1}));
    EXPECT_EQ(framePixelAt({13, 24}, frame), (Point{-1, -1}));
}

TEST(ExplorerComposedScreen, TheScreenAfterAnImageHoldsTheImagesBefore)
{
    giftest::ReadResult two = giftest::readGif(twoFrames());
    ASSERT_EQ(two.error, "");
    // Table entry i is (i, 2i, 3i); TColor is 0x00BBGGRR.
    auto color = [](int i) { return TColor(i | (2 * i) << 8 | (3 * i) << 16); };
    const Bitmap first = composedScreen(*two.image, 0);
    ASSERT_EQ(first.width(), 4);
    // Frame 0 holds indexes 0, 1, 2, 3 in a 2 x 2 block at 0,0, so (1, 1) is index 3.
    EXPECT_EQ(first.pixel(1, 1), color(3));
    const Bitmap second = composedScreen(*two.image, 1);
    ASSERT_EQ(second.height(), 4);
    EXPECT_EQ(second.pixel(1, 0), color(1)); // the first image stays (disposal "leave")
    EXPECT_EQ(second.pixel(3, 3), color(3)); // the second image's last pixel
    EXPECT_EQ(second.pixel(3, 0), first.pixel(3, 0)); // background where no image lies
    EXPECT_TRUE(composedScreen(*two.image, 2).empty());
    // Image numbers past the last or below zero give an empty bitmap.
    EXPECT_TRUE(composedScreen(*two.image, -1).empty());

    giftest::ReadResult huge = giftest::readGif(hugeScreen());
    ASSERT_EQ(huge.error, "");
    // A screen declared 65535 x 65535 gives an empty bitmap.
    EXPECT_TRUE(composedScreen(*huge.image, 0).empty());
}

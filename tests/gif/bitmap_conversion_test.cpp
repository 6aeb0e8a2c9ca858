// Frames made from bitmaps and rendered back: imported colours and pixels, transparency
// masks, dithered rendering, palettes, placement, drawing and the clipboard.

#include "color/reduction_types.h"
#include "gif/gif_abort.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "gif_test_support.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/ico_file.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <memory>

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// A 24-bit bitmap whose pixel (x, y) has colour n = y * width + x spread over the channels.
Bitmap distinctColors(int width, int height)
{
    // Red takes the low byte of n and green the high byte, with blue fixed at 7, so no two pixels
    // share a colour while n stays below 65536. For example, pixel (3, 1) of a 16-wide bitmap has
    // n = 19 and colour (19, 0, 7).
    Bitmap b(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int n = y * width + x;
            b.setPixel(x, y, rgbColor(std::uint8_t(n & 0xFF), std::uint8_t(n >> 8), 7));
        }
    return b;
}

// Entry i is grey level i, so a colour read back from a frame's map shows which index it came
// from.
Palette grayPalette(int n)
{
    std::vector<PaletteEntry> e;
    for (int i = 0; i < n; ++i)
        e.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
    return Palette(e);
}

// Add returns the new frame's index, and the reference points into the image's frame list, so the
// image must outlive it.
TGIFSubImage& addFrame(TGIFImage& image, const Bitmap& b)
{
    return image.Images().Items(image.Add(b));
}

// The clipboard needs a QGuiApplication. The statics keep argc and argv alive as long as the
// application, which Qt requires. An existing instance is reused; otherwise one is created on the
// first call and never deleted.
QGuiApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "gif_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app =
        QGuiApplication::instance() ? static_cast<QGuiApplication*>(QGuiApplication::instance())
                                    : new QGuiApplication(argc, argv);
    return *app;
}

} // namespace

// Only ten of the 256 entries are used, yet the whole palette is imported and the indexes are
// copied unchanged.
TEST(BitmapConversion, EightBitBitmapKeepsItsWholePaletteAndIndexes)
{
    Bitmap b(5, 2, pf8bit);
    b.setPalette(grayPalette(256));
    for (int x = 0; x < 5; ++x) {
        b.setPixelIndex(x, 0, x);
        b.setPixelIndex(x, 1, 200 + x);
    }
    TGIFImage image;
    TGIFSubImage& f = addFrame(image, b);
    EXPECT_EQ(f.ColorMap().Count(), 256);
    EXPECT_EQ(f.Width(), 5);
    EXPECT_EQ(f.Height(), 2);
    // The image takes its width from its only frame.
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(f.Pixels(3, 0), 3);
    EXPECT_EQ(f.Pixels(4, 1), 204);
    EXPECT_EQ(f.ColorMap().Colors(204), rgbColor(204, 204, 204));
    EXPECT_FALSE(f.Transparent);
}

TEST(BitmapConversion, PackedFormatsUnpackMostSignificantFirst)
{
    // Width 3: high nibble, low nibble, then the high nibble of the next byte.
    Bitmap four(3, 1, pf4bit);
    four.setPalette(grayPalette(16));
    // 0x5A gives pixels 5 and A. 0xC3 gives only C, because the width of 3 leaves its low nibble
    // as padding.
    four.scanLine(0)[0] = 0x5A;
    four.scanLine(0)[1] = 0xC3;
    TGIFImage image;
    TGIFSubImage& f4 = addFrame(image, four);
    EXPECT_EQ(f4.ColorMap().Count(), 16);
    EXPECT_EQ(f4.Data(), (std::vector<std::uint8_t>{0x5, 0xA, 0xC}));

    Bitmap one(10, 1, pf1bit);
    one.setPalette(grayPalette(2));
    // 0xA0 is 10100000, giving pixels 0 to 7 as 1,0,1,0,0,0,0,0. 0x40 is 01000000, whose top two
    // bits give pixels 8 and 9 as 0 and 1.
    one.scanLine(0)[0] = 0xA0;
    one.scanLine(0)[1] = 0x40;
    TGIFSubImage& f1 = addFrame(image, one);
    EXPECT_EQ(f1.Data(), (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(BitmapConversion, TrueColourTableInOrderOfFirstUseAndOverflowAt257)
{
    TGIFImage image;
    // With no reduction, the table is built from the true colours exactly as found.
    image.ReductionMethod = rdNone;
    Bitmap b = distinctColors(16, 16); // exactly 256 colours
    TGIFSubImage& f = addFrame(image, b);
    ASSERT_EQ(f.ColorMap().Count(), 256);
    // In raster order each pixel is a new colour, so pixel i gets index i and table entry i holds
    // that pixel's colour.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(f.Data()[std::size_t(i)], i);
        EXPECT_EQ(f.ColorMap().Colors(i), b.pixel(i % 16, i / 16));
    }

    Bitmap more(257, 1, pf24bit);
    for (int x = 0; x < 257; ++x)
        more.setPixel(x, 0, rgbColor(std::uint8_t(x & 0xFF), std::uint8_t(x >> 8), 1));
    // This frame belongs to the image but is never added to its list. Assign throws on the 257th
    // distinct colour.
    TGIFSubImage frame(&image);
    try {
        frame.Assign(more);
        FAIL() << "257 colours accepted";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Color table overflow");
    }
}

TEST(BitmapConversion, TrueColourRepeatsReuseIndexesBeyondTheRecentRing)
{
    // Ten colours cycled: each comes back after the eight-entry ring has forgotten it.
    TGIFImage image;
    image.ReductionMethod = rdNone;
    Bitmap b(40, 1, pf24bit);
    for (int x = 0; x < 40; ++x)
        b.setPixel(x, 0, rgbColor(std::uint8_t(x % 10 * 20), 0, 0));
    TGIFSubImage& f = addFrame(image, b);
    EXPECT_EQ(f.ColorMap().Count(), 10);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(f.Data()[std::size_t(x)], x % 10);
}

TEST(BitmapConversion, TrueColourGoesThroughTheImagesReduction)
{
    TGIFImage image;
    // Monochrome reduction turns the 24-bit input into an 8-bit frame while keeping pure black and
    // white.
    image.ReductionMethod = rdMonochrome;
    Bitmap b(4, 1, pf24bit);
    b.fill(clWhite);
    b.setPixel(0, 0, clBlack);
    TGIFSubImage& f = addFrame(image, b);
    EXPECT_EQ(f.GetBitmap()->pixelFormat(), pf8bit);
    EXPECT_EQ(f.ColorMap().Colors(f.Pixels(0, 0)), clBlack);
    EXPECT_EQ(f.ColorMap().Colors(f.Pixels(3, 0)), clWhite);
}

// The transparent pixels get black on an entry of their own; a full table gives up the entry
// that only they used.
TEST(BitmapConversion, TransparentBitmapGetsAnEntryOfItsOwnForTheTransparentPixels)
{
    // 255 used colours leave room for one more entry, giving 256. With 256 the table is full and
    // stays at 256. With 2 colours the table has 3 entries.
    for (const int colors : {255, 256, 2}) {
        SCOPED_TRACE(colors);
        Bitmap b(32, 16, pf8bit);
        Palette p = grayPalette(256);
        for (int i = 0; i < 256; ++i)
            p[i].red = std::uint8_t(255 - i);
        b.setPalette(p);
        // Pixel i of the 512 gets index i % colors. The bottom-left pixel (0, 15) is pixel 480,
        // whose index is 225, 224 or 0 in the three cases.
        for (int i = 0; i < 512; ++i)
            b.setPixelIndex(i % 32, i / 32, i % colors);
        b.setTransparent(true); // bottom-left pixel's colour
        const TColor key = b.transparentColor();
        TGIFImage image;
        TGIFSubImage& f = addFrame(image, b);
        EXPECT_TRUE(f.Transparent);
        EXPECT_EQ(f.ColorMap().Count(), std::min(colors + 1, 256));
        ASSERT_NE(f.GraphicControl, nullptr);
        const int t = f.GraphicControl->TransparentColorIndex();
        EXPECT_EQ(f.ColorMap().Colors(t), clBlack);
        // Transparency must match colour exactly: every pixel of the key colour maps to t, and no
        // other pixel does.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                EXPECT_EQ(f.Pixels(x, y) == t, b.pixel(x, y) == key) << x << "," << y;
        ASSERT_TRUE(f.HasMask());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                EXPECT_EQ(f.Mask()->pixelIndex(x, y), b.pixel(x, y) == key ? 1 : 0);
    }
}

TEST(BitmapConversion, IconMaskBecomesTransparency)
{
    Bitmap picture(4, 4, pf24bit);
    picture.fill(clRed);
    Bitmap mask(4, 4, pf1bit);
    // Index 0 is black and index 1 is white. The fill leaves every mask pixel at 0 except (1, 2),
    // which becomes the one transparent pixel.
    mask.setPalette(Palette(std::vector<PaletteEntry>{{0, 0, 0, 0}, {255, 255, 255, 0}}));
    mask.fill(clBlack);
    mask.setPixelIndex(1, 2, 1);
    Icon icon(picture, mask);
    TGIFImage image;
    image.ReductionMethod = rdNone;
    TGIFSubImage& f = image.Images().Items(image.Add(icon));
    ASSERT_TRUE(f.Transparent);
    const int t = f.GraphicControl->TransparentColorIndex();
    EXPECT_EQ(f.Pixels(1, 2), t);
    EXPECT_NE(f.Pixels(0, 0), t);
    // The opaque pixels keep their exact red because reduction is off.
    EXPECT_EQ(f.ColorMap().Colors(f.Pixels(0, 0)), clRed);
}

TEST(BitmapConversion, PlainRenderingCopiesIndexesAndBuildsTheMask)
{
    // Rows are 0 1 2 and 3 2 1. With index 2 transparent, the mask should be set at (2, 0) and (1,
    // 1) only.
    auto image = makeImage(3, 2, 4, {0, 1, 2, 3, 2, 1});
    TGIFSubImage& f = image->Images().Items(0);
    auto gce = std::make_unique<TGIFGraphicControlExtension>(&f);
    gce->SetTransparent(true);
    gce->SetTransparentColorIndex(2);
    f.Extensions().Add(std::move(gce));
    // The extension is added before the first GetBitmap, so the first rendering already builds the
    // mask.
    Bitmap* b = f.GetBitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pixelFormat(), pf8bit);
    EXPECT_EQ(b->pixelIndex(1, 0), 1);
    EXPECT_EQ(b->pixel(1, 1), f.ColorMap().Colors(2));
    ASSERT_NE(f.Mask(), nullptr);
    const int expected[2][3] = {{0, 0, 1}, {0, 1, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(f.Mask()->pixelIndex(x, y), expected[y][x]);
    // Cached: the same bitmap comes back.
    EXPECT_EQ(f.GetBitmap(), b);
}

TEST(BitmapConversion, ProgressEveryThirtyTwoRowsAndAbortLeavesNoBitmap)
{
    auto image = makeImage(2, 70, 2, {});
    std::vector<int> running;
    image->onProgress = [&](Graphic&, ProgressStage stage, int percent, bool, const Rect&, const std::string& m) {
        EXPECT_EQ(m, "Rendering...");
        if (stage == ProgressStage::Running)
            running.push_back(percent);
    };
    TGIFSubImage& f = image->Images().Items(0);
    ASSERT_NE(f.GetBitmap(), nullptr);
    // Progress is reported at rows 0, 32 and 64 of 70. 32 × 100 / 70 ≈ 45.7 is reported as 46, and
    // 64 × 100 / 70 ≈ 91.4 as 91.
    EXPECT_EQ(running, (std::vector<int>{0, 46, 91}));

    // Without freeing, the cached bitmap would come back and no rendering, and so no handler,
    // would run.
    f.FreeBitmap();
    // Throwing EGIFAbort at the first progress report makes GetBitmap return null instead of
    // letting the exception escape.
    image->onProgress = [](Graphic&, ProgressStage stage, int, bool, const Rect&, const std::string&) {
        if (stage == ProgressStage::Running)
            throw EGIFAbort();
    };
    EXPECT_EQ(f.GetBitmap(), nullptr);
    // The abort is not remembered: once the handler is removed, the next access renders normally.
    image->onProgress = nullptr;
    EXPECT_NE(f.GetBitmap(), nullptr); // renders again on the next access
}

TEST(BitmapConversion, DitheredRenderingUsesTheWebPaletteAndSkipsTransparentPixels)
{
    // An opaque grey run and the same run with a transparent pixel of a very different colour
    // in the middle: the diffusion beyond that pixel must not see its colour.
    auto image = makeImage(8, 1, 3, {1, 1, 1, 1, 1, 1, 1, 1});
    image->PaintOptions |= paintOption(poDither);
    // Auto-dither is cleared so that dithering is always applied, not decided from the colours.
    image->PaintOptions &= TGIFPaintOptions(~paintOption(poAutoDither));
    ASSERT_TRUE(image->DitherNeeded());
    TGIFSubImage& f = image->Images().Items(0);
    f.ColorMap().SetColors(1, rgbColor(140, 140, 140));
    f.ColorMap().SetColors(2, rgbColor(255, 255, 255));
    f.ResetPalette();
    Bitmap* opaque = f.GetBitmap();
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->palette().count(), 256); // 216 web colours padded by the bitmap
    // Index 215, the last web colour, is pure white.
    EXPECT_EQ(opaque->palette()[215], (PaletteEntry{255, 255, 255, 0}));
    std::vector<int> plain;
    for (int x = 0; x < 8; ++x)
        plain.push_back(opaque->pixelIndex(x, 0));
    // 140 lies between the levels 102 and 153: the error makes a mix, never a constant run.
    EXPECT_NE(std::count(plain.begin(), plain.end(), plain[0]), 8);

    // Pixel 0 transparent (colour white): the rest dithers as a grey run started one later.
    f.Data()[0] = 2;
    auto gce = std::make_unique<TGIFGraphicControlExtension>(&f);
    gce->SetTransparent(true);
    gce->SetTransparentColorIndex(2);
    f.Extensions().Add(std::move(gce));
    // Both the bitmap and the mask are freed so that both are rebuilt with the new extension.
    f.FreeBitmap();
    f.FreeMask();
    Bitmap* masked = f.GetBitmap();
    ASSERT_NE(masked, nullptr);
    ASSERT_NE(f.Mask(), nullptr);
    EXPECT_EQ(f.Mask()->pixelIndex(0, 0), 1);
    // Transparent pixels hold the fill index of the transparent colour.
    EXPECT_EQ(masked->pixelIndex(0, 0), (6 * 5 + 5 + 36 * 5 + 1) % 256);
    // Masked pixel x equals opaque pixel x - 1: the diffusion starts fresh at pixel 1 as if it
    // were the first pixel of the run.
    for (int x = 1; x < 8; ++x)
        EXPECT_EQ(masked->pixelIndex(x, 0), plain[std::size_t(x - 1)]) << x;
}

TEST(BitmapConversion, FramePlacementScalesToTheRectangle)
{
    TGIFImage image;
    image.Header().ScreenWidth = 40;
    image.Header().ScreenHeight = 40;
    auto frame = std::make_unique<TGIFSubImage>(&image);
    // The arguments are left, top, width and height, so the frame covers 10 to 30 on a 40 × 40
    // screen.
    frame->SetBounds(10, 10, 20, 20);
    frame->ColorMap().Add(clRed);
    frame->ColorMap().Add(clBlue);
    TGIFSubImage& f = image.Images().Items(image.Add(std::move(frame)));
    // The 80-wide target doubles the screen, so 10 to 30 scales to 20 to 60.
    const Rect r = f.ScaleRect(Rect{0, 0, 80, 80});
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 60);

    Bitmap target(80, 80, pf24bit);
    target.fill(clLime);
    f.Draw(target.canvas(), Rect{0, 0, 80, 80}, false, false);
    // Right and bottom are exclusive: 19 and 60 stay lime, while 20 and 59 are painted.
    EXPECT_EQ(target.pixel(19, 19), clLime);
    EXPECT_EQ(target.pixel(20, 20), clRed);
    EXPECT_EQ(target.pixel(59, 59), clRed);
    EXPECT_EQ(target.pixel(60, 60), clLime);
}

TEST(BitmapConversion, TransparentDrawingKeepsTheDestinationUnderTheMask)
{
    auto image = makeImage(2, 2, 2, {0, 1, 1, 0});
    TGIFSubImage& f = image->Images().Items(0);
    auto gce = std::make_unique<TGIFGraphicControlExtension>(&f);
    gce->SetTransparent(true);
    gce->SetTransparentColorIndex(1);
    f.Extensions().Add(std::move(gce));
    const TColor c0 = f.ColorMap().Colors(0);
    for (bool transparent : {true, false}) {
        Bitmap target(2, 2, pf24bit);
        target.fill(clLime);
        // The third argument is tiling and the fourth is transparency. Only the transparent draw
        // leaves the destination showing at the index-1 pixel.
        f.Draw(target.canvas(), Rect{0, 0, 2, 2}, false, transparent);
        EXPECT_EQ(target.pixel(0, 0), c0);
        EXPECT_EQ(target.pixel(1, 0), transparent ? clLime : f.ColorMap().Colors(1));
    }
    // Tiled: frame-size copies from the rectangle's corner.
    Bitmap wide(5, 2, pf24bit);
    wide.fill(clLime);
    // Copies start at x 0, 2 and 4. Pixels 2 and 4 are each copy's (0, 0), index 0. Pixel 3 is a
    // copy's (1, 0), index 1, which is transparent.
    f.Draw(wide.canvas(), Rect{0, 0, 5, 2}, true, true);
    EXPECT_EQ(wide.pixel(2, 0), c0);
    EXPECT_EQ(wide.pixel(4, 0), c0);
    EXPECT_EQ(wide.pixel(3, 0), clLime);
}

TEST(BitmapConversion, ImagePaletteAndBitmap)
{
    TGIFImage empty;
    // An image with no frames has neither a bitmap nor a palette.
    EXPECT_EQ(empty.GetBitmap(), nullptr);
    EXPECT_EQ(empty.GetPalette(), nullptr);

    auto image = makeImage(2, 1, 2, {0, 1});
    // Without a global table: the first frame's palette, not cached in the image.
    const Palette* p = image->GetPalette();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count(), 2);
    EXPECT_EQ(image->GlobalPalette, nullptr);
    Bitmap* b = image->GetBitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pixel(1, 0), image->Images().Items(0).ColorMap().Colors(1));

    // A frame smaller than the screen is drawn into a bitmap of the screen's size.
    image->FreeBitmap();
    image->Header().ScreenWidth = 4;
    b = image->GetBitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 4);
    EXPECT_EQ(b->pixel(1, 0), image->Images().Items(0).ColorMap().Colors(1));
}

TEST(BitmapConversion, PaletteRequestedFromInsideAPaletteRequestFails)
{
    // The frame has no local table and the image no global one, so the frame asks the image,
    // which asks the frame again from inside its own request.
    TGIFImage image;
    auto frame = std::make_unique<TGIFSubImage>(&image);
    // The one-pixel frame has an empty colour map, so its palette can only come from the image.
    frame->SetBounds(0, 0, 1, 1);
    image.Add(std::move(frame));
    try {
        image.GetPalette();
        FAIL() << "re-entry accepted";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "No global or local color table defined");
    }
}

TEST(BitmapConversion, AssigningAnImageCopiesPaintOptionsButNotReductionBits)
{
    auto source = makeImage(2, 1, 2, {0, 1});
    source->PaintOptions = 0x0123;
    source->ReductionBits = 3;
    source->onProgress = [](Graphic&, ProgressStage, int, bool, const Rect&, const std::string&) {};
    source->OnWarning = [](const TGIFObject*, int, const std::string&) {};
    TGIFImage target;
    target.ReductionBits = 6;
    // Paint options and frames are copied. Reduction bits keep the target's 6, and neither
    // callback is carried over.
    target.AssignGraphic(*source);
    EXPECT_EQ(target.PaintOptions, 0x0123);
    EXPECT_EQ(target.ReductionBits, 6);
    EXPECT_FALSE(target.onProgress);
    EXPECT_FALSE(target.OnWarning);
    ASSERT_EQ(target.Images().Count(), 1);
    EXPECT_EQ(target.Images().Items(0).Data(), (std::vector<std::uint8_t>{0, 1}));
}

TEST(BitmapConversion, ClipboardCarriesTheGifBytesAndAPicture)
{
    // An application object must exist before the clipboard is used.
    guiApp();
    auto image = makeImage(3, 1, 3, {0, 1, 2});
    image->SaveToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("image/gif"));
    EXPECT_TRUE(data->hasImage());
    TGIFImage back;
    // The round trip keeps the original indexes, not just the colours.
    back.LoadFromClipboard();
    ASSERT_EQ(back.Images().Count(), 1);
    EXPECT_EQ(back.Images().Items(0).Data(), (std::vector<std::uint8_t>{0, 1, 2}));

    // A picture alone becomes one frame.
    auto picture = std::make_unique<QMimeData>();
    QImage q(2, 1, QImage::Format_RGB32);
    q.setPixel(0, 0, qRgb(255, 0, 0));
    q.setPixel(1, 0, qRgb(0, 0, 255));
    picture->setImageData(q);
    // The clipboard takes ownership of the MIME data, so the pointer is released.
    QGuiApplication::clipboard()->setMimeData(picture.release());
    TGIFImage fromPicture;
    // With reduction off, red and blue come back exactly.
    fromPicture.ReductionMethod = rdNone;
    fromPicture.LoadFromClipboard();
    ASSERT_EQ(fromPicture.Images().Count(), 1);
    TGIFSubImage& f = fromPicture.Images().Items(0);
    EXPECT_EQ(f.ColorMap().Colors(f.Pixels(0, 0)), clRed);
    EXPECT_EQ(f.ColorMap().Colors(f.Pixels(1, 0)), clBlue);

    // Text alone offers neither GIF bytes nor a picture, so loading throws.
    QGuiApplication::clipboard()->setText("text only");
    TGIFImage none;
    try {
        none.LoadFromClipboard();
        FAIL() << "text accepted";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Unsupported clipboard format");
    }
}

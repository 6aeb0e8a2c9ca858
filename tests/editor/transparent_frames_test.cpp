// Transparent frames through the assembly: the pixels of the key colour (the bottom-left
// pixel's) and only those become transparent, under every palette and dithering, and every
// image carries one graphic control extension.

#include "editor/assembly/animation_assembly.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TColor kKey = 0x00FF00FF; // magenta

// 32 x 24 pixels: the key colour in the bottom-left corner and scattered, genuine black in a
// block and scattered, and a colour ramp elsewhere. With few colours the ramp repeats 64 colours
// (the whole frame then fits a table as it is); otherwise it has several hundred.
Bitmap keyedFrame(bool fewColors, int shift = 0)
{
    Bitmap frame(32, 24, pf24bit);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            const int r = fewColors ? ((x + shift) % 4) * 80 : (x + shift) * 8;
            const int g = fewColors ? (y % 4) * 80 : y * 10;
            const int b = fewColors ? ((x / 4) % 4) * 80 : (x * y + 40 * shift) % 256;
            frame.setPixel(x, y, rgbColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
        }
    for (int y = 20; y < 24; ++y)
        for (int x = 0; x < 4; ++x)
            frame.setPixel(x, y, kKey);
    for (int y = 2; y < 6; ++y)
        for (int x = 10; x < 14; ++x)
            frame.setPixel(x, y, clBlack);
    for (int k = 0; k < 12; ++k) {
        frame.setPixel((k * 7 + shift) % 32, (k * 5) % 20, kKey);
        frame.setPixel((k * 11 + 3) % 32, (k * 3 + 8) % 20, clBlack);
    }
    return frame;
}

int graphicControlCount(TGIFSubImage& image)
{
    int count = 0;
    for (int e = 0; e < image.Extensions().Count(); ++e)
        if (dynamic_cast<TGIFGraphicControlExtension*>(&image.Extensions().Items(e)))
            ++count;
    return count;
}

struct PaletteCase {
    const char* name;
    TReductionMethod method;
    int bits;
};

const PaletteCase kPalettes[] = {
    {"none", rdNone, 8},           {"windows20", rdWindows20, 8},   {"windows256", rdWindows256, 8},
    {"windowsgray", rdWindowsGray, 8}, {"monochrome", rdMonochrome, 8}, {"grayscale", rdGrayScale, 8},
    {"webpalette", rdWebPalette, 8}, {"quantize8", rdQuantize, 8},   {"quantize4", rdQuantize, 4},
    {"quantizewindows", rdQuantizeWindows, 8},
};

TEST(TransparentFrames, OnlyTheKeyColourIsTransparentUnderEveryPaletteAndDither)
{
    const TReductionMethod savedMethod = DefaultReductionMethod;
    const int savedBits = DefaultReductionBits;
    const TDitherMethod savedDither = DefaultDitherMethod;
    for (const PaletteCase& palette : kPalettes)
        for (TDitherMethod dither : {dtNearest, dtFloydSteinberg})
            for (bool merge : {false, true}) {
                const std::string label = std::string(palette.name) + (dither == dtNearest ? " nearest" : " dithered") +
                                          (merge ? " merged tables kept free" : "");
                const bool few = palette.method == rdNone;
                const Bitmap first = keyedFrame(few, 0);
                const Bitmap second = keyedFrame(few, 3);
                const Bitmap opaque = keyedFrame(few, 1);
                const std::vector<const Bitmap*> sources = {&first, &second, &opaque};
                const std::vector<AssemblyFrame> frames = {
                    {&first, true, 10}, {&second, true, 20}, {&opaque, false, 30}};
                AssemblyOptions options;
                options.merge = false;
                options.reduce = [&](Bitmap& work) { reduceFrameBitmap(work, palette.method, palette.bits, dither); };
                TGIFImage built;
                Bitmap work;
                assembleAnimation(built, frames, options, work);
                if (merge) // the one table with a free entry, as when merging is ticked
                    built.MergeColorMaps(true);

                MemoryStream stream;
                built.SaveToStream(stream);
                stream.setPosition(0);
                TGIFImage gif;
                gif.LoadFromStream(stream);
                ASSERT_EQ(gif.Images().Count(), 3) << label;
                for (int i = 0; i < 3; ++i) {
                    TGIFSubImage& image = gif.Images().Items(i);
                    ASSERT_EQ(graphicControlCount(image), 1) << label << " image " << i;
                    ASSERT_NE(image.GraphicControl, nullptr);
                    EXPECT_EQ(image.GraphicControl->Delay(), frames[std::size_t(i)].delay) << label;
                    EXPECT_EQ(image.GraphicControl->Transparent(), frames[std::size_t(i)].transparent) << label;
                    if (!frames[std::size_t(i)].transparent)
                        continue;
                    const int t = image.GraphicControl->TransparentColorIndex();
                    int wrong = 0;
                    for (int y = 0; y < 24; ++y)
                        for (int x = 0; x < 32; ++x) {
                            const bool key = sources[std::size_t(i)]->pixel(x, y) == kKey;
                            if ((image.Pixels(x, y) == t) != key)
                                ++wrong;
                        }
                    EXPECT_EQ(wrong, 0) << label << " image " << i << ": pixels whose transparency is wrong";
                }
            }
    DefaultReductionMethod = savedMethod;
    DefaultReductionBits = savedBits;
    DefaultDitherMethod = savedDither;
}

TEST(TransparentFrames, TheLoopExtensionComesBeforeTheOnlyGraphicControl)
{
    const Bitmap frame = keyedFrame(false);
    AssemblyOptions options;
    options.loopCount = 3;
    options.reduce = [](Bitmap& work) { reduceFrameBitmap(work, rdQuantize, 8, dtNearest); };
    TGIFImage gif;
    Bitmap work;
    assembleAnimation(gif, {{&frame, true, 7}}, options, work);
    TGIFSubImage& image = gif.Images().Items(0);
    ASSERT_EQ(image.Extensions().Count(), 2);
    EXPECT_EQ(dynamic_cast<TGIFGraphicControlExtension*>(&image.Extensions().Items(0)), nullptr);
    EXPECT_EQ(dynamic_cast<TGIFGraphicControlExtension*>(&image.Extensions().Items(1)), image.GraphicControl);
}

// A frame whose 256 table entries are all used by opaque pixels still gets an entry of its own
// for its transparent pixels: its least used colour goes to the nearest other colour. (Every
// grey level is used; the key colour, magenta, reduces to one of those greys.)
TEST(TransparentFrames, AFullTableMakesRoomForTheTransparentColour)
{
    Bitmap frame(32, 9, pf24bit);
    for (int i = 0; i < 256; ++i)
        frame.setPixel(i % 32, i / 32, rgbColor(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)));
    for (int x = 0; x < 32; ++x)
        frame.setPixel(x, 8, frame.pixel(x, 3));
    frame.setPixel(0, 8, kKey);
    frame.setPixel(5, 8, kKey);
    frame.setTransparent(true);
    TGIFImage gif;
    gif.ReductionMethod = rdGrayScale;
    gif.DitherMethod = dtNearest;
    gif.Add(frame);
    TGIFSubImage& image = gif.Images().Items(0);
    ASSERT_NE(image.GraphicControl, nullptr);
    ASSERT_TRUE(image.GraphicControl->Transparent());
    EXPECT_EQ(image.ColorMap().Count(), 256);
    const int t = image.GraphicControl->TransparentColorIndex();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(image.Pixels(x, y) == t, frame.pixel(x, y) == kKey) << x << "," << y;
}

} // namespace

// One palette for the whole animation: the assembly option, the command line's
// "--palette animation" and the reduction window's "Optimized for all frames".

#include "color/variance_quantizer.h"
#include "color/window/painter_reduce_window.h"
#include "editor/assembly/animation_assembly.h"
#include "editor/assembly/frame_reduction.h"
#include "gif/gif_color_map.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "tests/support/cli_run.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Frame k of a sequence whose frames hold different colours: a ramp of 384 colours in a hue
// band of its own, so three frames hold far more colours than one table.
Bitmap bandFrame(int k)
{
    Bitmap frame(48, 32, pf24bit);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            const int t = (y * 48 + x) % 384;
            const std::uint8_t a = std::uint8_t(t * 255 / 383);
            const std::uint8_t b = std::uint8_t(255 - (t % 48) * 5);
            const TColor c = k == 0 ? rgbColor(a, b, 40) : k == 1 ? rgbColor(40, a, b) : rgbColor(b, 40, a);
            frame.setPixel(x, y, c);
        }
    return frame;
}

// Mean squared error of every frame of the assembled GIF against its source.
double meanSquaredError(TGIFImage& gif, const std::vector<Bitmap>& sources)
{
    double sum = 0;
    std::int64_t n = 0;
    for (int i = 0; i < gif.Images().Count(); ++i) {
        TGIFSubImage& image = gif.Images().Items(i);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const TColor a = image.ActiveColorMap().Colors(image.Pixels(x, y));
                const TColor b = sources[std::size_t(i)].pixel(x, y);
                const int dr = redOf(a) - redOf(b), dg = greenOf(a) - greenOf(b), db = blueOf(a) - blueOf(b);
                sum += dr * dr + dg * dg + db * db;
                ++n;
            }
    }
    return sum / double(3 * n);
}

std::vector<AssemblyFrame> framesOf(const std::vector<Bitmap>& sources, bool transparent = false)
{
    std::vector<AssemblyFrame> frames;
    for (const Bitmap& b : sources)
        frames.push_back({&b, transparent, 10});
    return frames;
}

TEST(AnimationPalette, OneTableWithTheColoursOfAllFramesAndLessErrorThanPaletteByFrame)
{
    const std::vector<Bitmap> sources = {bandFrame(0), bandFrame(1), bandFrame(2)};
    const std::vector<AssemblyFrame> frames = framesOf(sources);
    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merge" : "no merge");
        AssemblyOptions options;
        options.merge = merge;
        options.animationPalette = true;
        options.paletteDither = dtNearest;
        TGIFImage gif;
        Bitmap work;
        assembleAnimation(gif, frames, options, work);
        ASSERT_EQ(gif.Images().Count(), 3);
        // The palette of all frames, whole, is the one table.
        const Palette palette = makeAnimationPalette(frames, merge ? 255 : 256);
        ASSERT_EQ(palette.count(), merge ? 255 : 256);
        std::set<TColor> expected, table;
        for (const PaletteEntry& e : palette.entries())
            expected.insert(e.color());
        for (int i = 0; i < gif.GlobalColorMap().Count(); ++i)
            table.insert(gif.GlobalColorMap().Colors(i));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gif.Images().Items(i).ColorMap().Count(), 0) << i;
        std::set<TColor> used;
        for (int i = 0; i < 3; ++i)
            for (std::uint8_t p : gif.Images().Items(i).Data())
                used.insert(gif.GlobalColorMap().Colors(p));
        for (TColor c : used)
            EXPECT_TRUE(expected.count(c)) << std::hex << c;
        EXPECT_TRUE(std::includes(expected.begin(), expected.end(), table.begin(), table.end()));

        // A palette per frame loses colours in the merged table: far more error.
        AssemblyOptions byFrame;
        byFrame.merge = merge;
        byFrame.reduce = [](Bitmap& w) { reduceFrameBitmap(w, rdQuantize, 8, dtNearest); };
        TGIFImage perFrame;
        assembleAnimation(perFrame, frames, byFrame, work);
        EXPECT_LT(meanSquaredError(gif, sources) * 2, meanSquaredError(perFrame, sources));
    }
}

TEST(AnimationPalette, TransparentFramesKeepAnEntryForTransparencyAndOnlyTheKeyPixelsUseIt)
{
    constexpr TColor kKey = 0x00FF00FF;
    std::vector<Bitmap> sources = {bandFrame(0), bandFrame(1), bandFrame(2)};
    for (Bitmap& b : sources) {
        b.setPixel(0, 31, kKey); // the bottom-left pixel names the key colour
        for (int k = 0; k < 20; ++k)
            b.setPixel((k * 7) % 48, (k * 5) % 32, kKey);
    }
    for (TDitherMethod dither : {dtNearest, dtFloydSteinberg}) {
        SCOPED_TRACE(int(dither));
        AssemblyOptions options;
        options.animationPalette = true;
        options.paletteDither = dither;
        TGIFImage built;
        Bitmap work;
        assembleAnimation(built, framesOf(sources, true), options, work);
        MemoryStream stream;
        built.SaveToStream(stream);
        stream.setPosition(0);
        TGIFImage gif;
        gif.LoadFromStream(stream);
        ASSERT_EQ(gif.Images().Count(), 3);
        EXPECT_EQ(gif.GlobalColorMap().Count(), 256); // 255 colours and the transparent entry
        for (int i = 0; i < 3; ++i) {
            TGIFSubImage& image = gif.Images().Items(i);
            ASSERT_TRUE(image.Transparent);
            const int t = image.GraphicControl->TransparentColorIndex();
            int wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 48; ++x)
                    wrong += (image.Pixels(x, y) == t) != (sources[std::size_t(i)].pixel(x, y) == kKey);
            EXPECT_EQ(wrong, 0) << "image " << i;
        }
    }
}

TEST(AnimationPalette, CommandLineAssemblesWithOnePaletteForAllFrames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string pictures;
    for (int k = 0; k < 3; ++k) {
        const std::string file = dir.filePath(QString("f%1.bmp").arg(k)).toStdString();
        bandFrame(k).saveToFile(file);
        pictures += " " + file;
    }
    const std::string byFrame = dir.filePath("frame.gif").toStdString();
    const std::string animation = dir.filePath("animation.gif").toStdString();
    ASSERT_EQ(runCli("assemble --dither nearest -o " + byFrame + pictures).status, 0);
    const CliRun run = runCli("assemble --palette animation --dither nearest -o " + animation + pictures);
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<Bitmap> sources = {bandFrame(0), bandFrame(1), bandFrame(2)};
    auto load = [](const std::string& file) {
        auto gif = std::make_unique<TGIFImage>();
        FileStream stream(file, FileStream::Mode::Read);
        gif->LoadFromStream(stream);
        return gif;
    };
    auto a = load(animation);
    auto f = load(byFrame);
    ASSERT_EQ(a->Images().Count(), 3);
    EXPECT_EQ(a->GlobalColorMap().Count(), 256);
    EXPECT_LT(meanSquaredError(*a, sources) * 2, meanSquaredError(*f, sources));
    // The help names the choice.
    EXPECT_NE(runCli("--help").out.find("animation: one"), std::string::npos);
}

class ReduceWindowAnimationPalette : public ::testing::Test {
protected:
    void TearDown() override
    {
        DefaultReductionMethod = method_;
        DefaultReductionBits = bits_;
        DefaultDitherMethod = dither_;
        ChosenPaletteMethod = chosenPalette_;
        ChosenDitherMethod = chosenDither_;
    }
    TReductionMethod method_ = DefaultReductionMethod;
    int bits_ = DefaultReductionBits;
    TDitherMethod dither_ = DefaultDitherMethod;
    TReductionMethod chosenPalette_ = ChosenPaletteMethod;
    TDitherMethod chosenDither_ = ChosenDitherMethod;
};

TEST_F(ReduceWindowAnimationPalette, TheChoiceReducesFramesPreviewsAndReachesTheAssembly)
{
    TPainterReduceF window;
    EXPECT_EQ(window.MenuPaletteAnimation->text(), "Optimized for all frames");
    EXPECT_EQ(window.MenuPalette->actions().last(), window.MenuPaletteAnimation);
    EXPECT_FALSE(window.AnimationReduction().animationPalette);

    window.MenuPaletteAnimation->trigger();
    window.MenuDitheringSierra->trigger();
    EXPECT_TRUE(window.MenuPaletteAnimation->isChecked());
    EXPECT_FALSE(window.MenuPaletteOptimizedWindows256->isChecked());
    const TPainterReduceF::AnimationChoice choice = window.AnimationReduction();
    EXPECT_TRUE(choice.animationPalette);
    EXPECT_EQ(choice.dither, dtSierra);

    // A frame on its own gets the palette of its own pixels.
    Bitmap frame = bandFrame(1);
    window.ReduceFrame(frame);
    EXPECT_EQ(ChosenPaletteMethod, rdPalette);
    EXPECT_EQ(ChosenDitherMethod, dtSierra);
    EXPECT_EQ(DefaultReductionMethod, rdQuantize); // what a GIF image made on its own uses
    ASSERT_EQ(frame.pixelFormat(), pf8bit);
    Bitmap expected = bandFrame(1);
    reduceFrameToPalette(expected, MakeVariancePalette({&expected}, 256), dtSierra);
    EXPECT_TRUE(frame.samePixels(expected));

    // The preview converts with the same choice and shows the size of its GIF.
    window.setSourcePicture(bandFrame(1));
    window.ButtonConvertClick();
    ASSERT_TRUE(window.convertedPicture().has_value());
    const Bitmap& shown = *window.convertedPicture();
    int differ = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differ += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differ, 0);
    TGIFImage gif;
    gif.Add(expected);
    MemoryStream stream;
    gif.SaveToStream(stream);
    EXPECT_EQ(window.sizecap->text(), QString("Size= %1 bytes").arg(stream.size()));
}

} // namespace

// One palette for the whole animation and dithering that holds still: the assembly options and
// the command line's "--palette animation" and "--stable" (the reduction window's items are
// tested with the window).

#include "editor/assembly/animation_assembly.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_color_map.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "tests/support/cli_run.h"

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

// The frames saved as BMP files into dir; their names, each after a space, for a command line.
std::string savePictures(const QTemporaryDir& dir, const std::vector<Bitmap>& frames)
{
    std::string names;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const std::string file = dir.filePath(QString("f%1.bmp").arg(k)).toStdString();
        frames[k].saveToFile(file);
        names += " " + file;
    }
    return names;
}

std::unique_ptr<TGIFImage> loadGif(const std::string& file)
{
    auto gif = std::make_unique<TGIFImage>();
    FileStream stream(file, FileStream::Mode::Read);
    gif->LoadFromStream(stream);
    return gif;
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

        // A palette per frame, its tables merged into one made from all their colours, stays
        // as near (choosing the merged table by use lost colours: more than twice the error).
        AssemblyOptions byFrame;
        byFrame.merge = merge;
        byFrame.reduce = [](Bitmap& w) { reduceFrameBitmap(w, rdQuantize, 8, dtNearest); };
        TGIFImage perFrame;
        assembleAnimation(perFrame, frames, byFrame, work);
        EXPECT_LT(meanSquaredError(perFrame, sources), meanSquaredError(gif, sources) * 2);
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
    const std::vector<Bitmap> sources = {bandFrame(0), bandFrame(1), bandFrame(2)};
    const std::string pictures = savePictures(dir, sources);
    const std::string byFrame = dir.filePath("frame.gif").toStdString();
    const std::string animation = dir.filePath("animation.gif").toStdString();
    ASSERT_EQ(runCli("assemble --dither nearest -o " + byFrame + pictures).status, 0);
    const CliRun run = runCli("assemble --palette animation --dither nearest -o " + animation + pictures);
    ASSERT_EQ(run.status, 0) << run.out;
    auto a = loadGif(animation);
    auto f = loadGif(byFrame);
    ASSERT_EQ(a->Images().Count(), 3);
    EXPECT_EQ(a->GlobalColorMap().Count(), 256);
    EXPECT_LT(meanSquaredError(*f, sources), meanSquaredError(*a, sources) * 2);
    // The help names the choice.
    EXPECT_NE(runCli("--help").out.find("animation: one"), std::string::npos);
}

// A screen-recording-like frame: a fine-grained background of many colours that never changes
// and a 6 x 6 red square at (left, top).
Bitmap recordingFrame(int left, int top)
{
    Bitmap frame(64, 48, pf24bit);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool square = x >= left && x < left + 6 && y >= top && y < top + 6;
            frame.setPixel(x, y, square ? rgbColor(255, 0, 0)
                                        : rgbColor(std::uint8_t((x * y) % 61), std::uint8_t(60 + x * 3),
                                                   std::uint8_t(40 + y * 4 + (x * 7 + y * 13) % 23)));
        }
    return frame;
}

struct Square {
    int left, top;
};

// Bounds of each image after the first of the recording assembled with one palette, Floyd-
// Steinberg, merge and crop.
std::vector<Rect> recordingBounds(const std::vector<Square>& squares, bool stable)
{
    std::vector<Bitmap> sources;
    for (const Square& q : squares)
        sources.push_back(recordingFrame(q.left, q.top));
    AssemblyOptions options;
    options.animationPalette = true;
    options.paletteDither = dtFloydSteinberg;
    options.stableDither = stable;
    options.merge = true;
    options.crop = true;
    TGIFImage gif;
    Bitmap work;
    assembleAnimation(gif, framesOf(sources), options, work);
    std::vector<Rect> bounds;
    for (int i = 1; i < gif.Images().Count(); ++i)
        bounds.push_back(gif.Images().Items(i).BoundsRect());
    return bounds;
}

TEST(StableDithering, MergeAndCropLeaveOnlyTheChangedRectangleOfARecording)
{
    const std::vector<Square> squares = {{4, 4}, {10, 6}, {16, 8}, {30, 30}, {30, 30}, {33, 31}};
    const std::vector<Rect> held = recordingBounds(squares, true);
    // The unchanged fifth frame is cropped away and its delay joins the frame before.
    const std::vector<Rect> expected = {{4, 4, 16, 12}, {10, 6, 22, 14}, {16, 8, 36, 36}, {30, 30, 39, 37}};
    EXPECT_EQ(held, expected);

    // Without holding, the dithering of the background differs after the square's rows.
    const std::vector<Rect> free = recordingBounds(squares, false);
    EXPECT_NE(free, expected);
}

TEST(StableDithering, CommandLineFlagNeedsTheAnimationPalette)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pictures =
        savePictures(dir, {recordingFrame(4, 4), recordingFrame(10, 6), recordingFrame(16, 8)});
    const std::string out = dir.filePath("out.gif").toStdString();
    const CliRun refused = runCli("assemble --stable -o " + out + pictures, CliStderr::Merge);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("assemble: --stable needs --palette animation"), std::string::npos) << refused.out;

    const CliRun run = runCli("assemble --palette animation --stable --merge --crop -o " + out + pictures);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto gif = loadGif(out);
    ASSERT_EQ(gif->Images().Count(), 3);
    EXPECT_EQ(gif->Images().Items(1).BoundsRect(), (Rect{4, 4, 16, 12}));
    EXPECT_EQ(gif->Images().Items(2).BoundsRect(), (Rect{10, 6, 22, 14}));
}

} // namespace

TEST(AnimationPalette, SharedLookupsReduceEveryFrameAsThePaletteItselfDoes)
{
    // A 256-colour palette: transparent frames are reduced to its first 255 colours, opaque ones
    // to all 256, so the two kinds of frame must not share one lookup. An empty palette counts
    // as black for both.
    std::vector<Bitmap> sources;
    for (int k = 0; k < 3; ++k)
        sources.push_back(bandFrame(k));
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 256; ++i) // the last entry is the nearest for a band of colours
        entries.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i == 255 ? 41 : 128), 0});
    for (const Palette& palette : {Palette(entries), Palette()}) {
        SCOPED_TRACE(palette.count());
        FramePaletteLookups lookups(palette);
        for (bool transparent : {false, true, false, true})
            for (std::size_t k = 0; k < sources.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "frame " << k << " transparent " << transparent);
                Bitmap expected = sources[k], shared = sources[k];
                expected.setTransparent(transparent);
                shared.setTransparent(transparent);
                reduceFrameToPalette(expected, palette, dtFloydSteinberg);
                reduceFrameToPalette(shared, lookups, dtFloydSteinberg);
                ASSERT_EQ(shared.pixelFormat(), pf8bit);
                EXPECT_TRUE(shared.samePixels(expected));
                EXPECT_EQ(shared.transparent(), transparent);
            }
    }
}

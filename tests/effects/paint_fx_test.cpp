// The paint effects' formulas on chosen channel values, their visiting and drawing order,
// indexed and empty bitmaps, and every method on the smallest shapes.

#include "effect_test_images.h"
#include "effects/effect_arithmetic.h"
#include "effects/effect_messages.h"
#include "effects/paint_fx.h"
#include "effects/paint_fx_methods.h"
#include "platform/random.h"
#include "tests/support/vector_state_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <string>

namespace {

// One shared instance whose effect methods are all called through a const object.
const TvelPaintFX fx;

using Effect = std::function<void(Bitmap&)>;

// One test row: an effect, the one-row picture before it, and the pixels expected after it.
struct FormulaCase {
    const char* name;
    Effect effect;
    std::vector<Bgr> before;
    std::vector<Bgr> after;
};

// Each case becomes a one-row 24-bit bitmap. The effect must keep it 24-bit and give exactly the
// listed pixels in order.
void expectCases(const std::vector<FormulaCase>& cases)
{
    for (const FormulaCase& c : cases) {
        Bitmap b = bgrRow(c.before);
        c.effect(b);
        EXPECT_EQ(b.pixelFormat(), pf24bit) << c.name;
        EXPECT_EQ(bgrPixels(b), c.after) << c.name;
    }
}

} // namespace

TEST(PaintFX, ToneFormulas)
{
    // Grey is the mean (10 + 20 + 60) / 3 = 30, and each channel becomes 30 + (v - 30) * amount /
    // 255, truncated. Amount 510 gives -10 (clamped to 0), 10 and 90; amount 100 gives 10 - 2000 /
    // 255 = 23, 27 and 41.
    const Bgr sample{10, 20, 60};
    // Worked values. Contrast 255 maps 100 to 127 + (100 - 127) * 2 = 73 and 200 to 273, clamped
    // to 255. Brightness 128 maps 100 to 100 + 128 * 155 / 255 = 177. Darkness 100 maps 200 to 200
    // - 100 * 200 / 255 = 122, truncated.
    expectCases({
        {"Contrast 255 doubles the distance from 127",
         [](Bitmap& b) { fx.Contrast(b, 255); }, grays({127, 128, 100, 0, 255, 200}), grays({127, 129, 73, 0, 255, 255})},
        {"Contrast 0 changes nothing", [](Bitmap& b) { fx.Contrast(b, 0); }, grays({0, 100, 200}), grays({0, 100, 200})},
        {"Contrast -255 pulls to 127", [](Bitmap& b) { fx.Contrast(b, -255); }, grays({100, 200}), grays({127, 127})},
        {"Brightness 128", [](Bitmap& b) { fx.Brightness(b, 128); }, grays({0, 255, 100}), grays({128, 255, 177})},
        {"Brightness 255 gives white", [](Bitmap& b) { fx.Brightness(b, 255); }, grays({0, 77}), grays({255, 255})},
        {"Brightness 0 changes nothing", [](Bitmap& b) { fx.Brightness(b, 0); }, grays({0, 77}), grays({0, 77})},
        {"Darkness 255 gives black", [](Bitmap& b) { fx.Darkness(b, 255); }, grays({255, 77}), grays({0, 0})},
        {"Darkness 0 changes nothing", [](Bitmap& b) { fx.Darkness(b, 0); }, grays({255, 77}), grays({255, 77})},
        {"Darkness 100 truncates", [](Bitmap& b) { fx.Darkness(b, 100); }, grays({200}), grays({122})},
        {"Saturation 0 gives grey", [](Bitmap& b) { fx.Saturation(b, 0); }, {sample}, {{30, 30, 30}}},
        {"Saturation 510 over-saturates and clamps", [](Bitmap& b) { fx.Saturation(b, 510); }, {sample}, {{0, 10, 90}}},
        {"Saturation 255 changes nothing", [](Bitmap& b) { fx.Saturation(b, 255); }, {sample}, {sample}},
        // -2000 div 255 is -7 (toward zero), not -8.
        {"Saturation 100 truncates toward zero", [](Bitmap& b) { fx.Saturation(b, 100); }, {sample}, {{23, 27, 41}}},
        {"SplitLight 1", [](Bitmap& b) { fx.SplitLight(b, 1); }, grays({64, 128, 0, 255, 1}), grays({98, 181, 0, 255, 2})},
        {"SplitLight 2", [](Bitmap& b) { fx.SplitLight(b, 2); }, grays({128}), grays({229})},
        {"SplitLight 0 changes nothing", [](Bitmap& b) { fx.SplitLight(b, 0); }, grays({64, 128}), grays({64, 128})},
        {"SplitLight negative changes nothing", [](Bitmap& b) { fx.SplitLight(b, -3); }, grays({64}), grays({64})},
        {"Invert", [](Bitmap& b) { fx.Invert(b); }, {{0, 128, 255}}, {{255, 127, 0}}},
    });
}

TEST(PaintFX, ColourFilters)
{
    const double huge = 1e308; // times a channel overflows to infinity
    // KeepRed 0.5 on red 3, 5 and 7 gives 1.5, 2.5 and 3.5, rounded to 2, 2 and 4 (halves to
    // even). With the huge factor, 200 times it is infinity and gives 255, while 0 times it stays
    // 0.
    expectCases({
        {"KeepRed 0.5 rounds halves to even", [](Bitmap& b) { fx.KeepRed(b, 0.5); },
         {{7, 9, 3}, {7, 9, 5}, {7, 9, 7}}, {{0, 0, 2}, {0, 0, 2}, {0, 0, 4}}},
        {"KeepGreen 0.5", [](Bitmap& b) { fx.KeepGreen(b, 0.5); }, {{7, 5, 9}, {1, 3, 1}}, {{0, 2, 0}, {0, 2, 0}}},
        {"KeepBlue 0.5", [](Bitmap& b) { fx.KeepBlue(b, 0.5); }, {{3, 9, 9}, {1, 9, 9}}, {{2, 0, 0}, {0, 0, 0}}},
        {"KeepRed 1 keeps red", [](Bitmap& b) { fx.KeepRed(b, 1); }, {{1, 2, 3}}, {{0, 0, 3}}},
        // Factors outside 0..1 clamp instead of wrapping the byte.
        {"KeepRed 2 clamps at 255", [](Bitmap& b) { fx.KeepRed(b, 2); }, {{1, 2, 200}, {1, 2, 100}}, {{0, 0, 255}, {0, 0, 200}}},
        {"KeepGreen -1 clamps at 0", [](Bitmap& b) { fx.KeepGreen(b, -1); }, {{1, 200, 3}}, {{0, 0, 0}}},
        {"KeepBlue huge clamps at 255", [huge](Bitmap& b) { fx.KeepBlue(b, huge); }, {{200, 2, 3}, {0, 2, 3}},
         {{255, 0, 0}, {0, 0, 0}}},
        {"KeepBlue -huge clamps at 0", [huge](Bitmap& b) { fx.KeepBlue(b, -huge); }, {{200, 2, 3}}, {{0, 0, 0}}},
        {"FilterBlue 0..255", [](Bitmap& b) { fx.FilterBlue(b, 0, 255); },
         {{0, 9, 9}, {1, 9, 9}, {128, 9, 9}, {254, 9, 9}, {255, 9, 9}},
         {{0, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {0, 0, 0}}},
        {"FilterGreen bounds are exclusive", [](Bitmap& b) { fx.FilterGreen(b, 10, 20); },
         {{9, 10, 9}, {9, 11, 9}, {9, 19, 9}, {9, 20, 9}}, {{0, 0, 0}, {0, 255, 0}, {0, 255, 0}, {0, 0, 0}}},
        {"FilterRed 0..0 clears everything", [](Bitmap& b) { fx.FilterRed(b, 0, 0); }, {{9, 9, 0}, {9, 9, 9}},
         {{0, 0, 0}, {0, 0, 0}}},
        {"FilterRed 0..255", [](Bitmap& b) { fx.FilterRed(b, 0, 255); }, {{9, 9, 0}, {9, 9, 9}}, {{0, 0, 0}, {0, 0, 255}}},
    });
}

TEST(PaintFX, NonFiniteFactorIsRefusedBeforeAnyPixelChanges)
{
    // Quiet NaN and both infinities, tried with each of the three Keep methods.
    const double factors[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    const std::function<void(Bitmap&, double)> methods[] = {
        [](Bitmap& b, double f) { fx.KeepRed(b, f); },
        [](Bitmap& b, double f) { fx.KeepGreen(b, f); },
        [](Bitmap& b, double f) { fx.KeepBlue(b, f); },
    };
    for (const auto& method : methods)
        for (double factor : factors) {
            // An indexed bitmap with one pixel set. After the refusal it must still hold the same
            // pixels, so the factor is rejected before any pixel is written.
            Bitmap b(3, 2, pf8bit);
            b.setPixelIndex(1, 1, 40);
            const Bitmap before = b;
            try {
                method(b, factor);
                // Reached only when the call returns normally. An exception of another type
                // escapes and fails the test.
                ADD_FAILURE() << "no error for factor " << factor;
            } catch (const EEffectError& e) {
                EXPECT_STREQ(e.what(), kFactorNotFinite);
            }
            EXPECT_TRUE(b.samePixels(before)) << factor;
        }
}

TEST(PaintFX, ChannelRounding)
{
    const struct {
        double x;
        int expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {253.5, 254}, {254.5, 254}, {2.4999, 2}, {2.5001, 3},
                 {-0.5, 0}, {-1e300, 0}, {255.4, 255}, {1e300, 255},
                 {std::numeric_limits<double>::infinity(), 255}, {-std::numeric_limits<double>::infinity(), 0}};
    // roundToChannel rounds halves to even and clamps to 0..255, infinities included; -0.5 rounds
    // to -0, which gives 0. NaN has no channel value and throws.
    for (const auto& c : cases)
        EXPECT_EQ(effects::roundToChannel(c.x), c.expected) << c.x;
    EXPECT_THROW(effects::roundToChannel(std::numeric_limits<double>::quiet_NaN()), EEffectError);

    // Positions to indexes of a row of 4: rounded halves to even, -1 outside or not finite.
    const struct {
        double x;
        int expected;
    } indexes[] = {{-0.5, 0}, {-0.5000001, -1}, {-1e300, -1}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.4999, 3}, {3.5, -1},
                   {2.5000001, 3}, {1e300, -1}, {std::numeric_limits<double>::infinity(), -1},
                   {std::numeric_limits<double>::quiet_NaN(), -1}};
    // -0.5 rounds to 0 and stays inside the row, but 3.5 rounds to 4, past a row of 4, and gives
    // -1. Any value beyond the row, and NaN, gives -1.
    for (const auto& c : indexes)
        EXPECT_EQ(effects::roundToIndex(c.x, 4), c.expected) << c.x;
}

TEST(PaintFX, InvertTwiceRestoresThePicture)
{
    const Bitmap original = rampBitmap(17, 19);
    Bitmap b = original;
    // Each channel v becomes 255 - v, so a second Invert restores it. The first check shows that
    // the ramp really changed.
    fx.Invert(b);
    EXPECT_FALSE(b.samePixels(original));
    fx.Invert(b);
    EXPECT_TRUE(b.samePixels(original));
}

TEST(PaintFX, NoiseDrawsPerChannelBlueFirstInRowOrder)
{
    // Expected pixels from the generator's own sequence: ColorNoise draws blue, green, red of
    // each pixel, rows from the top; MonoNoise draws once per pixel.
    const std::vector<Bgr> pixels = {{0, 100, 255}, {50, 128, 200}, {255, 0, 10}, {30, 60, 90}};
    const int amount = 60;
    const std::uint32_t seed = 12345;
    for (bool mono : {false, true}) {
        // The expected pixels are built by drawing from the same seeded generator in the method's
        // order. The generator is then reseeded and the method run.
        setRandomSeed(seed);
        std::vector<Bgr> expected;
        for (Bgr p : pixels) {
            // For MonoNoise, one draw per pixel is shared by all three channels. For ColorNoise,
            // each channel draws its own, blue first. Each value is shifted by the draw minus
            // amount / 2 and clamped to 0..255.
            const int shared = mono ? random(amount) : 0;
            for (int& v : p)
                v = std::clamp(v + (mono ? shared : random(amount)) - amount / 2, 0, 255);
            expected.push_back(p);
        }
        // The generator's state after all expected draws. An equal state after the method shows
        // that it made the same number of draws.
        const std::uint32_t seedAfter = randomSeed();

        setRandomSeed(seed);
        Bitmap b = bgrBitmap(2, 2, pixels);
        mono ? fx.MonoNoise(b, amount) : fx.ColorNoise(b, amount);
        EXPECT_EQ(bgrPixels(b), expected) << (mono ? "MonoNoise" : "ColorNoise");
        EXPECT_EQ(randomSeed(), seedAfter) << (mono ? "MonoNoise" : "ColorNoise");
    }
}

TEST(PaintFX, NoiseOfAmountZeroOrLessChangesNothingButStillDraws)
{
    for (int amount : {0, -10}) {
        const Bitmap original = rampBitmap(3, 2);
        // Six pixels: ColorNoise draws three times each and MonoNoise once each, 6 * 3 + 6 = 24
        // draws in all, which the loop reproduces with random(0).
        setRandomSeed(7);
        for (int i = 0; i < 6 * 3 + 6; ++i)
            random(0);
        const std::uint32_t afterBoth = randomSeed();
        setRandomSeed(7);
        Bitmap b = original;
        fx.ColorNoise(b, amount);
        fx.MonoNoise(b, amount);
        EXPECT_TRUE(b.samePixels(original)) << amount;
        EXPECT_EQ(randomSeed(), afterBoth) << amount;
    }
}

// Every method of the table, with the arguments it is given here: ordinary ones and extremes
// that would overflow a 32-bit product.
namespace {

// Five argument sets per method, each giving every argument the same integer and real: ordinary
// values, zero, both extremes, and -1 with 2.0.
std::vector<std::vector<TEffectValue>> argumentSets(const TEffectMethod& method)
{
    std::vector<std::vector<TEffectValue>> sets;
    const std::pair<int, double> choices[] = {{128, 0.5}, {0, 0.0}, {INT_MAX, 1e308}, {INT_MIN, -1e308}, {-1, 2.0}};
    for (const auto& [integer, real] : choices) {
        std::vector<TEffectValue> values(method.arguments.size(), TEffectValue{integer, real});
        // For Filter methods the last argument (hi) is set to 200, so that a band can hold channel
        // values.
        if (method.name.rfind("Filter", 0) == 0 && !values.empty())
            values.back().integer = 200; // a band that can hold values
        if (method.name == "SplitLight" || method.name == "GaussianBlur")
            for (TEffectValue& v : values)
                v.integer = std::min(v.integer, 3000); // passes beyond the curve's fixed points
        // Choice arguments take their integer modulo the choice count, through unsigned, so
        // negative values still give a valid index. With seven choices, -1 becomes 4294967295 % 7
        // = 3. count is used only for Choice arguments, so an argument without choices never
        // divides by zero.
        for (std::size_t a = 0; a < values.size(); ++a) {
            const std::size_t count = method.arguments[a].choices.size();
            if (method.arguments[a].kind == TEffectArgumentKind::Choice) // each choice in turn
                values[a].integer = int(unsigned(values[a].integer) % count);
        }
        sets.push_back(values);
    }
    return sets;
}

// The rows of both tables: the paint effects' methods and the bitmap effects' own operations.
std::vector<TEffectMethod> everyMethod()
{
    // The paint effects' table first, then the bitmap effects' operations appended after it.
    std::vector<TEffectMethod> methods = paintFXMethods();
    methods.insert(methods.end(), bitmapFXMethods().begin(), bitmapFXMethods().end());
    return methods;
}

} // namespace

TEST(PaintFXMethods, EveryMethodRunsOnTheSmallestShapes)
{
    const struct {
        const char* name;
        int width, height;
    } shapes[] = {{"1x1", 1, 1}, {"1xN", 1, 7}, {"Nx1", 7, 1}, {"2x2", 2, 2}};
    // Every method, on each of the four shapes and with every argument set, must not throw, must
    // keep its size and must leave the bitmap 24-bit.
    for (const TEffectMethod& method : everyMethod())
        for (const auto& shape : shapes)
            for (const auto& values : argumentSets(method)) {
                Bitmap b = rampBitmap(shape.width, shape.height);
                EXPECT_NO_THROW(method.call(b, values)) << method.name << " " << shape.name;
                EXPECT_EQ(b.width(), shape.width) << method.name << " " << shape.name;
                EXPECT_EQ(b.height(), shape.height) << method.name << " " << shape.name;
                EXPECT_EQ(b.pixelFormat(), pf24bit) << method.name << " " << shape.name;
            }
    // Methods with a source and a destination, from every small shape into every other.
    for (const TEffectMethod& method : everyMethod()) {
        // Only methods with a drawInto step take a separate source and destination.
        if (!method.drawInto)
            continue;
        for (const auto& from : shapes)
            for (const auto& to : shapes)
                for (const auto& values : argumentSets(method)) {
                    const Bitmap source = rampBitmap(from.width, from.height);
                    Bitmap destination = rampBitmap(to.width, to.height);
                    // Every pair of shapes is tried, the source smaller or larger than the
                    // destination. The destination must end 24-bit, and the source must still
                    // equal a freshly built ramp of its size.
                    EXPECT_NO_THROW(method.drawInto(source, destination, values))
                        << method.name << " " << from.name << " into " << to.name;
                    EXPECT_EQ(destination.pixelFormat(), pf24bit) << method.name;
                    EXPECT_TRUE(source.samePixels(rampBitmap(from.width, from.height))) << method.name;
                }
    }
}

TEST(PaintFXMethods, EveryMethodRunsWithTheAvxUpperHalvesClean)
{
    // Qt's drawing leaves the upper halves in use, which makes our SSE code many times slower:
    // every method clears them before its pixel loop (and so returns with them clean).
    if (!canObserveUpperState())
        GTEST_SKIP() << "the processor does not report the AVX state in use";
    // Before each call the upper halves are marked in use, and after the call they must be
    // reported clean.
    for (const TEffectMethod& method : everyMethod())
        for (const auto& values : argumentSets(method)) {
            Bitmap b = rampBitmap(16, 12);
            dirtyUpperState();
            method.call(b, values);
            EXPECT_FALSE(upperStateInUse()) << method.name;
            if (method.drawInto) {
                const Bitmap source = rampBitmap(16, 12);
                // The destination differs in size from the source, so the drawInto step is also
                // checked when it scales.
                Bitmap destination = rampBitmap(9, 7);
                dirtyUpperState();
                method.drawInto(source, destination, values);
                EXPECT_FALSE(upperStateInUse()) << method.name << " into another size";
            }
        }
}

TEST(PaintFXMethods, IndexedBitmapsAreSwitchedTo24BitsFirst)
{
    // A 24-bit walk over a 5-pixel row of an indexed bitmap would run past the row (and past the
    // last row's end); the methods convert first and give what they give on the 24-bit copy.
    for (PixelFormat format : {pf1bit, pf4bit, pf8bit}) {
        Bitmap indexed(5, 3, format);
        // 1, 4 and 8 bits give 2, 16 and 256 colours. The indexes (x * 3 + y * 7) % colours
        // therefore stay in range for each format.
        const int colours = 1 << bitsPerPixelOf(format);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                indexed.setPixelIndex(x, y, (x * 3 + y * 7) % colours);
        Bitmap converted = indexed;
        converted.setPixelFormat(pf24bit);
        for (const TEffectMethod& method : everyMethod()) {
            // Only the first argument set, integer 128 and real 0.5, is used.
            const std::vector<TEffectValue> values = argumentSets(method).front();
            Bitmap expected = converted;
            // Reseeding before both runs lets the noise methods draw the same values on the
            // indexed bitmap and on its 24-bit copy.
            setRandomSeed(99);
            method.call(expected, values);
            Bitmap b = indexed;
            setRandomSeed(99);
            method.call(b, values);
            EXPECT_EQ(b.pixelFormat(), pf24bit) << method.name << " " << bitsPerPixelOf(format);
            EXPECT_TRUE(b.samePixels(expected)) << method.name << " " << bitsPerPixelOf(format);
        }
    }
}

TEST(PaintFXMethods, EmptyBitmapsAreLeftAsTheyAre)
{
    // (Resample has nothing to resample and says so.)
    for (const TEffectMethod& method : everyMethod())
        for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{4, 0}}) {
            // Three empty shapes, including 0 x 3 and 4 x 0. They must keep the 8-bit format, so
            // an empty bitmap is not converted to 24 bits.
            Bitmap b(width, height, pf8bit);
            if (method.name == "Resample")
                EXPECT_THROW(method.call(b, argumentSets(method).front()), EEffectError);
            else
                method.call(b, argumentSets(method).front());
            EXPECT_EQ(b.pixelFormat(), pf8bit) << method.name;
            EXPECT_EQ(b.width(), width) << method.name;
            EXPECT_EQ(b.height(), height) << method.name;
        }
}

// The listing says what Trace's passes do: the first pass differs from two, and every count from
// two on gives the same picture.
TEST(PaintFXMethods, TraceSummaryTellsWhichPassCountsDiffer)
{
    const TEffectMethod* trace = findPaintFXMethod("Trace");
    ASSERT_NE(trace, nullptr);
    // The summary is compared word for word.
    EXPECT_EQ(trace->summary,
              "black along the edges of colour regions (1 pass scans forward; 2 or more also backward, all alike)");
    // Stripes and blocks of colour, so that edges run every way.
    Bitmap picture(12, 9, pf24bit);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            picture.setPixel(x, y, (x / 3 + y / 4) % 3 == 0 ? clRed : (x + y) / 5 % 2 == 0 ? clBlue : clYellow);
    const TvelPaintFX fx;
    std::vector<Bitmap> traced;
    for (int passes = 1; passes <= 4; ++passes) {
        Bitmap b = picture;
        fx.Trace(b, passes);
        traced.push_back(b);
    }
    // One pass differs from two, while three and four passes give the same picture as two.
    EXPECT_FALSE(traced[0].samePixels(traced[1]));
    EXPECT_TRUE(traced[1].samePixels(traced[2]));
    EXPECT_TRUE(traced[1].samePixels(traced[3]));
}

TEST(PaintFXMethods, TableNamesArgumentsAndLookup)
{
    std::vector<std::string> rows;
    for (const TEffectMethod& method : paintFXMethods()) {
        // Each row is the method name followed by " name:kind" for every argument. The expected
        // rows follow the table's order.
        std::string row = method.name;
        for (const TEffectArgument& argument : method.arguments)
            row += " " + argument.name + ":" + std::string(effectArgumentKindName(argument.kind));
        rows.push_back(row);
    }
    const std::vector<std::string> expected = {
        "ColorNoise amount:integer", "MonoNoise amount:integer", "Contrast amount:integer",
        "Brightness amount:integer", "Darkness amount:integer",  "Saturation amount:integer",
        "SplitLight count:integer",  "KeepRed factor:real",      "KeepGreen factor:real",
        "KeepBlue factor:real",      "FilterRed lo:integer hi:integer", "FilterGreen lo:integer hi:integer",
        "FilterBlue lo:integer hi:integer", "Invert", "SplitBlur distance:integer", "GaussianBlur count:integer",
        "Mosaic size:integer", "Buttonize band:integer amount:integer", "Triangles size:integer",
        "DrawMandelbrot threshold:integer", "MandelbrotMask threshold:integer", "FlipVertical", "FlipHorizontal",
        "MirrorRight", "MirrorDown", "ShadowUpLeft", "ShadowUpRight", "ShadowDownLeft", "ShadowDownRight",
        "SpotLight amount:integer left:integer top:integer right:integer bottom:integer", "Trace passes:integer",
        "Resample filter:choice support:real", "ZoomOnto scale:real left:integer top:integer", "SmoothResize",
        "TileGrid count:integer", "TileSquares size:integer", "TileOverlap size:integer", "FishEye amount:real",
        "Twist amount:integer", "SmoothRotate centreX:integer centreY:integer angle:real",
        "Wings amplitude:real period:integer", "Squeeze amount:integer shape:choice",
        "Plasma amplitude:real frequency:real", "ShakeRows fraction:real", "ShakeColumns fraction:real",
        "Fold fraction:real",
    };
    EXPECT_EQ(rows, expected);
    // Lookup ignores case but needs the whole name: the prefix "Inver" and the empty name both
    // give nullptr.
    ASSERT_NE(findPaintFXMethod("keepred"), nullptr);
    EXPECT_EQ(findPaintFXMethod("keepred")->name, "KeepRed");
    EXPECT_EQ(findPaintFXMethod("INVERT")->name, "Invert");
    EXPECT_EQ(findPaintFXMethod("Inver"), nullptr);
    EXPECT_EQ(findPaintFXMethod(""), nullptr);
    // Methods with a source and a destination, and the choices of theirs.
    std::vector<std::string> drawing;
    // The methods with a drawInto step, in table order.
    for (const TEffectMethod& method : paintFXMethods())
        if (method.drawInto)
            drawing.push_back(method.name);
    EXPECT_EQ(drawing, (std::vector<std::string>{"Resample", "ZoomOnto", "SmoothResize", "TileGrid", "FishEye", "Twist",
                                                 "SmoothRotate", "Wings", "Squeeze", "Plasma", "ShakeRows",
                                                 "ShakeColumns", "Fold"}));
    const TEffectArgument& shape = findPaintFXMethod("squeeze")->arguments[1];
    // Choice lookup ignores case but needs the whole choice name. sqRound is the sixth shape,
    // index 5, and "round" alone matches nothing; Lanczos3 is likewise the sixth filter, index 5.
    EXPECT_EQ(findEffectChoice(shape, "SQROUND"), 5);
    EXPECT_EQ(findEffectChoice(shape, "round"), std::nullopt);
    EXPECT_EQ(findEffectChoice(findPaintFXMethod("Resample")->arguments[0], "lanczos3"), 5);
}

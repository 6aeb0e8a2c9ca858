// The wizard engine: the steps of the transitions, effect and text wizards, pinned on small
// frames whose pixels tell S from T.

#include "editor/wizards/tween.h"
#include "editor/wizards/wizard_catalogue.h"
#include "editor/wizards/wizard_engine.h"
#include "editor/wizards/wizard_messages.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/random.h"
#include "effects/paint_fx.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr TColor kS = rgbColor(200, 0, 40);
constexpr TColor kT = rgbColor(40, 0, 200);

Bitmap solid(int w, int h, TColor color)
{
    Bitmap b(w, h, pf24bit);
    b.fill(color);
    return b;
}

// Every pixel a colour of its own (green stays 0, so effects never make pure green).
Bitmap coded(int w, int h, int salt)
{
    Bitmap b(w, h, pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rgbColor(std::uint8_t((x * 7 + salt) % 200 + 20), 0, std::uint8_t((y * 11 + salt) % 200 + 20)));
    return b;
}

struct WizardFrames {
    std::vector<Bitmap> frames;
    std::vector<int> fontSizes; // O's canvas font size after each step
};

WizardFrames run(int number, const Bitmap& S, const Bitmap& T, int N, WizardSettings settings = {}, Bitmap O = {})
{
    settings.frameCount = N;
    WizardFrames result;
    runWizard(number, S, T, O, settings, [&](const Bitmap& frame, int, int) {
        result.frames.push_back(frame);
        result.fontSizes.push_back(O.canvas().font.size);
        return true;
    });
    return result;
}

// First column (from the left) of row y that is not colour; width when there is none.
int firstColumnNot(const Bitmap& b, int y, TColor color)
{
    for (int x = 0; x < b.width(); ++x)
        if (b.pixel(x, y) != color)
            return x;
    return b.width();
}

std::vector<int> columnsOf(const Bitmap& b, int y, TColor color)
{
    std::vector<int> xs;
    for (int x = 0; x < b.width(); ++x)
        if (b.pixel(x, y) == color)
            xs.push_back(x);
    return xs;
}

bool hasColor(const Bitmap& b, TColor color)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == color)
                return true;
    return false;
}

TEST(WizardEngine, WipeRightAndCurtainOpenHorizGrowByATenthOfTheWidth)
{
    const Bitmap S = solid(100, 3, kS), T = solid(100, 3, kT);
    const WizardFrames wipe = run(5, S, T, 10);
    const WizardFrames curtain = run(9, S, T, 10);
    ASSERT_EQ(wipe.frames.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // Wipe Right: T on [0, 10k).
        EXPECT_EQ(firstColumnNot(wipe.frames[k - 1], 1, kT), 10 * k);
        // Curtain Open Horiz: T on [50 - 5k, 50 + 5k).
        const std::vector<int> band = columnsOf(curtain.frames[k - 1], 1, kT);
        ASSERT_EQ(band.size(), std::size_t(10 * k));
        EXPECT_EQ(band.front(), 50 - 5 * k);
        EXPECT_EQ(band.back(), 50 + 5 * k - 1);
    }
}

TEST(WizardEngine, CloseHorizOnAnOddWidthLeavesTheMiddleColumn)
{
    const WizardFrames close = run(10, solid(101, 2, kS), solid(101, 2, kT), 10);
    EXPECT_EQ(columnsOf(close.frames.back(), 0, kS), std::vector<int>{50});
}

TEST(WizardEngine, BlindsDownShowsTInTheFirstKPlusOneRowsOfEveryBand)
{
    const WizardFrames blinds = run(3, solid(2, 30, kS), solid(2, 30, kT), 10);
    struct Case {
        int k;
        std::vector<int> rowsOfT; // within each band of 10 rows
    };
    const Case cases[] = {{1, {0, 1}}, {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        for (int y = 0; y < 30; ++y) {
            const bool t = std::find(c.rowsOfT.begin(), c.rowsOfT.end(), y % 10) != c.rowsOfT.end();
            EXPECT_EQ(blinds.frames[c.k - 1].pixel(0, y), t ? kT : kS) << y;
        }
    }
}

TEST(WizardEngine, TransitionEndsOnTAndHalfWayIsTheTruncatedMean)
{
    const Bitmap S = solid(4, 4, rgbColor(11, 0, 255)), T = solid(4, 4, rgbColor(20, 7, 0));
    const WizardFrames transition = run(0, S, T, 10);
    EXPECT_TRUE(transition.frames[9].samePixels(T));
    EXPECT_EQ(transition.frames[4].pixel(3, 3), rgbColor(15, 3, 127));
    Bitmap out;
    EXPECT_THROW(Tween(S, Bitmap(4, 4, pf8bit), out, 1, 1), ETweenError);
    EXPECT_THROW(Tween(S, solid(5, 4, kT), out, 1, 1), ETweenError);
}

TEST(WizardEngine, TwoPassWizardsMakeTwiceTheFrames)
{
    for (const int number : {1, 2, 27, 30, 68}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(run(number, coded(20, 10, 1), coded(20, 10, 2), 10).frames.size(), 20u);
        EXPECT_EQ(wizardFrameTotal(number, 10), 20);
    }
    EXPECT_EQ(run(5, coded(20, 10, 1), coded(20, 10, 2), 10).frames.size(), 10u);
}

TEST(WizardEngine, RotateLeftRightFirstPassEndsOnTheTopLeftColourAndAThinColumn)
{
    const Bitmap S = coded(25, 6, 3);
    const WizardFrames rotate = run(1, S, coded(25, 6, 9), 10);
    const Bitmap& end = rotate.frames[9];
    int other = 0;
    for (int x = 0; x < 25; ++x)
        other += end.pixel(x, 2) != S.pixel(0, 0);
    EXPECT_LE(other, 1);
    // The second pass ends with T at full width again when N divides the width.
    EXPECT_TRUE(run(1, coded(20, 6, 3), coded(20, 6, 9), 10).frames[19].samePixels(coded(20, 6, 9)));
}

TEST(WizardEngine, MarqueeDownRunsFromAlmostTToExactlyS)
{
    const Bitmap S = coded(6, 20, 1), T = coded(6, 20, 5);
    const WizardFrames down = run(26, S, T, 10);
    // k = 1: a = 2 rows of S's bottom on top, T pushed down by 2.
    EXPECT_EQ(down.frames[0].pixel(3, 0), S.pixel(3, 18));
    EXPECT_EQ(down.frames[0].pixel(3, 2), T.pixel(3, 0));
    EXPECT_EQ(down.frames[0].pixel(3, 19), T.pixel(3, 17));
    // k = N: a = H, exactly S (rows H - a .. H of S are all of S, no row H is read).
    EXPECT_TRUE(down.frames[9].samePixels(S));
    // Marquee Up ends on T; Left ends on T, Right on S.
    EXPECT_TRUE(run(25, S, T, 10).frames[9].samePixels(T));
    EXPECT_TRUE(run(28, S, T, 10).frames[9].samePixels(T));
    EXPECT_TRUE(run(29, S, T, 10).frames[9].samePixels(S));
}

TEST(WizardEngine, CheckerBoardFillsSetCellsFirstAndClearCellsAfterHalfTheSteps)
{
    const Bitmap S = solid(40, 20, kS), T = solid(40, 20, kT);
    const WizardFrames checker = run(73, S, T, 10);
    // Row 0: the top-left cell is clear: columns 0..9 and 20..29 clear, 10..19 and 30..39 set.
    struct Case {
        int k;
        std::vector<int> columnsOfT;
    };
    const Case cases[] = {
        {3, {10, 11, 12, 13, 14, 15, 30, 31, 32, 33, 34, 35}},
        {6, {0, 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(columnsOf(checker.frames[c.k - 1], 0, kT), c.columnsOfT);
    }
    // The next band of rows swaps set and clear cells.
    EXPECT_EQ(columnsOf(checker.frames[2], 10, kT), (std::vector<int>{0, 1, 2, 3, 4, 5, 20, 21, 22, 23, 24, 25}));
}

// No step shows a pixel of what the output held before the run: the output starts as pure
// green, which neither frame holds and no wizard makes from them.
TEST(WizardEngine, EveryWizardRewritesTheWholeOutputFromItsFrames)
{
    const Bitmap S = coded(24, 16, 1), T = coded(24, 16, 77);
    for (const WizardEntry& entry : wizardCatalogue()) {
        SCOPED_TRACE(entry.number);
        const WizardFrames r = run(entry.number, S, T, 4, WizardSettings{}, solid(24, 16, clLime));
        ASSERT_EQ(r.frames.size(), std::size_t(4 * entry.passes));
        for (const Bitmap& frame : r.frames) {
            EXPECT_EQ(frame.width(), 24);
            EXPECT_EQ(frame.pixelFormat(), pf24bit);
            EXPECT_FALSE(hasColor(frame, clLime));
        }
    }
}

// A sum is rounded as a whole, halves to even: round(50 × 1 / 4 + 1) = round(13.5) = 14, where
// round(12.5) + 1 = 13. Each case is a tie; the frame must be the effect with the whole sum
// rounded, and differ from the effect with the parts rounded.
TEST(WizardEngine, EffectParametersRoundTheWholeSum)
{
    const TvelPaintFX fx;
    const struct {
        const char* name;
        int number, W, H, N, k;
        std::function<void(const Bitmap& S, Bitmap& O, int amount)> effect; // on O := S
        int amount;    // the whole sum rounded
        int partwise;  // round(x) + c
    } cases[] = {
        {"Twist, N = 4, k = 1", 39, 24, 16, 4, 1, [&](const Bitmap& S, Bitmap& O, int a) { fx.Twist(S, O, a); }, 14, 13},
        {"Wings, N = 8, k = 1", 65, 24, 16, 8, 1,
         [&](const Bitmap& S, Bitmap& O, int a) { fx.Wings(S, O, double(a), 100); }, 14, 13},
        {"Split Light Reverse, N = 6, k = 3", 51, 24, 16, 6, 3,
         [&](const Bitmap&, Bitmap& O, int a) { fx.SplitLight(O, a); }, 6, 5},
        {"Tile, 40 x 20, N = 4, k = 1", 85, 40, 20, 4, 1, [&](const Bitmap&, Bitmap& O, int a) { fx.TileSquares(O, a); }, 6, 5},
        {"Tile Overlap, 40 x 20, N = 4, k = 1", 86, 40, 20, 4, 1,
         [&](const Bitmap&, Bitmap& O, int a) { fx.TileOverlap(O, a); }, 6, 5},
        {"Triangles, 37 x 23, N = 6, k = 3", 84, 37, 23, 6, 3,
         [&](const Bitmap&, Bitmap& O, int a) { fx.Triangles(O, a); }, 24, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap S = coded(c.W, c.H, 5);
        const WizardFrames r = run(c.number, S, coded(c.W, c.H, 9), c.N);
        ASSERT_EQ(r.frames.size(), std::size_t(c.N));
        const auto expected = [&](int amount) {
            Bitmap O = S;
            c.effect(S, O, amount);
            return O;
        };
        const Bitmap& frame = r.frames[std::size_t(c.k - 1)];
        EXPECT_TRUE(frame.samePixels(expected(c.amount)));
        EXPECT_FALSE(frame.samePixels(expected(c.partwise))) << "the fixture does not tell the two apart";
    }
    // Split Light Reverse over six steps: round((1 - k / 6) × 9 + 1) passes.
    const Bitmap S = coded(24, 16, 5);
    const WizardFrames r = run(51, S, S, 6);
    const int passes[] = {8, 7, 6, 4, 2, 1};
    for (int k = 0; k < 6; ++k) {
        Bitmap O = S;
        fx.SplitLight(O, passes[k]);
        EXPECT_TRUE(r.frames[std::size_t(k)].samePixels(O)) << "step " << k + 1;
    }
}

// Smooth Rotate and the squeezes read S and write O, leaving some pixels as they were: a step
// shows there what the step before left, and the first step starts from S, never from the
// output's old content.
TEST(WizardEngine, EffectsFromSToOKeepTheStepBeforeWhereTheyLeavePixels)
{
    const TvelPaintFX fx;
    // Wide enough that the squeezes' amounts (limited to W div 2) grow from step to step.
    const Bitmap S = coded(64, 16, 3);
    const int N = 4;
    const struct {
        const char* name;
        int number;
        std::function<void(Bitmap& O, int k)> step;
    } cases[] = {
        {"Smooth Rotate", 35, [&](Bitmap& O, int k) { fx.SmoothRotate(S, O, 32, 8, 360.0 * k / N); }},
        {"Squeeze Top", 40, [&](Bitmap& O, int k) { fx.Squeeze(S, O, 100 * k / N, sqTop); }},
        {"Squeeze Bottom", 41, [&](Bitmap& O, int k) { fx.Squeeze(S, O, 100 * k / N, sqBottom); }},
        {"Squeeze Diamond", 42, [&](Bitmap& O, int k) { fx.Squeeze(S, O, 100 * k / N, sqDiamond); }},
        {"Squeeze Waste", 43, [&](Bitmap& O, int k) { fx.Squeeze(S, O, 100 * k / N, sqWaste); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WizardFrames r = run(c.number, S, coded(64, 16, 8), N, WizardSettings{}, solid(64, 16, clLime));
        ASSERT_EQ(r.frames.size(), std::size_t(N));
        Bitmap O = S;
        bool trail = false;
        for (int k = 1; k <= N; ++k) {
            Bitmap fresh = S;
            c.step(fresh, k);
            c.step(O, k);
            EXPECT_TRUE(r.frames[std::size_t(k - 1)].samePixels(O)) << "step " << k;
            trail |= !fresh.samePixels(O);
        }
        EXPECT_TRUE(trail) << "no step shows the step before: the case tells nothing";
    }
}

TEST(WizardEngine, GrowAndShrinkOnFramesTooSmallForTheirScale)
{
    // N = 50 on a 3 by 2 frame: T zoomed to 0, 1 or 2 pixels at the first steps.
    const Bitmap S = solid(3, 2, kS), T = solid(3, 2, kT);
    for (const int number : {55, 56, 57, 58, 59, 60}) {
        SCOPED_TRACE(number);
        const WizardFrames r = run(number, S, T, 50);
        ASSERT_EQ(r.frames.size(), 50u);
        if (number <= 57) {
            EXPECT_TRUE(r.frames[0].samePixels(S)); // round(3 / 50) = 0: nothing drawn
            EXPECT_TRUE(r.frames[49].samePixels(T));
        }
    }
}

TEST(WizardEngine, ATransparentFrameComesInWithItsKeyColourWhite)
{
    Bitmap picture = solid(4, 2, kS);
    picture.setPixel(1, 0, kT);
    picture.setTransparent(true); // the bottom-left colour, kS, is left out
    const Bitmap S = makeWizardFrame(picture, 5, 3);
    EXPECT_EQ(S.pixelFormat(), pf24bit);
    EXPECT_EQ(S.pixel(0, 0), clWhite);
    EXPECT_EQ(S.pixel(1, 0), kT);
    EXPECT_EQ(S.pixel(4, 2), clWhite); // beyond the picture
}

TEST(WizardEngine, RefusesUnknownNumbersAndFramesOfTwoSizes)
{
    const Bitmap S = solid(4, 4, kS);
    for (const int number : {-1, 105}) {
        SCOPED_TRACE(number);
        EXPECT_THROW(run(number, S, S, 4), EWizardError);
    }
    EXPECT_THROW(run(0, S, solid(5, 4, kT), 4), EWizardError);
}

TEST(WizardEngine, DancingSpotOnATinyFrameDrawsNothingAndDrawsNoRandomNumber)
{
    setRandomSeed(1234);
    const Bitmap S = coded(1, 1, 3);
    const WizardFrames r = run(93, S, S, 5);
    for (const Bitmap& frame : r.frames)
        EXPECT_TRUE(frame.samePixels(S));
    EXPECT_EQ(randomSeed(), 1234u);
}

TEST(WizardEngine, FadeInOutGoesFromDarkToBrightAndBack)
{
    const WizardFrames fade = run(68, solid(4, 4, rgbColor(200, 200, 200)), solid(4, 4, kT), 10);
    ASSERT_EQ(fade.frames.size(), 20u);
    std::vector<int> reds;
    for (const Bitmap& frame : fade.frames)
        reds.push_back(redOf(frame.pixel(1, 1)));
    for (int i = 1; i < 10; ++i)
        EXPECT_GT(reds[std::size_t(i)], reds[std::size_t(i - 1)]) << i;
    for (int i = 11; i < 20; ++i)
        EXPECT_LT(reds[std::size_t(i)], reds[std::size_t(i - 1)]) << i;
    EXPECT_EQ(reds[9], 200);
    EXPECT_EQ(reds[19], 0);
}

// ---- Text wizards ----

WizardSettings textSettings(std::vector<std::string> lines, int size = 12)
{
    WizardSettings settings;
    settings.text.lines = std::move(lines);
    settings.text.font.size = size;
    settings.mark = Point{2, 1};
    return settings;
}

TEST(TextWizards, TypeWritesOneMoreLetterEachStepThenRepeatsTheWord)
{
    const Bitmap S = solid(120, 30, clWhite);
    const WizardFrames type = run(87, S, S, 10, textSettings({"Zoetra"}));
    for (int k = 1; k < 6; ++k)
        EXPECT_FALSE(type.frames[std::size_t(k - 1)].samePixels(type.frames[std::size_t(k)])) << k;
    for (int k = 7; k <= 10; ++k)
        EXPECT_TRUE(type.frames[std::size_t(k - 1)].samePixels(type.frames[5])) << k;
    EXPECT_FALSE(type.frames[0].samePixels(S));
}

TEST(TextWizards, GrowEnlargesByATenthTruncatedSoSmallFontsStay)
{
    const Bitmap S = solid(60, 30, clWhite);
    const WizardFrames from12 = run(88, S, S, 5, textSettings({"Z"}, 12));
    EXPECT_EQ(from12.fontSizes, (std::vector<int>{12, 13, 14, 15, 16}));
    const WizardFrames from9 = run(88, S, S, 5, textSettings({"Z"}, 9));
    EXPECT_EQ(from9.fontSizes, (std::vector<int>{9, 9, 9, 9, 9}));
}

TEST(TextWizards, LinesShowsLineKThenTheLastLine)
{
    const Bitmap S = solid(80, 30, clWhite);
    const WizardFrames lines = run(90, S, S, 5, textSettings({"one", "two", "six"}));
    const auto whole = [&](const std::string& line) { return run(87, S, S, 5, textSettings({line})).frames[4]; };
    EXPECT_TRUE(lines.frames[0].samePixels(whole("one")));
    EXPECT_TRUE(lines.frames[1].samePixels(whole("two")));
    EXPECT_TRUE(lines.frames[2].samePixels(whole("six")));
    EXPECT_TRUE(lines.frames[3].samePixels(whole("six")));
    EXPECT_TRUE(lines.frames[4].samePixels(whole("six")));
    // No lines: the frame alone.
    EXPECT_TRUE(run(90, S, S, 5, textSettings({})).frames[0].samePixels(S));
}

TEST(TextWizards, AccentWalksAlongTheLineOneLetterPerStep)
{
    const Bitmap S = solid(160, 30, clWhite);
    WizardSettings settings = textSettings({"Zoetra"}, 16);
    settings.text.accentColor = clRed;
    const WizardFrames accent = run(91, S, S, 10, settings);
    Bitmap measure(1, 1);
    Canvas& c = measure.canvas();
    c.font = settings.text.font;
    const std::string line = "Zoetra";
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const int from = 2 + c.textWidth(line.substr(0, std::size_t(k - 1)));
        const int to = 2 + c.textWidth(line.substr(0, std::size_t(k)));
        int inside = 0, outside = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 160; ++x)
                if (accent.frames[std::size_t(k - 1)].pixel(x, y) == clRed)
                    (x >= from && x < to ? inside : outside) += 1;
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
    const Bitmap plain = run(87, S, S, 10, settings).frames[9];
    for (int k = 7; k <= 10; ++k)
        EXPECT_TRUE(accent.frames[std::size_t(k - 1)].samePixels(plain)) << k;
}

TEST(TextWizards, AnEmptyTextEndsTheRunWithAMessageBeforeAnyFrame)
{
    const Bitmap S = solid(20, 20, clWhite);
    for (const int number : {87, 88, 89, 91}) {
        SCOPED_TRACE(number);
        int frames = 0;
        Bitmap O;
        WizardSettings settings = textSettings({});
        try {
            runWizard(number, S, S, O, settings, [&](const Bitmap&, int, int) { return ++frames, true; });
            ADD_FAILURE() << "no error";
        } catch (const EWizardError& e) {
            EXPECT_STREQ(e.what(), wizardmsg::NoTextLine);
        }
        EXPECT_EQ(frames, 0);
    }
}

TEST(WizardEngine, TheSinkStopsTheRun)
{
    int frames = 0;
    Bitmap O;
    const Bitmap S = solid(8, 8, kS);
    const WizardOutcome outcome =
        runWizard(0, S, S, O, WizardSettings{}, [&](const Bitmap&, int made, int total) {
            ++frames;
            EXPECT_EQ(total, 10);
            return made < 3;
        });
    EXPECT_EQ(outcome, WizardOutcome::Stopped);
    EXPECT_EQ(frames, 3);
}

TEST(WizardCatalogue, EveryNumberOnceWithCaptionAndItemName)
{
    std::vector<int> seen(kLastWizardNumber + 1, 0);
    for (const WizardEntry& entry : wizardCatalogue()) {
        ASSERT_GE(entry.number, 0);
        ASSERT_LE(entry.number, kLastWizardNumber);
        ++seen[std::size_t(entry.number)];
        EXPECT_FALSE(entry.caption.empty());
        EXPECT_FALSE(entry.itemName.empty());
    }
    for (int number = 0; number <= kLastWizardNumber; ++number)
        EXPECT_EQ(seen[std::size_t(number)], 1) << number;
}

} // namespace

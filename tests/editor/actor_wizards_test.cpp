// The actor wizards: actor 1 of an actor stage moved over the current frame, found in each
// frame by a marker pixel of its own colour.

#include "editor/wizards/actor_stage.h"
#include "editor/wizards/wizard_engine.h"
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr TColor kS = rgbColor(200, 0, 40);
constexpr TColor kBody = rgbColor(20, 180, 20);
constexpr TColor kMarker = rgbColor(250, 250, 0);
constexpr TColor kKey = clWhite; // the actor's transparent colour, at its bottom-left

Bitmap solid(int w, int h, TColor color)
{
    Bitmap b(w, h, pf24bit);
    b.fill(color);
    return b;
}

// An actor of w by h: body colour, the marker at (mx, my), its bottom-left pixel transparent.
Bitmap actorPicture(int w, int h, int mx, int my)
{
    Bitmap a = solid(w, h, kBody);
    a.setPixel(mx, my, kMarker);
    a.setPixel(0, h - 1, kKey);
    return a;
}

std::vector<Bitmap> run(int number, const Bitmap& S, int N, const ActorStage* stage, Point mark = {})
{
    WizardSettings settings;
    settings.frameCount = N;
    settings.mark = mark;
    settings.actors = stage;
    std::vector<Bitmap> frames;
    Bitmap O;
    runWizard(number, S, S, O, settings, [&](const Bitmap& frame, int, int) {
        frames.push_back(frame);
        return true;
    });
    return frames;
}

std::vector<Point> pixelsOf(const Bitmap& b, TColor color)
{
    std::vector<Point> found;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == color)
                found.push_back(Point{x, y});
    return found;
}

// Leftmost column of row y showing the actor's body; none when it is not there.
std::optional<int> leftEdge(const Bitmap& b, int y)
{
    for (int x = 0; x < b.width(); ++x)
        if (b.pixel(x, y) == kBody)
            return x;
    return std::nullopt;
}

TEST(ActorStage, PathKeepsItsPlaceholderAndRecordsDrops)
{
    ActorStage stage;
    EXPECT_EQ(stage.ActorPath(), (std::vector<Point>{{0, 0}}));
    stage.actor(1).position = Point{12, 7};
    stage.actorDropped(1, false, true); // Ctrl: appended
    stage.actorDropped(1, false, false); // plain drop: nothing recorded
    stage.actor(1).position = Point{30, 2};
    stage.actorDropped(1, false, true);
    EXPECT_EQ(stage.ActorPath(), (std::vector<Point>{{0, 0}, {12, 7}, {30, 2}}));
    stage.actorDropped(1, true, true); // Shift cuts, Ctrl or not
    EXPECT_EQ(stage.ActorPath(), (std::vector<Point>{{0, 0}}));
    stage.setRecordedPath({{4, 5}});
    EXPECT_EQ(stage.ActorPath(), (std::vector<Point>{{0, 0}, {4, 5}}));
    EXPECT_THROW(stage.actor(3), std::out_of_range);

    stage.setPicture(2, solid(2, 2, kBody));
    EXPECT_TRUE(stage.actor(2).visible);
    EXPECT_TRUE(stage.actor(2).picture.transparent());
    EXPECT_TRUE(stage.wizardActor().empty()); // the wizards move actor 1 alone
}

// Positions worked out by hand from the formulas on a 100 x 60 frame (cx 50, cy 30) with N = 8,
// the mark at (7, 4) and an actor of 10 x 6 (aw 5, ah 3) whose marker is its pixel (5, 3).
TEST(ActorWizards, StepsPutTheActorWhereTheirFormulasSay)
{
    struct Case {
        int number;
        int k;
        std::vector<Point> actorTopLefts;
    };
    const Case cases[] = {
        {94, 1, {{19, 4}}},   // Right: 7 + round(12.5), halves to even
        {94, 3, {{45, 4}}},   // 7 + round(37.5)
        {95, 3, {{69, 4}}},   // Left: 7 + 100 - 38
        {96, 1, {{7, 12}}},   // Down: 4 + round(7.5)
        {96, 3, {{7, 26}}},   // 4 + round(22.5)
        {97, 3, {{7, 42}}},   // Up: 4 + 60 - 22
        {98, 1, {{10, 20}}},  // Path: entry 1
        {98, 2, {{30, 5}}},   // entry 2
        {98, 3, {}},          // past the last entry: the frame alone
        {99, 1, {{76, 8}}},   // Circle Left at 45 degrees: 45 + trunc(31.8), 30 - trunc(19.1) - 3
        {99, 2, {{45, 0}}},   // at 90 degrees: the top
        {99, 4, {{0, 27}}},   // at 180 degrees: the left
        {100, 1, {{76, 46}}}, // Circle Right runs clockwise: below at -45 degrees
        {101, 2, {{45, 54}}}, // Swing: the lower half only
        {101, 6, {{45, 54}}},
        {102, 4, {{23, 14}, {67, 14}, {23, 40}, {67, 40}}}, // Quatro: dx trunc(22.5), dy trunc(13.5)
        {103, 2, {{45, 8}}},  // Spiral Left: ry = trunc(22.5) = 22
        {104, 2, {{45, 46}}}, // Spiral Right
    };
    const Bitmap S = solid(100, 60, kS);
    ActorStage stage;
    stage.setPicture(0, actorPicture(10, 6, 5, 3));
    stage.setRecordedPath({{10, 20}, {30, 5}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wizard " << c.number << ", k = " << c.k);
        const std::vector<Bitmap> frames = run(c.number, S, 8, &stage, Point{7, 4});
        ASSERT_EQ(frames.size(), 8u);
        std::vector<Point> markers; // in the order pixelsOf finds them: rows from the top
        for (const Point& p : c.actorTopLefts)
            markers.push_back(Point{p.x + 5, p.y + 3});
        EXPECT_EQ(pixelsOf(frames[std::size_t(c.k - 1)], kMarker), markers);
    }
}

TEST(ActorWizards, RightWithTenStepsOverAHundredPixelsMovesTenPixelsAStep)
{
    ActorStage stage;
    stage.setPicture(0, actorPicture(3, 3, 1, 1));
    const Bitmap S = solid(100, 20, kS);
    const std::vector<Bitmap> frames = run(94, S, 10, &stage);
    ASSERT_EQ(frames.size(), 10u);
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(leftEdge(frames[std::size_t(k - 1)], 0), 10 * k) << k;
    // At k = 10 the actor's left edge is at 100, right of the last column.
    EXPECT_TRUE(frames[9].samePixels(S));
}

TEST(ActorWizards, WithoutAnActorOrAPathTheFramesAreTheCurrentFrame)
{
    Bitmap S = solid(40, 30, kS);
    S.setPixel(3, 4, kMarker);
    ActorStage placeholderOnly;
    placeholderOnly.setPicture(0, actorPicture(4, 4, 1, 1));
    ActorStage noPicture;
    struct Case {
        const char* what;
        int number;
        const ActorStage* stage;
    };
    const Case cases[] = {
        {"Path with only its placeholder", 98, &placeholderOnly},
        {"no actor stage", 99, nullptr},
        {"actor 1 without a picture", 94, &noPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Bitmap> frames = run(c.number, S, 6, c.stage);
        ASSERT_EQ(frames.size(), 6u);
        for (const Bitmap& frame : frames)
            EXPECT_TRUE(frame.samePixels(S));
    }
}

// An actor larger than the frame gives negative radii: at 90 degrees Circle Left puts the
// actor's centre below the frame's centre, at 270 degrees above it, the circle mirrored.
TEST(ActorWizards, CircleLeftWithAnActorLargerThanTheFrameRunsMirrored)
{
    ActorStage stage;
    stage.setPicture(0, actorPicture(30, 30, 15, 15)); // aw = ah = 15, cx - aw = cy - ah = -5
    const Bitmap S = solid(20, 20, kS);
    const std::vector<Bitmap> frames = run(99, S, 4, &stage);
    ASSERT_EQ(frames.size(), 4u);
    const Point centres[] = {{10, 15}, {15, 10}, {10, 5}, {5, 10}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pixelsOf(frames[i], kMarker), (std::vector<Point>{centres[i]})) << "k = " << i + 1;
        EXPECT_TRUE(pixelsOf(frames[i], kS).empty()); // the actor covers the whole frame
    }
}

TEST(ActorWizards, TheActorsTransparentColourShowsTheFrame)
{
    ActorStage stage;
    Bitmap picture = solid(4, 4, kKey);
    picture.setPixel(1, 1, kBody);
    stage.setPicture(0, picture);
    const Bitmap S = solid(10, 10, kS);
    const std::vector<Bitmap> frames = run(96, S, 5, &stage, Point{2, 0}); // Down: top at 2k
    // At k = 1 the actor's top-left is (2, 2): only its one body pixel is drawn.
    EXPECT_EQ(pixelsOf(frames[0], kBody), (std::vector<Point>{{3, 3}}));
    EXPECT_EQ(pixelsOf(frames[0], kS).size(), 99u);
}

} // namespace

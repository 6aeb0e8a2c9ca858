// The single-frame operations without the window: scrolls with wrap-around, rotation about the
// centre, overlays and the work copy of a transparent frame.

#include "editor/frame_operations/animation_operations.h"
#include "editor/frame_operations/frame_operations.h"
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three distinct colours, so each pixel shows where it moved.
constexpr TColor A = rgbColor(10, 20, 30);
constexpr TColor B = rgbColor(40, 50, 60);
constexpr TColor C = rgbColor(70, 80, 90);

// A one-row bitmap with the colours left to right; the default 24-bit format keeps them exact.
Bitmap row(std::initializer_list<TColor> colours, PixelFormat format = pf24bit)
{
    Bitmap b(int(colours.size()), 1, format);
    int x = 0;
    for (TColor c : colours)
        b.setPixel(x++, 0, c);
    return b;
}

// Each pixel's colour depends on both x and y, so any row or column shift shows in a sample.
Bitmap pattern(int w, int h)
{
    Bitmap b(w, h, pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rgbColor(std::uint8_t(x * 5), std::uint8_t(y * 9), std::uint8_t(x + y)));
    return b;
}

TEST(FrameOperations, ScrollLeftAndRightWrapTheRow)
{
    struct Case {
        FrameOperation operation;
        TColor expected[3];
    };
    // ScrollLeft moves each pixel one to the left and the first wraps to the end; ScrollRight does
    // the reverse.
    const Case cases[] = {{FrameOperation::ScrollLeft, {B, C, A}}, {FrameOperation::ScrollRight, {C, A, B}}};
    for (const Case& c : cases) {
        Bitmap b = row({A, B, C});
        applyFrameOperation(c.operation, b);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(b.pixel(x, 0), c.expected[x]) << x;
    }
}

TEST(FrameOperations, ScrollUpThenDownGivesThePictureBack)
{
    // Runs the scroll in each format, so packed rows of 1, 4 and 8 bits per pixel are covered as
    // well as 24.
    for (const PixelFormat format : {pf24bit, pf8bit, pf4bit, pf1bit}) {
        SCOPED_TRACE(int(format));
        Bitmap original = pattern(7, 5);
        original.setPixelFormat(format);
        Bitmap b = original;
        applyFrameOperation(FrameOperation::ScrollUp, b);
        EXPECT_EQ(b.pixelFormat(), format); // whole rows in the bitmap's own format
        // Row 1 rises to row 0, and row 0 wraps to the bottom row, 4.
        EXPECT_EQ(b.pixel(2, 0), original.pixel(2, 1));
        EXPECT_EQ(b.pixel(2, 4), original.pixel(2, 0));
        applyFrameOperation(FrameOperation::ScrollDown, b);
        // Scrolling down undoes scrolling up exactly.
        EXPECT_TRUE(b.samePixels(original));
    }
}

// Centre of the pixels whose colour is mostly the given channel (0 blue, 2 red).
std::pair<double, double> centroidOf(const Bitmap& b, int channel)
{
    // Reads BGR bytes of a 24-bit scan line: index 0 is blue, 1 green, 2 red, so 2 - channel is
    // the other of red and blue. No match gives -100,-100, far outside any expected centre.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const std::uint8_t* p = b.scanLine(y) + 3 * x;
            if (p[channel] > 200 && p[1] < 60 && p[2 - channel] < 60) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    return n == 0 ? std::pair{-100.0, -100.0} : std::pair{sx / n, sy / n};
}

TEST(FrameOperations, RotateTurnsAboutTheCentreInsideTheSameBitmap)
{
    Bitmap b(40, 20, pf24bit);
    b.fill(clWhite);
    for (int y = 9; y <= 11; ++y)
        for (int x = 19; x <= 21; ++x) {
            b.setPixel(x, y, clRed);      // about the centre (20, 10)
            b.setPixel(x + 8, y, clBlue); // eight to its right
        }
    // The turn is 90 degrees, and the result keeps the 40x20 size.
    applyFrameOperation(FrameOperation::Rotate, b, 90);
    EXPECT_EQ(b.width(), 40);
    EXPECT_EQ(b.height(), 20);
    const auto [rx, ry] = centroidOf(b, 2);
    EXPECT_NEAR(rx, 20, 1.0);
    EXPECT_NEAR(ry, 10, 1.0);
    // A quarter turn (clockwise on the screen, as SmoothRotate turns) puts the blue block eight
    // below the centre.
    const auto [bx, by] = centroidOf(b, 0);
    // One pixel of tolerance allows for smoothing at the block edges.
    EXPECT_NEAR(bx, 20, 1.0);
    EXPECT_NEAR(by, 18, 1.0);
}

TEST(FrameOperations, OverlaysLeaveThePixelsOfTheirMask)
{
    Bitmap current(4, 2, pf24bit);
    current.fill(clWhite);
    Bitmap next(4, 2, pf24bit);
    next.fill(clBlack);
    Bitmap half = current;
    // Half keeps the current pixel where x + y is even and takes the next frame's where it is odd,
    // a checkerboard.
    overlayFrame(half, next, OverlayOpacity::Half);
    EXPECT_EQ(half.pixel(0, 0), clWhite);
    EXPECT_EQ(half.pixel(1, 0), clBlack);
    EXPECT_EQ(half.pixel(0, 1), clBlack);
    Bitmap quarter = current;
    overlayFrame(quarter, next, OverlayOpacity::Quarter);
    // Quarter shows the next frame on one pixel in four: 1,0 is black while 1,1 and 2,0 stay
    // white.
    EXPECT_EQ(quarter.pixel(1, 0), clBlack); // odd x, even y
    EXPECT_EQ(quarter.pixel(1, 1), clWhite);
    EXPECT_EQ(quarter.pixel(2, 0), clWhite);
}

TEST(FrameOperations, WorkCopyOfATransparentFrameLeavesItsKeyColourWhite)
{
    Bitmap frame = row({A, B, A});
    frame.setTransparent(true); // the bottom-left colour, A, is left out
    // The copy is 4x2, larger than the 3x1 frame, so the area beyond the frame is white too, as at
    // 3,1.
    const Bitmap copy = frameWorkCopy(frame, 4, 2);
    EXPECT_EQ(copy.pixelFormat(), pf24bit);
    EXPECT_EQ(copy.pixel(0, 0), clWhite);
    EXPECT_EQ(copy.pixel(1, 0), B);
    EXPECT_EQ(copy.pixel(3, 1), clWhite);
}

TEST(FrameOperations, NamesFindTheirOperation)
{
    // Every listed name must map back to its own operation, and an unknown name gives no value.
    for (const FrameOperationName& entry : frameOperationNames())
        EXPECT_EQ(findFrameOperation(entry.name), entry.operation);
    EXPECT_FALSE(findFrameOperation("spin").has_value());
}

} // namespace

namespace {

TEST(AnimationOperationsTest, DelaysScaleRoundedAndWithinSixteenBits)
{
    struct Case {
        int delay;
        double factor;
        int expected;
    };
    // Results are held to 0..65535 and halves round to even: 5 x 0.5 = 2.5 gives 2, and 7 x 0.5 =
    // 3.5 gives 4.
    const Case cases[] = {{10, 2.0, 20}, {10, 0.5, 5}, {5, 0.5, 2} /* 2.5 to even */, {7, 0.5, 4},
                          {40000, 2.0, 65535}, {0, 3.0, 0}, {1, 0.1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(scaledDelay(c.delay, c.factor), c.expected) << c.delay << " x " << c.factor;
    // A factor of zero, below zero, NaN or infinity throws.
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_ANY_THROW(scaledDelay(10, bad)) << bad;
}

TEST(AnimationOperationsTest, NeighbourRunsAndTheirDelays)
{
    // Frames 0 1 1 1 2 2 3: runs {0}, {1,2,3}, {4,5}, {6}.
    const int ids[] = {0, 1, 1, 1, 2, 2, 3};
    const std::vector<FrameRun> runs =
        neighbourRuns(7, [&](std::size_t a) { return ids[a] == ids[a + 1]; });
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].first, 1u);
    EXPECT_EQ(runs[1].count, 3u);
    EXPECT_EQ(runs[3].first, 6u);
    EXPECT_EQ(runs[3].count, 1u);
    EXPECT_TRUE(neighbourRuns(0, [](std::size_t) { return true; }).empty());
    // A run's delay is the sum of its frames' delays, held to 65535: 65000 + 1000 stops there.
    EXPECT_EQ(runDelay({10, 20, 30}), 60);
    EXPECT_EQ(runDelay({65000, 1000}), 65535);
}

TEST(AnimationOperationsTest, CropClipsToTheFrameAndResizeKeepsEdges)
{
    Bitmap frame(10, 6, pf24bit);
    frame.fill(clWhite);
    frame.setPixel(9, 5, clRed);
    // A crop rectangle reaching past the frame is cut to it: from 8,4 only 2x2 remain, with the
    // red corner at 1,1.
    const Bitmap cropped = croppedFrame(frame, Rect{8, 4, 50, 50});
    EXPECT_EQ(cropped.width(), 2);
    EXPECT_EQ(cropped.height(), 2);
    EXPECT_EQ(cropped.pixel(1, 1), clRed);
    // A rectangle starting at x 10, past the last column, leaves nothing and throws.
    EXPECT_ANY_THROW(croppedFrame(frame, Rect{10, 0, 20, 6}));
    Bitmap solid(10, 6, pf24bit);
    solid.fill(clBlue);
    const Bitmap resized = resizedFrame(solid, 25, 3);
    EXPECT_EQ(resized.width(), 25);
    EXPECT_EQ(resized.pixel(0, 0), clBlue);
    EXPECT_EQ(resized.pixel(24, 2), clBlue);
    // A width of zero and a width of 70000 both throw.
    EXPECT_ANY_THROW(resizedFrame(solid, 0, 3));
    EXPECT_ANY_THROW(resizedFrame(solid, 70000, 3));
}

} // namespace

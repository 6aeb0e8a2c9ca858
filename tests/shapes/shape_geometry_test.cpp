// The shape box, the paint transform and painting through an offset.

#include "shape_pictures.h"
#include "tests/support/qt_application_environment.h"

#include "platform/exceptions.h"
#include "shapes/outline_catalogue.h"
#include "shapes/shape_arithmetic.h"
#include "shapes/shape_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// roundEven rounds halves to the even neighbour (0.5 to 0, 2.5 to 2, -1.5 to -2). It clamps values
// beyond int to plus or minus kMaxShapeCoordinate and turns NaN into 0.
TEST(ShapeArithmetic, RoundsHalvesToEvenAndLimitsWhatCannotBeAnInt)
{
    struct Case {
        double value;
        int rounded;
    };
    for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{2.4999, 2},
                          Case{1e300, kMaxShapeCoordinate}, Case{-1e300, -kMaxShapeCoordinate},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(roundEven(c.value), c.rounded) << c.value;
    // truncate drops the fraction toward zero, so -2.7 gives -2, not -3.
    EXPECT_EQ(truncate(-2.7), -2);
}

TEST(ShapeBox, FollowsThePenWidthAndMakesSquareKindsSquareAndCentred)
{
    struct Case {
        const char* name;
        int width, height, pen;
        bool square;
        int x0, y0, W, H;
    };
    for (const Case& c : {
             // Pens of width 0 and 1 leave the box spanning the whole control. A pen of 3 moves
             // the start to 1, 1 and takes 2 off each size, so 65 - 2 = 63. A square kind uses the
             // shorter side, 60, and centres it at (100 - 60) / 2 = 20.
             Case{"pen 0 spans the control", 65, 40, 0, false, 0, 0, 65, 40},
             Case{"pen 1", 65, 40, 1, false, 0, 0, 65, 40},
             Case{"pen 3 starts at 1,1", 65, 40, 3, false, 1, 1, 63, 38},
             Case{"circle 100x60 is 60x60 at 20,0", 100, 60, 1, true, 20, 0, 60, 60},
             Case{"a pen wider than the control keeps 1x1", 5, 5, 12, false, 6, 6, 1, 1},
             Case{"an empty control keeps 1x1", 0, -4, 1, false, 0, 0, 1, 1},
         }) {
        const ShapeBox b = makeShapeBox(c.width, c.height, c.pen, {}, c.square);
        EXPECT_EQ(b.x0, c.x0) << c.name;
        EXPECT_EQ(b.y0, c.y0) << c.name;
        EXPECT_EQ(b.W, c.W) << c.name;
        EXPECT_EQ(b.H, c.H) << c.name;
        // For the identity transform, the last column is the first column plus the width, less
        // one.
        EXPECT_EQ(b.x1, b.x0 + b.W - 1) << c.name;
    }
    // A 10-pixel control at scale 0.01 would be 0.1 pixels wide, yet the box still keeps at least
    // 1 x 1.
    const ShapeBox tiny = makeShapeBox(10, 10, 1, makePaintTransform(0, 0, 0.01, 0.01), false);
    EXPECT_EQ(tiny.W, 1);
    EXPECT_EQ(tiny.H, 1);
}

TEST(ShapeBox, ScalesAndShiftsThroughTheTransform)
{
    const ShapeBox b = makeShapeBox(40, 20, 1, makePaintTransform(10, 7, 2.0, 0.5), false);
    EXPECT_EQ(b.x0, 10);
    EXPECT_EQ(b.y0, 7);
    EXPECT_EQ(b.W, 80);
    EXPECT_EQ(b.H, 10);
    // Both last-edge expectations fit x0 + W - round(scale): 2.0 rounds to 2, and 0.5 rounds to 0
    // under halves-to-even.
    EXPECT_EQ(b.x1, 10 + 80 - 2);
    EXPECT_EQ(b.y1, 7 + 10 - 0); // round(0.5) is 0, so the last row is y0 + H
    // A zero or infinite scale is refused with an Exception as soon as the transform is made.
    EXPECT_THROW(makePaintTransform(0, 0, 0.0, 1.0), Exception);
    EXPECT_THROW(makePaintTransform(0, 0, 1.0, std::numeric_limits<double>::infinity()), Exception);
}

TEST(ShapeBox, NarrowBoxesGiveArrowsAShaftOfZeroHeight)
{
    const Outline o = outlineOf(TvelShapeType::vstArrowRight, makeShapeBox(15, 15, 1, {}, false));
    // The arrow's outline is a single stroke, and its first and last points lie on the shaft's two
    // edges.
    ASSERT_EQ(o.strokes.size(), 1u);
    const auto& p = o.strokes[0].points;
    EXPECT_EQ(p.front().y, p.back().y); // H16 = 0: both shaft edges on row y0 + H2
}

// Painted at an offset, a shape (gradient and caption included) is the same picture moved:
// fills go through the transform, regions and captions use the canvas's coordinates.
TEST(PaintShape, AtAnOffsetIsTheSamePictureMoved)
{
    ShapeStyle style;
    style.kind = TvelShapeType::vstTorus;
    style.gradient = true;
    style.brush.color = clRed;
    style.gradientColor = clBlue;
    style.fillDirection = TvelFillDirection::vgdNWSE;
    style.caption.text = "Wide caption text";
    const int w = 40, h = 30, ox = 13, oy = 9;
    const Bitmap alone = paintedShape(style, w, h);
    Bitmap frame(w + 30, h + 20, pf24bit);
    frame.fill(clWhite);
    paintShape(frame.canvas(), style, w, h, makePaintTransform(ox, oy, 1.0, 1.0));
    // Every pixel of the larger frame is checked. Inside the control's rectangle at 13, 9 it must
    // equal the lone picture, and outside it must stay white. ASSERT stops at the first mismatch.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const bool inside = x >= ox && x < ox + w && y >= oy && y < oy + h;
            const TColor expected = inside ? alone.pixel(x - ox, y - oy) : clWhite;
            ASSERT_EQ(frame.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(PaintShape, GradientShowsOnlyInsideTheRegionAndTheOutlineStaysOnTop)
{
    ShapeStyle style;
    style.kind = TvelShapeType::vstFrame;
    style.gradient = true;
    style.brush.color = clRed;
    style.gradientColor = clRed;
    // A red-to-red gradient paints the region in plain red, so the ring can be checked against one
    // colour.
    const Bitmap b = paintedShape(style, 40, 40);
    EXPECT_EQ(b.pixel(20, 20), clWhite); // the inner rectangle is cut out of the region
    EXPECT_EQ(b.pixel(4, 20), clRed);    // the ring
    EXPECT_EQ(b.pixel(10, 20), clBlack); // the inner outline is still drawn
    EXPECT_EQ(b.pixel(0, 0), clBlack);
}

TEST(PaintShape, UserPolylineIsNeverFilled)
{
    ShapeStyle style;
    style.kind = TvelShapeType::vstUser;
    style.userPoints = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    style.brush.color = clRed;
    // As a closed polygon, the unit square fills red at its centre. With polyLineMode on, even
    // with a gradient, the centre stays white.
    EXPECT_EQ(paintedShape(style, 20, 20).pixel(10, 10), clRed);
    style.polyLineMode = true;
    style.gradient = true;
    const Bitmap line = paintedShape(style, 20, 20);
    EXPECT_EQ(line.pixel(10, 10), clWhite);
    EXPECT_EQ(line.pixel(10, 0), clBlack);
    EXPECT_EQ(line.pixel(0, 10), clWhite); // the polyline is open: no edge back to the start
}

} // namespace

// Gradient colours and the fills' edge cases.

#include "shape_pictures.h"
#include "tests/support/qt_application_environment.h"

#include "shapes/gradient_fill.h"

#include <gtest/gtest.h>

namespace {

Bitmap filled(TvelFillDirection direction, TColor brush, TColor gradient, int w, int h)
{
    ShapeStyle style;
    style.kind = TvelShapeType::vstRectangle;
    style.pen.style = PenStyle::Clear;
    style.brush.color = brush;
    style.gradient = true;
    style.gradientColor = gradient;
    style.fillDirection = direction;
    return paintedShape(style, w, h);
}

TEST(GradientStepColor, RampsEachChannelAndWrapsModulo256)
{
    struct Case {
        TColor start, end;
        int k, divisor;
        TColor expected;
    };
    for (const Case& c : {Case{rgbColor(0, 0, 0), rgbColor(255, 255, 255), 0, 255, rgbColor(0, 0, 0)},
                          Case{rgbColor(0, 0, 0), rgbColor(255, 255, 255), 255, 255, rgbColor(255, 255, 255)},
                          Case{rgbColor(200, 0, 100), rgbColor(0, 100, 100), 1, 2, rgbColor(100, 50, 100)},
                          Case{rgbColor(10, 20, 0), rgbColor(90, 0, 0), 3, 0, rgbColor(9, 19, 255)},
                          Case{rgbColor(0, 0, 0), rgbColor(255, 255, 255), 254, 255, rgbColor(254, 254, 254)}})
        EXPECT_EQ(c.expected, gradientStepColor(c.start, c.end, c.k, c.divisor)) << c.k << "/" << c.divisor;
}

// Red within a few steps of the ramp (a pixel shows the last of the steps that cover it).
bool reddish(TColor c) { return redOf(c) > 240 && blueOf(c) < 16; }
bool bluish(TColor c) { return blueOf(c) > 240 && redOf(c) < 16; }

TEST(GradientFill, UpRunsFromTheBrushAtTheTopAndDownTheOtherWay)
{
    const Bitmap up = filled(TvelFillDirection::vgdUp, clRed, clBlue, 20, 40);
    EXPECT_TRUE(reddish(up.pixel(10, 0)));
    EXPECT_TRUE(bluish(up.pixel(10, 39)));
    const Bitmap down = filled(TvelFillDirection::vgdDown, clRed, clBlue, 20, 40);
    EXPECT_TRUE(bluish(down.pixel(10, 0)));
    EXPECT_TRUE(reddish(down.pixel(10, 39)));
    const Bitmap right = filled(TvelFillDirection::vgdRight, clRed, clBlue, 40, 20);
    EXPECT_TRUE(bluish(right.pixel(0, 10)));
    EXPECT_TRUE(reddish(right.pixel(39, 10)));
    // 256 bands over 256 rows: row k has exactly the colour of step k.
    const Bitmap exact = filled(TvelFillDirection::vgdUp, clBlack, clWhite, 4, 256);
    for (int y : {0, 1, 128, 255})
        EXPECT_EQ(exact.pixel(2, y), gradientStepColor(clBlack, clWhite, y, 255)) << y;
}

TEST(GradientFill, HorizCenterOnOnePixelDividesByZero)
{
    // n = 0: one step whose colour is S + (-1) in every channel, modulo 256.
    const Bitmap b = filled(TvelFillDirection::vgdHorizCenter, rgbColor(10, 20, 0), clWhite, 1, 5);
    EXPECT_EQ(b.pixel(0, 2), rgbColor(9, 19, 255));
}

TEST(GradientFill, DiagonalsEndOneStepShortOfTheEndColour)
{
    const Bitmap b = filled(TvelFillDirection::vgdNWSE, clBlack, clWhite, 40, 40);
    EXPECT_LT(redOf(b.pixel(0, 0)), 8);
    EXPECT_EQ(b.pixel(39, 39), gradientStepColor(clBlack, clWhite, 254, 255));
}

TEST(GradientFill, RoundRectModuloAlternatesEveryTenSteps)
{
    // On a 256-pixel square every step k shrinks the box by half a pixel a side, so the corners
    // show which primitive the steps near them used: steps 0-9 are round rectangles (they reach
    // into the corner region), 10-19 ellipses.
    const Bitmap modulo = filled(TvelFillDirection::vgdRCModulo, clBlack, clWhite, 256, 256);
    const Bitmap mix = filled(TvelFillDirection::vgdRCMix, clBlack, clWhite, 256, 256);
    // On the diagonal at (25, 25) the round rectangles of steps up to about 32 still reach the
    // pixel, the ellipses do not: vgdRCMix shows step 32, vgdRCModulo step 29 (30-32 are ellipses).
    EXPECT_LT(redOf(modulo.pixel(25, 25)), redOf(mix.pixel(25, 25)));
    EXPECT_EQ(modulo.pixel(0, 128), mix.pixel(0, 128)); // the edges agree
}

} // namespace

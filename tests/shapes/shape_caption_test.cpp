// Caption placement and turned captions.

#include "shape_pictures.h"
#include "tests/support/qt_application_environment.h"

#include "shapes/shape_caption.h"

#include <gtest/gtest.h>

namespace {

// A 40 x 10 text is centred in the 100 x 60 control at (100 - 40) / 2 = 30 and (60 - 10) / 2 = 25.
// A 120 x 70 text is wider and taller than the box, so it starts at 5, 5.
TEST(CaptionOrigin, CentresOrStartsAtFiveWhenTheTextIsTooWide)
{
    CaptionStyle caption;
    const ShapeBox box = makeShapeBox(100, 60, 1, {}, false);
    EXPECT_EQ(captionOrigin(caption, 40, 10, 100, 60, box, {}), (Point{30, 25}));
    EXPECT_EQ(captionOrigin(caption, 120, 70, 100, 60, box, {}), (Point{5, 5}));
    caption.centered = false;
    caption.x = 7;
    caption.y = 9;
    // With centring off, the origin is the caption's x and y scaled by the transform: 7 × 2 = 14
    // and 9 × 3 = 27. The offset 50, 50 is not added.
    EXPECT_EQ(captionOrigin(caption, 40, 10, 100, 60, box, makePaintTransform(50, 50, 2.0, 3.0)), (Point{14, 27}));
}

// Painted into a frame at an offset, a caption too wide for its shape still starts at 5: the
// comparison is made against the box in the control's own coordinates.
TEST(CaptionOrigin, IsTheSameAtAnOffset)
{
    CaptionStyle caption;
    const PaintTransform shifted = makePaintTransform(200, 150, 1.0, 1.0);
    const ShapeBox box = makeShapeBox(100, 60, 1, shifted, false);
    EXPECT_EQ(captionOrigin(caption, 120, 70, 100, 60, box, shifted), (Point{5, 5}));
    EXPECT_EQ(captionOrigin(caption, 40, 10, 100, 60, box, shifted), (Point{30, 25}));
}

struct Ink {
    // The bounds start beyond any pixel, so the first black pixel sets all four of them. If no
    // pixel is black, right stays -1, which is below left.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink inkOf(const Bitmap& b)
{
    Ink ink;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == clBlack) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST(Caption, TurnsCounterClockwiseAboutItsStart)
{
    ShapeStyle style;
    style.pen.style = PenStyle::Clear;
    style.brush.color = clWhite;
    style.caption.text = "MMMMMMMM";
    style.caption.font.pixelHeight = 12;
    style.caption.centered = false;
    style.caption.x = 20;
    style.caption.y = 100;
    const Ink flat = inkOf(paintedShape(style, 120, 120));
    style.caption.angle = 90;
    const Ink turned = inkOf(paintedShape(style, 120, 120));
    // This guard fails when no ink was found, before the shape checks below read bounds that mean
    // nothing.
    ASSERT_GT(flat.right, flat.left);
    EXPECT_GT(flat.right - flat.left, 3 * (flat.bottom - flat.top)); // wide and low
    EXPECT_GT(turned.bottom - turned.top, 3 * (turned.right - turned.left)); // tall and narrow
    EXPECT_LE(turned.bottom, 101); // it rises from its start point
    EXPECT_GE(turned.left, 20);
}

TEST(Caption, InPureWhiteDoesNotShow)
{
    ShapeStyle style;
    style.brush.color = clRed;
    style.caption.text = "Hidden";
    style.caption.font.color = clWhite;
    style.drawCaption = true;
    // Both pictures use the same red shape and differ only in the caption text, so any visible
    // caption pixel would make them differ.
    const Bitmap withCaption = paintedShape(style, 80, 40);
    style.caption.text.clear();
    EXPECT_TRUE(withCaption.samePixels(paintedShape(style, 80, 40)));
}

} // namespace

/*
 * Tests a gamma chart model, a pipette cursor image and the TGammaPanel widget built on them. The
 * model maps each chart pixel to a colour, builds the whole chart image and reads a point in a
 * larger or smaller area through a centred origin. The panel tests use a fixture that spies on
 * onChange and replaces the swatch dialog with a hook. The panel has a fixed layout, a read-out
 * that follows the mouse, chart picks that go to the swatch in front, and colour setters that
 * raise onChange.
 */
#include "draw/gamma_panel.h"
#include "draw/model/gamma_chart.h"
#include "draw/model/pipette_cursor.h"

#include "tests/draw/control_test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Column 22 shows the pure hue of its row, column 0 is black and column 44 is white, so column 11
// lands half way from black at 127 and column 33 half way to white.
TEST(GammaChart, RowsAreHuesAndColumnsRunFromBlackThroughTheHueToWhite)
{
    struct Case {
        int x, y;
        TColor expected;
    };
    // Rows 16 apart step through the six hues red, yellow, lime, aqua, blue and fuchsia, so row 8
    // falls half way from red to yellow with green 127, and row 95 has already turned back toward
    // red.
    const Case cases[] = {
        {22, 0, clRed},     {22, 16, clYellow}, {22, 32, clLime}, {22, 48, clAqua},
        {22, 64, clBlue},   {22, 80, clFuchsia},
        {22, 95, rgbColor(255, 0, 16)},        // back toward red
        {22, 8, rgbColor(255, 127, 0)},        // half way red to yellow
        {0, 0, clBlack},    {0, 50, clBlack},  {44, 0, clWhite}, {44, 70, clWhite},
        {11, 0, rgbColor(127, 0, 0)},          // half way from black
        {33, 64, rgbColor(127, 127, 255)},     // half way to white
    };
    for (const auto& c : cases)
        EXPECT_EQ(gammaChartColor(c.x, c.y), c.expected) << c.x << "," << c.y;

    // Comparing every pixel ties the built image to gammaChartColor, so the two cannot disagree
    // anywhere on the chart.
    const QImage chart = makeGammaChart();
    ASSERT_EQ(chart.size(), QSize(kGammaChartWidth, kGammaChartHeight));
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            ASSERT_EQ(pixelOf(chart, x, y), gammaChartColor(x, y)) << x << "," << y;
}

TEST(GammaChart, PointsMapThroughTheCentring)
{
    struct Case {
        QSize area;
        QPoint point;
        std::optional<QPoint> chartPixel;
    };
    // In a 48 by 98 area the one-pixel margins make point (1, 1) read chart pixel (0, 0) and point
    // (46, 50) fall one column past pixel 44. In the 40 by 90 area the origin goes negative to
    // (-2, -3), so point (0, 0) reads chart pixel (2, 3).
    const Case cases[] = {
        {{48, 98}, {0, 0}, std::nullopt},      // margin left of and above the chart
        {{48, 98}, {1, 1}, QPoint(0, 0)},
        {{48, 98}, {45, 96}, QPoint(44, 95)},
        {{48, 98}, {46, 50}, std::nullopt},    // right margin
        {{48, 98}, {20, 97}, std::nullopt},    // bottom margin
        {{45, 96}, {0, 0}, QPoint(0, 0)},      // no margin
        {{40, 90}, {0, 0}, QPoint(2, 3)},      // area smaller than the chart
    };
    for (const auto& c : cases) {
        const auto color = gammaChartColorAt(c.area, c.point);
        if (!c.chartPixel) {
            EXPECT_FALSE(color) << c.point.x() << "," << c.point.y();
            continue;
        }
        // ASSERT rather than EXPECT stops the case before the empty optional would be
        // dereferenced.
        ASSERT_TRUE(color) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(*color, gammaChartColor(c.chartPixel->x(), c.chartPixel->y()));
    }
}

TEST(GammaChart, ReadoutTexts)
{
    // Without a colour every channel shows dashes, the name is "None" and the swatch is grey. With
    // a colour the name is left empty.
    EXPECT_EQ(colorReadout(std::nullopt), (ColorReadout{"R - - -", "G - - -", "B - - -", "None", clGray}));
    EXPECT_EQ(colorReadout(rgbColor(0, 128, 255)), (ColorReadout{"R 0", "G 128", "B 255", "", rgbColor(0, 128, 255)}));
}

TEST(PipetteCursor, HotSpotIsOnTheTip)
{
    const QImage image = pipetteCursorImage();
    ASSERT_EQ(image.size(), QSize(16, 16));
    // The hot spot must land on an opaque pixel so that the drawn tip is where the pick happens.
    EXPECT_EQ(qAlpha(image.pixel(kPipetteHotSpot)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(13, 3)), 255); // the bulb
}

class GammaPanelTest : public ::testing::Test {
protected:
    // The spy can take &panel in the initialiser list because panel is declared, and so
    // constructed, before changes.
    GammaPanelTest() : changes(&panel, &TGammaPanel::onChange)
    {
        // Each dialog call records the colour it was opened with and answers dialogAnswer, where
        // nullopt plays the part of a cancelled dialog.
        panel.setHooks({[this](TColor initial) {
            dialogInitial.push_back(initial);
            return dialogAnswer;
        }});
    }

    // The point of the chart control over chart pixel (x, y).
    QPoint overChart(int x, int y) const
    {
        // The origin is found from the chart control's real size, the same way the panel centres
        // the chart, so the tests can name chart pixels directly. With the 48 by 98 control this
        // origin is (1, 1).
        return centredOrigin(panel.chart()->size(), QSize(kGammaChartWidth, kGammaChartHeight)) + QPoint(x, y);
    }

    TGammaPanel panel;
    QSignalSpy changes;
    std::optional<TColor> dialogAnswer;
    std::vector<TColor> dialogInitial;
};

TEST_F(GammaPanelTest, ChildrenSitWhereTheLayoutPutsThem)
{
    EXPECT_EQ(panel.size(), QSize(65, 250));
    EXPECT_EQ(panel.firstColor(), clBlack);
    EXPECT_EQ(panel.secondColor(), clWhite);
    struct Case {
        const char* name;
        QWidget* child;
        QWidget* parent;
        QRect geometry;
    };
    // The preview's parent is not a named accessor, so its case skips the parent check, and that
    // parent's geometry is checked separately below.
    const Case cases[] = {
        {"chart holder", panel.chartHolder(), &panel, {8, 7, 50, 100}},
        {"chart inside the holder's bevel", panel.chart(), panel.chartHolder(), {1, 1, 48, 98}},
        {"swatch holder", panel.swatchHolder(), &panel, {8, 111, 50, 50}},
        {"first swatch", panel.firstSwatch(), panel.swatchHolder(), {4, 4, 30, 30}},
        {"second swatch", panel.secondSwatch(), panel.swatchHolder(), {16, 16, 30, 30}},
        {"toggle", panel.toggle(), panel.swatchHolder(), {6, 35, 9, 13}},
        {"preview", panel.preview(), nullptr, {6, 44, 36, 30}},
    };
    for (const auto& c : cases) {
        if (c.parent) {
            EXPECT_EQ(c.child->parentWidget(), c.parent) << c.name;
        }
        EXPECT_EQ(c.child->geometry(), c.geometry) << c.name;
    }
    EXPECT_EQ(panel.preview()->parentWidget()->geometry(), QRect(8, 165, 50, 80));
    EXPECT_EQ(panel.readout(), colorReadout(std::nullopt));
}

// Sizes just one pixel off either way are refused as well, and so is setGeometry, which keeps its
// size even while it moves.
TEST_F(GammaPanelTest, AnyOtherSizeIsRefused)
{
    for (const QSize size : {QSize(100, 100), QSize(0, 0), QSize(65, 251), QSize(64, 250)}) {
        panel.resize(size);
        EXPECT_EQ(panel.size(), QSize(65, 250)) << size.width() << "x" << size.height();
    }
    panel.setGeometry(3, 4, 10, 10);
    EXPECT_EQ(panel.size(), QSize(65, 250));
}

TEST_F(GammaPanelTest, ReadoutShowsTheColourUnderTheMouse)
{
    struct Case {
        const char* name;
        QWidget* over;
        QPoint at;
        std::optional<TColor> shown;
    };
    panel.setFirstColor(rgbColor(1, 2, 3));
    panel.setSecondColor(rgbColor(200, 100, 50));
    // Each "chart again" move sets the read-out to blue first, so the next case proves that moving
    // onto that control clears it. The swatches show their own colours rather than nothing.
    const Case cases[] = {
        {"chart pixel (22, 16)", panel.chart(), overChart(22, 16), clYellow},
        {"chart pixel (0, 0)", panel.chart(), overChart(0, 0), clBlack},
        {"chart pixel (44, 95)", panel.chart(), overChart(44, 95), clWhite},
        {"margin left of the chart", panel.chart(), overChart(-1, 10), std::nullopt},
        {"first swatch", panel.firstSwatch(), {10, 10}, rgbColor(1, 2, 3)},
        {"second swatch", panel.secondSwatch(), {25, 25}, rgbColor(200, 100, 50)},
        {"the panel itself", &panel, {2, 2}, std::nullopt},
        {"chart again", panel.chart(), overChart(22, 64), clBlue},
        {"swatch holder", panel.swatchHolder(), {48, 2}, std::nullopt},
        {"chart again", panel.chart(), overChart(22, 64), clBlue},
        {"toggle", panel.toggle(), {3, 3}, std::nullopt},
        {"chart again", panel.chart(), overChart(22, 64), clBlue},
        {"preview", panel.preview(), {3, 3}, std::nullopt},
    };
    for (const auto& c : cases) {
        sendMouse(c.over, QEvent::MouseMove, c.at);
        EXPECT_EQ(panel.readout(), colorReadout(c.shown)) << c.name;
    }
    // What the read-out shows is painted: the preview in the colour under the mouse.
    sendMouse(panel.chart(), QEvent::MouseMove, overChart(22, 32));
    // The preview is grabbed after the move so the test checks what is actually painted, not just
    // the read-out state.
    const QImage shot = grabbed(panel.preview());
    EXPECT_EQ(pixelOf(shot, 18, 15), clLime);
}

// The first swatch is in front at the start. Toggling which swatch is in front raises no onChange,
// and each pick that changes a colour raises one with the panel as its argument.
TEST_F(GammaPanelTest, PickingGoesToTheSwatchInFront)
{
    click(panel.chart(), overChart(22, 0));
    EXPECT_EQ(panel.firstColor(), clRed);
    EXPECT_EQ(panel.secondColor(), clWhite);
    EXPECT_EQ(changes.count(), 1);

    click(panel.toggle(), {3, 3});
    EXPECT_TRUE(panel.secondInFront());
    EXPECT_EQ(changes.count(), 1);
    click(panel.chart(), overChart(22, 64));
    EXPECT_EQ(panel.firstColor(), clRed);
    EXPECT_EQ(panel.secondColor(), clBlue);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[1][0].value<TGammaPanel*>(), &panel);

    // The margin round the chart has no colour: nothing is picked.
    click(panel.chart(), overChart(-1, -1));
    // Chart pixel column 45 is one past the last column, 44, so this click also lands in the
    // margin.
    click(panel.chart(), overChart(45, 50));
    EXPECT_EQ(panel.secondColor(), clBlue);
    EXPECT_EQ(changes.count(), 2);

    click(panel.toggle(), {3, 3});
    EXPECT_FALSE(panel.secondInFront());
    click(panel.chart(), overChart(0, 0));
    EXPECT_EQ(panel.firstColor(), clBlack);
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(GammaPanelTest, TheSwatchInFrontIsPaintedInFront)
{
    panel.setFirstColor(clRed);
    panel.setSecondColor(clBlue);
    // (25, 25) of the swatch holder lies in both swatches.
    EXPECT_EQ(pixelOf(grabbed(panel.swatchHolder()), 25, 25), clRed);
    // The first swatch spans 4 to 34 and the second 16 to 46 in the holder, so which one covers
    // (25, 25) shows which is painted on top.
    click(panel.toggle(), {3, 3});
    EXPECT_EQ(pixelOf(grabbed(panel.swatchHolder()), 25, 25), clBlue);
    // The chart is painted centred, as the mouse reads it.
    const QImage chart = grabbed(panel.chart());
    // Checking the painted chart at overChart points shows that painting and mouse reading use the
    // same centring.
    for (const QPoint p : {QPoint(0, 0), QPoint(22, 16), QPoint(44, 95)}) {
        const QPoint at = overChart(p.x(), p.y());
        EXPECT_EQ(pixelOf(chart, at.x(), at.y()), gammaChartColor(p.x(), p.y()));
    }
}

TEST_F(GammaPanelTest, SwatchDialogRaisesOnChangeWhetherConfirmedOrCancelled)
{
    panel.setSecondColor(rgbColor(9, 9, 9));
    changes.clear();
    struct Case {
        const char* name;
        bool first;
        std::optional<TColor> answer;
        TColor firstAfter, secondAfter;
    };
    const Case cases[] = {
        {"cancel on the first", true, std::nullopt, clBlack, rgbColor(9, 9, 9)},
        {"colour on the second", false, clGreen, clBlack, clGreen},
        {"colour on the first", true, clMaroon, clMaroon, clGreen},
        {"cancel on the second", false, std::nullopt, clMaroon, clGreen},
    };
    // The count rises on every case, cancelled dialogs included.
    int expectedChanges = 0;
    for (const auto& c : cases) {
        dialogAnswer = c.answer;
        dialogInitial.clear();
        const TColor before = c.first ? panel.firstColor() : panel.secondColor();
        QWidget* swatch = c.first ? panel.firstSwatch() : panel.secondSwatch();
        // The dialog opens on a left press and release at (28, 28), inside either 30 by 30 swatch.
        sendMouse(swatch, QEvent::MouseButtonPress, {28, 28});
        sendMouse(swatch, QEvent::MouseButtonRelease, {28, 28});
        EXPECT_EQ(dialogInitial, std::vector<TColor>{before}) << c.name;
        EXPECT_EQ(panel.firstColor(), c.firstAfter) << c.name;
        EXPECT_EQ(panel.secondColor(), c.secondAfter) << c.name;
        EXPECT_EQ(changes.count(), ++expectedChanges) << c.name;
    }
    // Other buttons open nothing.
    dialogInitial.clear();
    // A right press sends only a press, and the test expects no dialog call from it.
    sendMouse(panel.firstSwatch(), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    EXPECT_TRUE(dialogInitial.empty());
}

TEST_F(GammaPanelTest, ColourSettersRaiseOnChangeOnlyForANewColourAndRepaint)
{
    // Only the first swatch is watched, so the "new second colour" case expects that swatch to
    // repaint too.
    PaintCounter paints(panel.firstSwatch());
    struct Case {
        const char* name;
        std::function<void()> set;
        int changesAfter;
        bool repaints;
    };
    // The cases run in order on one panel, which starts black and white, so each "same" case
    // repeats the current colour. The change counts add up from case to case.
    const Case cases[] = {
        {"same second colour", [&] { panel.setSecondColor(clWhite); }, 0, false},
        {"new second colour", [&] { panel.setSecondColor(clYellow); }, 1, true},
        {"same first colour", [&] { panel.setFirstColor(clBlack); }, 1, false},
        {"new first colour", [&] { panel.setFirstColor(clTeal); }, 2, true},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(changes.count(), c.changesAfter) << c.name;
        EXPECT_EQ(paints.paintsSinceLast() > 0, c.repaints) << c.name;
    }
    EXPECT_EQ(panel.secondColor(), clYellow);
    EXPECT_EQ(panel.firstColor(), clTeal);
}

} // namespace

/*
 * Checks the array-button control at two levels. ArrayButtonGrid turns pixel points into cells,
 * cell rectangles and indices, and arrayButtonLook picks a cell's caption, colours and font size
 * from string lists, with fallbacks. The TvelArrayButton widget tests each build a fresh 3 × 3
 * grid with makeGrid and send it mouse and tool-tip events directly. They watch its signals with
 * QSignalSpy, its paint events with PaintCounter, and its pixels through grabbed and pixelOf. A 90
 * × 63 control with cells of 29 × 20 is the reference size throughout, so points past the cells
 * land in its right or bottom margin.
 */
#include "draw/array_button.h"
#include "draw/model/array_button_grid.h"
#include "draw/model/color_text.h"

#include "tests/draw/control_test_support.h"

#include <QHelpEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

TEST(ArrayButtonGrid, MapsPointsToCells)
{
    struct Case {
        const char* name;
        ArrayButtonGrid grid;
        QPoint point;
        std::optional<ArrayCell> cell;
        bool inside;
    };
    // For 90 × 63 with 3 × 3 cells, the expected cells match dividing x by 29 and y by 20. x 28
    // gives column 0, x 29 column 1, and x 88 column 3, which is past the grid, so contains is
    // false. Sizes too small for a cell at least one pixel wide or high map nothing.
    const Case cases[] = {
        {"top-left pixel", {90, 63, 3, 3}, {0, 0}, ArrayCell{0, 0}, true},
        {"last pixel of the first cell", {90, 63, 3, 3}, {28, 19}, ArrayCell{0, 0}, true},
        {"first pixel of the centre cell", {90, 63, 3, 3}, {29, 20}, ArrayCell{1, 1}, true},
        {"right margin maps past the last column", {90, 63, 3, 3}, {88, 10}, ArrayCell{3, 0}, false},
        {"bottom margin maps past the last row", {90, 63, 3, 3}, {10, 61}, ArrayCell{0, 3}, false},
        {"cells 0 wide map nothing", {4, 63, 3, 3}, {1, 10}, std::nullopt, false},
        {"cells 0 high map nothing", {90, 2, 3, 1}, {10, 0}, std::nullopt, false},
        {"control narrower than the margin maps nothing", {1, 35, 1, 1}, {0, 0}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto cell = c.grid.cellAt(c.point.x(), c.point.y());
        EXPECT_EQ(cell, c.cell) << c.name;
        // contains is checked only when a cell came back; nullopt has none to test.
        if (cell) {
            EXPECT_EQ(c.grid.contains(*cell), c.inside) << c.name;
        }
    }
    const ArrayButtonGrid grid{90, 63, 3, 3};
    EXPECT_EQ(grid.cellWidth(), 29);
    EXPECT_EQ(grid.cellHeight(), 20);
    // Cell (2,1) runs across from 2 × 29 + 1 = 59 to 59 + 29 = 88 and down from 20 + 1 = 21 to 41.
    // Its index 5 is row 1 × 3 columns + column 2.
    EXPECT_EQ(grid.cellRect({2, 1}), makeRect(59, 21, 88, 41));
    EXPECT_EQ(grid.indexOf({2, 1}), 5);
}

// Each list is read at the cell's index. An entry that is missing, empty or unreadable falls back
// to an empty caption, a silver back, a black fore and size 10.
TEST(ArrayButtonGrid, LookComesFromTheListsWithDefaults)
{
    ArrayButtonLists lists;
    lists.captions = {"L1", "S1"};
    lists.backColors = {"clYellow", "no colour", "$0000FF", "clbtnface", "$8000000F", "$12000000", "0x00FF00", "clNone"};
    lists.foreColors = {"clWhite", "", "16711680"};
    // Sizes 0 and 999 are rejected, while " 7 " is read as 7 despite its spaces.
    lists.fontSizes = {"12", "abc", "0", "999", " 7 "};
    struct Case {
        int index;
        ArrayButtonLook look;
    };
    const Case cases[] = {
        {0, {"L1", clYellow, clWhite, 12}},
        {1, {"S1", clSilver, clBlack, 10}}, // no colour, empty colour, no integer
        {2, {"", clRed, clBlue, 10}},       // "$" hexadecimal, a decimal number; size 0 not used
        {3, {"", clSilver, clBlack, 10}},   // a name in any letter case; size 999 not used
        {4, {"", clSilver, clBlack, 7}},    // a system colour number
        {5, {"", clSilver, clBlack, 10}},   // a number that is no colour
        {6, {"", clLime, clBlack, 10}},
        {7, {"", clSilver, clBlack, 10}},   // clNone draws nothing, so the default
        {20, {"", clSilver, clBlack, 10}},  // beyond every list
    };
    for (const auto& c : cases)
        EXPECT_EQ(arrayButtonLook(lists, c.index), c.look) << c.index;
}

// Rows and columns are set after the resize; the default 90 × 63 gives cells of 29 × 20.
std::unique_ptr<TvelArrayButton> makeGrid(int w = 90, int h = 63)
{
    auto grid = std::make_unique<TvelArrayButton>();
    grid->resize(w, h);
    grid->setRows(3);
    grid->setCols(3);
    return grid;
}

// The press decides the cell. The release may land anywhere, even outside the control, and the
// signal still carries the pressed cell's column and row.
TEST(TvelArrayButton, ReportsTheCellWhereTheLeftButtonWentDown)
{
    struct Case {
        const char* name;
        QSize size;
        QPoint press;
        QPoint release;
        Qt::MouseButton button;
        std::vector<int> reported; // col, row, or nothing
    };
    // (5,45) maps to column 0 and row 2, since 45 / 20 = 2. The margin at x 88 reports column 3,
    // one past the grid.
    const Case cases[] = {
        {"click in a cell", {90, 63}, {40, 25}, {40, 25}, Qt::LeftButton, {1, 1}},
        {"release elsewhere reports the pressed cell", {90, 63}, {5, 45}, {300, -20}, Qt::LeftButton, {0, 2}},
        {"right margin reports a column past the grid", {90, 63}, {88, 5}, {88, 5}, Qt::LeftButton, {3, 0}},
        {"other buttons do nothing", {90, 63}, {40, 25}, {40, 25}, Qt::RightButton, {}},
        {"cells of no width ignore clicks", {4, 63}, {1, 5}, {1, 5}, Qt::LeftButton, {}},
    };
    for (const auto& c : cases) {
        auto grid = makeGrid(c.size.width(), c.size.height());
        // The spy records each emission's arguments: index 0 is the column and index 1 the row.
        QSignalSpy spy(grid.get(), &TvelArrayButton::onArrayButtonClicked);
        sendMouse(grid.get(), QEvent::MouseButtonPress, c.press, c.button);
        sendMouse(grid.get(), QEvent::MouseButtonRelease, c.release, c.button);
        if (c.reported.empty()) {
            EXPECT_EQ(spy.count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(spy.count(), 1) << c.name;
        EXPECT_EQ(spy[0][0].toInt(), c.reported[0]) << c.name;
        EXPECT_EQ(spy[0][1].toInt(), c.reported[1]) << c.name;
        // A completed click leaves no cell held.
        EXPECT_FALSE(grid->heldCell()) << c.name;
    }
}

// Back colours at index 0 ("") and index 2 ("nonsense") fall back to silver, while index 1 is
// yellow. The caption, colour and size lists reach only index 4, which is cell (1,1).
TEST(TvelArrayButton, PaintsRaisedButtonsAndThePressedOneSunken)
{
    auto grid = makeGrid();
    grid->setBackColors({"", "clYellow", "nonsense"});
    grid->setCaptions({"", "", "", "", "X"});
    grid->setForeColors({"", "", "", "", "clRed"});
    grid->setFontSizes({"", "", "", "", "30"});
    QImage shot = grabbed(grid.get());
    // Cell (1,0) spans (30,1)-(59,21): white on top and left, black on bottom and right.
    EXPECT_EQ(pixelOf(shot, 30, 1), clWhite);
    EXPECT_EQ(pixelOf(shot, 45, 1), clWhite);
    EXPECT_EQ(pixelOf(shot, 58, 20), clBlack);
    EXPECT_EQ(pixelOf(shot, 45, 20), clBlack);
    EXPECT_EQ(pixelOf(shot, 40, 10), clYellow);
    EXPECT_EQ(pixelOf(shot, 63, 10), clSilver); // no colour: silver
    EXPECT_EQ(pixelOf(shot, 10, 10), clSilver); // no entry: silver
    // The caption of cell (1,1) in its colour, centred: red pixels near the middle only.
    int red = 0;
    // The scan stays one pixel in from each edge of cell (1,1), so its red can only come from the
    // 30-point caption.
    for (int y = 22; y < 40; ++y)
        for (int x = 31; x < 58; ++x)
            red += pixelOf(shot, x, y) == clRed;
    EXPECT_GT(red, 10);

    // The press holds cell (1,0) and swaps its edges: black on top and left, white on bottom and
    // right.
    sendMouse(grid.get(), QEvent::MouseButtonPress, {40, 10});
    ASSERT_EQ(grid->heldCell(), (ArrayCell{1, 0}));
    shot = grabbed(grid.get());
    EXPECT_EQ(pixelOf(shot, 30, 1), clBlack);
    EXPECT_EQ(pixelOf(shot, 58, 20), clWhite);
    EXPECT_EQ(pixelOf(shot, 1, 1), clWhite); // the others stay raised

    // The release draws the cell raised again.
    sendMouse(grid.get(), QEvent::MouseButtonRelease, {40, 10});
    shot = grabbed(grid.get());
    EXPECT_EQ(pixelOf(shot, 30, 1), clWhite);
}

// The cases run in order on one grid, so each compares against the state the previous case left;
// rows end at 10 and columns at 1.
TEST(TvelArrayButton, SettersIgnoreUnchangedAndInvalidValuesAndRepaintOtherwise)
{
    auto grid = makeGrid();
    PaintCounter paints(grid.get());
    // One real change and a drain clear the paints from showing the widget, and give the "same
    // captions" case a list to match.
    grid->setCaptions({"a"});
    paints.paintsSinceLast();

    struct Case {
        const char* name;
        std::function<void(TvelArrayButton&)> set;
        bool repaints;
    };
    // Rows 0, columns 11 and columns -1 are rejected, while 10 and 1 are taken. The font case
    // flips bold, so it is always a change.
    const Case cases[] = {
        {"same rows", [](TvelArrayButton& g) { g.setRows(3); }, false},
        {"rows 0", [](TvelArrayButton& g) { g.setRows(0); }, false},
        {"cols 11", [](TvelArrayButton& g) { g.setCols(11); }, false},
        {"cols -1", [](TvelArrayButton& g) { g.setCols(-1); }, false},
        {"same captions", [](TvelArrayButton& g) { g.setCaptions({"a"}); }, false},
        {"hints never repaint", [](TvelArrayButton& g) { g.setHints({"h"}); }, false},
        {"rows 10", [](TvelArrayButton& g) { g.setRows(10); }, true},
        {"cols 1", [](TvelArrayButton& g) { g.setCols(1); }, true},
        {"captions", [](TvelArrayButton& g) { g.setCaptions({"b"}); }, true},
        {"back colours", [](TvelArrayButton& g) { g.setBackColors({"clRed"}); }, true},
        {"fore colours", [](TvelArrayButton& g) { g.setForeColors({"clRed"}); }, true},
        {"font sizes", [](TvelArrayButton& g) { g.setFontSizes({"12"}); }, true},
        {"font", [](TvelArrayButton& g) { QFont f = g.font(); f.setBold(!f.bold()); g.setFont(f); }, true},
    };
    for (const auto& c : cases) {
        c.set(*grid);
        // paintsSinceLast drains pending events first, so a repaint the setter scheduled counts
        // for this case.
        EXPECT_EQ(paints.paintsSinceLast() > 0, c.repaints) << c.name;
    }
    EXPECT_EQ(grid->rows(), 10);
    EXPECT_EQ(grid->cols(), 1);
}

// A tool-tip event asks for a hint. It gets the cell's own entry in the hint list, or the
// control's hint when the cell has no entry or the point is in the margin. There is no signal when
// hints are off or there are no cells.
TEST(TvelArrayButton, HintsFollowTheCellUnderTheMouse)
{
    struct Case {
        const char* name;
        QSize size;
        bool showHint;
        QPoint at;
        std::optional<QString> hint; // nothing: no onHint
    };
    // Cell (1,1) is index 1 × 3 + 1 = 4, "Show actor 2"; cell (2,2) is index 8, past the five
    // hints.
    const Case cases[] = {
        {"cell with a hint", {90, 63}, true, {40, 25}, QStringLiteral("Show actor 2")},
        {"cell past the hint list", {90, 63}, true, {70, 50}, QStringLiteral("Actor controls")},
        {"right margin uses the control's hint", {90, 63}, true, {88, 5}, QStringLiteral("Actor controls")},
        {"hints off", {90, 63}, false, {40, 25}, std::nullopt},
        {"cells of no width", {4, 63}, true, {1, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto grid = makeGrid(c.size.width(), c.size.height());
        grid->setHints({"Load actor 1", "Show actor 1", "Paint actor 1", "Load actor 2", "Show actor 2"});
        grid->setHint(QStringLiteral("Actor controls"));
        grid->setShowHint(c.showHint);
        QSignalSpy spy(grid.get(), &TvelArrayButton::onHint);
        // The global position is mapped from the widget, so the local and global points agree.
        QHelpEvent help(QEvent::ToolTip, c.at, grid->mapToGlobal(c.at));
        QCoreApplication::sendEvent(grid.get(), &help);
        if (!c.hint) {
            EXPECT_EQ(spy.count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(spy.count(), 1) << c.name;
        // onHint carries the control itself first, then the text.
        EXPECT_EQ(spy[0][0].value<TvelArrayButton*>(), grid.get()) << c.name;
        EXPECT_EQ(spy[0][1].toString(), *c.hint) << c.name;
    }
}

} // namespace

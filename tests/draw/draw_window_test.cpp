// The Draw window on the offscreen platform: every raster tool driven with the mouse on a small
// frame, the gadgets painted into the picture, the actors and their path, the zoom and the
// hand-off. Expected pictures are pinned pixels, or the same figure drawn straight onto a fresh
// canvas (the canvas itself is tested on its own), so what is checked is the tool's road: the
// right points, the rubber band taken away, the pen mode put back.

#include "draw/array_button.h"
#include "draw/gamma_panel.h"
#include "draw/grad_text.h"
#include "draw/model/picture_zoom.h"
#include "draw/model/raster_tools.h"
#include "draw/window/actor_image.h"
#include "draw/window/draw_picture.h"
#include "draw/window/draw_window.h"
#include "draw/window/text_label.h"
#include "shapes/widgets/tvel_shape.h"
#include "shapes/widgets/tvel_shape_controller.h"

#include "tests/draw/control_test_support.h"
#include "tests/support/scratch_dir.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Pen, brush and red differ from the white background, from black and from each other, so a pinned
// pixel shows which of them drew it.
constexpr TColor kPen = rgbColor(0, 0, 200);
constexpr TColor kBrush = rgbColor(250, 220, 0);
constexpr TColor kRed = rgbColor(220, 0, 0);

// Returns a 24-bit bitmap of a single colour.
Bitmap filled(int w, int h, TColor color)
{
    Bitmap b(w, h, pf24bit);
    b.fill(color);
    return b;
}

// Every pixel a colour of its own.
Bitmap coded(int w, int h)
{
    // Red is 6x + 10, green 7y + 10 and blue 90. For the 40 × 30 and 30 × 20 frames used here, red
    // tops out at 244 and green at 213, so no byte wraps and every pixel differs; a wrong offset
    // in a copy shows at once.
    Bitmap b(w, h, pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rgbColor(std::uint8_t(x * 6 + 10), std::uint8_t(y * 7 + 10), 90));
    return b;
}

// Unlike sendMouse, this counts the button as held during moves as well and lets modifiers be set,
// so drags with Ctrl or Shift releases can be sent. Only a release reports no button held.
void mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// A press at the first point, moves through the others, and the release at `release`.
void drag(QWidget* widget, const std::vector<QPoint>& path, QPoint release,
          Qt::KeyboardModifiers releaseModifiers = Qt::NoModifier)
{
    // The first point of the path is the press, so the path must not be empty.
    mouse(widget, QEvent::MouseButtonPress, path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        mouse(widget, QEvent::MouseMove, path[i]);
    mouse(widget, QEvent::MouseButtonRelease, release, releaseModifiers);
}

bool samePicture(const Bitmap& a, const Bitmap& b)
{
    // Copies are compared at 24 bits with transparency off, so only pixel values count, not the
    // format or the transparent flag.
    Bitmap x = a, y = b;
    x.setPixelFormat(pf24bit);
    y.setPixelFormat(pf24bit);
    x.setTransparent(false);
    y.setTransparent(false);
    return x.samePixels(y);
}

class DrawWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDrawF::Hooks hooks;
        // Each input call is recorded as "title | prompt | initial". It answers with the next
        // queued string, or with the initial text once the queue is empty.
        hooks.input = [this](const QString& title, const QString& prompt, const QString& initial) {
            asked.push_back(title + " | " + prompt + " | " + initial);
            if (answers.empty())
                return initial;
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        };
        // The colour and font choosers return whatever optional the test has set; both are empty
        // by default.
        hooks.chooseColor = [this](TColor) { return chosenColor; };
        hooks.chooseFont = [this](const Font&) { return chosenFont; };
        // Records the folder and filter of each actor-file request and returns actorFile. An empty
        // name is used below as a cancelled choice.
        hooks.openActorFile = [this](const QString& folder, const QString& filter) {
            actorFolders.push_back(folder);
            actorFilters.push_back(filter);
            return actorFile;
        };
        hooks.warning = [this](const QString& text) { warnings.push_back(text); };
        window = std::make_unique<TDrawF>(QString(), hooks);
        // Shown, so that the gadgets take the sizes they are given at once.
        window->show();
        // Each test starts from a white 40 × 30 frame.
        load(filled(40, 30, clWhite));
    }

    void load(const Bitmap& picture)
    {
        // The frame size is passed separately from the picture; the zoom test loads a 10 × 10
        // picture with a 4500 × 4000 frame.
        window->loadFrame(picture, picture.width(), picture.height());
        // The swatches are set after every load, so expected() can draw with kPen and kBrush.
        window->gamma->setFirstColor(kPen);
        window->gamma->setSecondColor(kBrush);
    }

    // A picture of the frame's size drawn as the window should have drawn it: white, with the
    // window's pen and brush colours.
    Bitmap expected(const std::function<void(Canvas&)>& draw, const Bitmap* start = nullptr)
    {
        // Starts from a copy of start, or from white at the window picture's current size, and
        // draws with the window's colours on its own canvas.
        Bitmap b = start ? *start : filled(window->picture().width(), window->picture().height(), clWhite);
        Canvas& c = b.canvas();
        c.pen.color = kPen;
        c.brush.color = kBrush;
        draw(c);
        return b;
    }

    // Reads the window's picture, not the expected one.
    TColor at(int x, int y) const { return window->picture().pixel(x, y); }
    // The picture's canvas: the window's drawing state.
    Canvas& drawing() { return window->pic->bitmap().canvas(); }

    std::unique_ptr<TDrawF> window;
    // Queued answers for the input hook, taken from the front.
    std::deque<QString> answers;
    // Every prompt the input hook received, in order.
    std::vector<QString> asked;
    std::optional<TColor> chosenColor;
    std::optional<Font> chosenFont;
    QString actorFile;
    // One entry per actor-file request, parallel to actorFilters.
    std::vector<QString> actorFolders;
    std::vector<QString> actorFilters;
    // Texts of the warnings shown, in order.
    std::vector<QString> warnings;
};

// Each case reloads a white frame, drags with one tool, and compares the whole picture with the
// figure drawn straight from press to release. The moves out to far points must leave no trace, so
// the rubber band was wiped. Afterwards the pen mode must be Copy and dragState 0.
TEST_F(DrawWindowTest, FigureToolsDrawFromThePressToTheReleaseWithoutTheirRubberBand)
{
    struct Case {
        const char* name;
        TDrawTool tool;
        std::vector<QPoint> path; // press, then moves
        QPoint release;
        Qt::KeyboardModifiers modifiers;
        std::function<void(Canvas&)> draw;
    };
    // The moves often overshoot. In the second rectangle the release differs from the last move,
    // so the release sets the corner, not the last band. Dragged up and left, the corners are
    // sorted into 9,4 to 20,15.
    const Case cases[] = {
        {"line", TDrawTool::line, {{2, 3}, {20, 10}, {12, 3}}, {12, 3}, Qt::NoModifier,
         [](Canvas& c) { c.moveTo(2, 3), c.lineTo(12, 3); }},
        {"rectangle", TDrawTool::rectangle, {{2, 3}, {30, 20}, {8, 7}}, {8, 7}, Qt::NoModifier,
         [](Canvas& c) { c.rectangle(2, 3, 8, 7); }},
        {"rectangle released away from its last band", TDrawTool::rectangle, {{2, 3}, {30, 20}}, {8, 7},
         Qt::NoModifier, [](Canvas& c) { c.rectangle(2, 3, 8, 7); }},
        {"rectangle dragged up and left", TDrawTool::rectangle, {{20, 15}, {9, 4}}, {9, 4}, Qt::NoModifier,
         [](Canvas& c) { c.rectangle(9, 4, 20, 15); }},
        {"ellipse", TDrawTool::ellipse, {{1, 1}, {35, 5}, {21, 15}}, {21, 15}, Qt::NoModifier,
         [](Canvas& c) { c.ellipse(1, 1, 21, 15); }},
        {"round rectangle", TDrawTool::roundrect, {{1, 2}, {25, 20}}, {25, 20}, Qt::NoModifier,
         [](Canvas& c) { c.roundRect(1, 2, 25, 20, kRoundRectCorner, kRoundRectCorner); }},
        {"freehand", TDrawTool::freehand, {{2, 2}, {6, 2}, {6, 9}}, {6, 9}, Qt::NoModifier,
         [](Canvas& c) { c.moveTo(2, 2), c.lineTo(6, 2), c.lineTo(6, 9); }},
        {"rectangle with Ctrl keeps its not-xor band", TDrawTool::rectangle, {{2, 3}, {30, 20}, {8, 7}}, {8, 7},
         Qt::ControlModifier,
         [](Canvas& c) {
             // With Ctrl held at the release, the picture matches the rectangle drawn in not-xor
             // mode, yet the pen mode is checked to be Copy again afterwards.
             c.pen.mode = PenMode::NotXor;
             c.rectangle(2, 3, 8, 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(filled(40, 30, clWhite));
        window->chooseTool(c.tool);
        drag(window->pic, c.path, c.release, c.modifiers);
        EXPECT_TRUE(samePicture(window->picture(), expected(c.draw)));
        EXPECT_EQ(drawing().pen.mode, PenMode::Copy);
        EXPECT_EQ(window->tools().dragState, 0);
    }
    // Pinned pixels of the rectangle: a one-pixel pen on its outermost pixels, the brush inside,
    // right and bottom edges exclusive.
    load(filled(40, 30, clWhite));
    window->chooseTool(TDrawTool::rectangle);
    drag(window->pic, {{2, 3}, {8, 7}}, {8, 7});
    // With a one-pixel pen, 2,3 and 7,6 are the outermost pixels of a rectangle to 8,7. 4,5 is
    // inside, and 8,7 and 1,3 lie outside.
    EXPECT_EQ(at(2, 3), kPen);
    EXPECT_EQ(at(7, 6), kPen);
    EXPECT_EQ(at(4, 5), kBrush);
    EXPECT_EQ(at(8, 7), clWhite);
    EXPECT_EQ(at(1, 3), clWhite);
}

// After Pointer1Click, a drag with the rectangle tool still chosen draws nothing. A right-button
// press and release with flood fill also leaves the picture white.
TEST_F(DrawWindowTest, ThePointerAndTheRightButtonDrawNothing)
{
    window->chooseTool(TDrawTool::rectangle);
    window->Pointer1Click();
    drag(window->pic, {{2, 3}, {8, 7}}, {8, 7});
    EXPECT_TRUE(samePicture(window->picture(), filled(40, 30, clWhite)));

    window->chooseTool(TDrawTool::floodfill);
    mouse(window->pic, QEvent::MouseButtonPress, {5, 5}, Qt::NoModifier, Qt::RightButton);
    mouse(window->pic, QEvent::MouseButtonRelease, {5, 5}, Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(samePicture(window->picture(), filled(40, 30, clWhite)));
}

TEST_F(DrawWindowTest, FloodFillFillsTheConnectedAreaAndNeverRunsAway)
{
    // The outline is black from 5,5 to 15,12 with a clear brush. Its pixels are x 5 and 14 and y 5
    // and 11, so the inside is 6..13 by 6..10, which is the fillRect 6,6,14,11 below.
    Bitmap framed = filled(40, 30, clWhite);
    framed.canvas().brush.style = BrushStyle::Clear;
    framed.canvas().rectangle(5, 5, 15, 12);
    load(framed);
    window->chooseTool(TDrawTool::floodfill);
    drag(window->pic, {{8, 8}}, {8, 8});
    const Bitmap inside = expected([](Canvas& c) { c.fillRect(Rect{6, 6, 14, 11}); }, &framed);
    EXPECT_TRUE(samePicture(window->picture(), inside));

    // Outside the picture, and with the colour already there: nothing, and it ends.
    struct Case {
        const char* name;
        QPoint point;
    };
    // Points left of and below the picture, and a fill on a pixel already in the brush colour,
    // change nothing. Reaching the next check shows that the fill returned.
    for (const Case& c : {Case{"left of the picture", {-3, 8}}, Case{"below it", {8, 30}},
                          Case{"the brush's own colour", {8, 8}}}) {
        SCOPED_TRACE(c.name);
        drag(window->pic, {c.point}, c.point);
        EXPECT_TRUE(samePicture(window->picture(), inside));
    }
    // With Ctrl held the fill still acts.
    drag(window->pic, {{1, 1}}, {1, 1}, Qt::ControlModifier);
    EXPECT_EQ(at(1, 1), kBrush);
    EXPECT_EQ(at(5, 5), clBlack);
}

// The picked colour goes to both the second swatch and the canvas brush, while the first swatch
// keeps the pen colour. x -1 and y 40 lie outside the 40 × 30 picture and change nothing.
TEST_F(DrawWindowTest, DropperSetsTheBrushAndTheSecondSwatchAndIgnoresPointsOutside)
{
    Bitmap dotted = filled(40, 30, clWhite);
    dotted.setPixel(5, 6, kRed);
    load(dotted);
    window->chooseTool(TDrawTool::pipet);
    drag(window->pic, {{5, 6}}, {5, 6});
    EXPECT_EQ(window->gamma->secondColor(), kRed);
    EXPECT_EQ(drawing().brush.color, kRed);
    EXPECT_EQ(window->gamma->firstColor(), kPen);
    drag(window->pic, {{-1, 6}}, {-1, 6});
    drag(window->pic, {{5, 40}}, {5, 40});
    EXPECT_EQ(window->gamma->secondColor(), kRed);
    EXPECT_TRUE(samePicture(window->picture(), dotted));
}

// The selection is the rectangle between press and release with its corners sorted. Press 8,6 and
// release 3,2 give 3,2 to 8,6, a 5 × 4 bitmap whose pixel 0,0 is picture 3,2 and whose 4,3 is
// picture 7,5. The move out to 30,25 plays no part.
TEST_F(DrawWindowTest, SelectionDraggedBackwardsIsNormalisedAndPastes)
{
    const Bitmap picture = coded(40, 30);
    load(picture);
    window->chooseTool(TDrawTool::paste);
    drag(window->pic, {{20, 15}}, {20, 15}); // no selection yet: nothing
    EXPECT_TRUE(samePicture(window->picture(), picture));

    window->chooseTool(TDrawTool::select);
    drag(window->pic, {{8, 6}, {30, 25}, {3, 2}}, {3, 2});
    EXPECT_EQ(window->tools().SelectionRect, makeRect(3, 2, 8, 6));
    ASSERT_EQ(window->tools().SelectionBitmap.width(), 5);
    ASSERT_EQ(window->tools().SelectionBitmap.height(), 4);
    EXPECT_EQ(window->tools().SelectionBitmap.pixel(0, 0), picture.pixel(3, 2));
    EXPECT_EQ(window->tools().SelectionBitmap.pixel(4, 3), picture.pixel(7, 5));
    EXPECT_TRUE(samePicture(window->picture(), picture)); // the dotted frame is gone

    // Paste puts the 5 × 4 selection with its top-left at the press, covering 20,15 to 25,19.
    window->chooseTool(TDrawTool::paste);
    drag(window->pic, {{20, 15}}, {20, 15});
    const Bitmap pasted = expected([&](Canvas& c) { c.copyRect(Rect{20, 15, 25, 19}, picture, Rect{3, 2, 8, 6}); },
                                   &picture);
    EXPECT_TRUE(samePicture(window->picture(), pasted));

    // A selection of no pixels leaves nothing to paste.
    window->chooseTool(TDrawTool::select);
    // Press and release at one point give an empty selection, so pasting afterwards changes
    // nothing.
    drag(window->pic, {{10, 10}}, {10, 10});
    EXPECT_TRUE(window->tools().SelectionBitmap.empty());
    window->chooseTool(TDrawTool::paste);
    drag(window->pic, {{0, 0}}, {0, 0});
    EXPECT_TRUE(samePicture(window->picture(), pasted));
}

// With a clear brush, the first erase click only switches the brush to solid and checks its
// button. The second click fills the picture with the brush colour.
TEST_F(DrawWindowTest, EraseWithAClearBrushOnlyMakesTheBrushSolid)
{
    window->btnclearbrush->click();
    EXPECT_EQ(drawing().brush.style, BrushStyle::Clear);
    window->ToolButton11->click();
    EXPECT_TRUE(samePicture(window->picture(), filled(40, 30, clWhite)));
    EXPECT_TRUE(window->btnsolidbrush->isChecked());
    EXPECT_EQ(drawing().brush.style, BrushStyle::Solid);
    window->ToolButton11->click();
    EXPECT_TRUE(samePicture(window->picture(), filled(40, 30, kBrush)));
}

// Widths outside 1..50 keep the previous width, while text that is no number sets 1. Each
// PenOther1Click takes one queued answer.
TEST_F(DrawWindowTest, PenOtherTakesWidthsFromOneToFifty)
{
    struct Case {
        QString answer;
        int width;
    };
    const Case cases[] = {{"7", 7}, {"0", 7}, {"51", 7}, {"50", 50}, {"abc", 1}, {"3", 3}};
    for (const Case& c : cases) {
        answers.push_back(c.answer);
        window->PenOther1Click();
        EXPECT_EQ(drawing().pen.width, c.width) << c.answer.toStdString();
    }
    window->setPenWidth(4);
    window->PenOther1Click(); // cancelled: the box returns its default "1"
    EXPECT_EQ(drawing().pen.width, 1);
    // The box offers 1 even though the width was 4.
    EXPECT_EQ(asked.back(), "Zoetra Draw | Enter Line width: (1..50) | 1");
}

// Zoom factors apply to the frame size, not to the current picture: x2 twice stays 80 wide, x4
// gives 160, and x1 returns to 40.
TEST_F(DrawWindowTest, ZoomIsRelativeToTheFrameAndBoundedInMemory)
{
    window->zoom2Click();
    EXPECT_EQ(window->pic->size(), QSize(80, 60));
    window->zoom2Click();
    EXPECT_EQ(window->picture().width(), 80); // twice the frame, not four times
    window->zoom4Click();
    EXPECT_EQ(window->picture().width(), 160);
    window->zoom1Click();
    EXPECT_EQ(window->picture().width(), 40);
    EXPECT_TRUE(warnings.empty());

    // A frame of 4500 x 4000: x2 would be 72 megapixels.
    window->loadFrame(filled(10, 10, clRed), 4500, 4000);
    // The zoom is refused with one warning, and the 10 × 10 picture stays as it was.
    window->zoom2Click();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].toStdString(),
              "Zoom x2 would make the picture 9000 x 8000 pixels, more than the 64 megapixels Zoetra Draw zooms to.");
    EXPECT_TRUE(samePicture(window->picture(), filled(10, 10, clRed)));
}

TEST(ResampleBilinear, StepsShortOfTheLastPixelAndLeavesEmptyDestinationsAlone)
{
    Bitmap S(2, 1, pf24bit);
    S.setPixel(0, 0, rgbColor(0, 0, 0));
    S.setPixel(1, 0, rgbColor(255, 255, 255));
    struct Case {
        int width;
        std::vector<int> values;
    };
    // The step is (sw - 1) / dw: a same-size pass is not the identity.
    const Case cases[] = {{4, {0, 63, 127, 191}}, {2, {0, 127}}, {1, {0}}};
    // Worked for width 4: the step is 1 / 4, so the sample points 0, 0.25, 0.5 and 0.75 between
    // black and white give 0, 63.75, 127.5 and 191.25, truncated to 0, 63, 127 and 191. A 2-wide
    // destination steps by 0.5, so its second pixel is 127, not 255.
    for (const Case& c : cases) {
        Bitmap D(c.width, 1, pf24bit);
        ResampleBilinear(S, D);
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(D.pixel(x, 0), rgbColor(std::uint8_t(c.values[std::size_t(x)]), std::uint8_t(c.values[std::size_t(x)]),
                                              std::uint8_t(c.values[std::size_t(x)])))
                << c.width << ", " << x;
    }
    // A single source column, with rows squeezed from 3 to 2, still gives pure red everywhere.
    Bitmap one(1, 3, pf24bit);
    one.fill(kRed);
    Bitmap tall(5, 2, pf24bit);
    ResampleBilinear(one, tall); // one column: its right neighbour is itself
    EXPECT_TRUE(samePicture(tall, filled(5, 2, kRed)));

    // An empty destination stays empty without throwing, and an empty source leaves a filled
    // destination untouched.
    Bitmap empty;
    EXPECT_NO_THROW(ResampleBilinear(S, empty));
    EXPECT_EQ(empty.width(), 0);
    Bitmap untouched = filled(3, 3, kBrush);
    ResampleBilinear(Bitmap(), untouched);
    EXPECT_TRUE(samePicture(untouched, filled(3, 3, kBrush)));
}

// The text gadget draws its caption with a clear brush at its own position in the picture, and the
// canvas brush stays clear afterwards.
TEST_F(DrawWindowTest, TextGadgetPaintsWhereItStandsAndOnlyOnThePicture)
{
    load(filled(120, 60, clWhite));
    window->ToolButton19Click();
    EXPECT_TRUE(window->tex->isVisibleTo(window.get()));
    // Dragged by 10, 5 from its place at 0,0.
    drag(window->tex, {{2, 2}, {12, 7}}, {12, 7});
    EXPECT_EQ(window->tex->pos(), QPoint(10, 5));
    window->Paint1Click();
    const Font font = window->tex->textFont();
    const Bitmap text = expected([&](Canvas& c) {
        c.font = font;
        c.brush.style = BrushStyle::Clear;
        c.textOut(10, 5, "Zoetra");
    });
    EXPECT_TRUE(samePicture(window->picture(), text));
    EXPECT_EQ(drawing().brush.style, BrushStyle::Clear);

    load(filled(120, 60, clWhite));
    // The shadow goes first, in the brush colour, 4 pixels right and down; the caption follows in
    // the font's own colour on top.
    window->PaintShadow1Click();
    const Bitmap shadow = expected([&](Canvas& c) {
        c.font = font;
        c.brush.style = BrushStyle::Clear;
        c.font.color = kBrush;
        c.textOut(14, 9, "Zoetra");
        c.font.color = font.color;
        c.textOut(10, 5, "Zoetra");
    });
    EXPECT_TRUE(samePicture(window->picture(), shadow));

    load(filled(120, 60, clWhite));
    // At x -1, or at y 60 just below a 60-high picture, both paints change nothing.
    window->tex->move(-1, 5);
    window->Paint1Click();
    window->tex->move(10, 60);
    window->PaintShadow1Click();
    EXPECT_TRUE(samePicture(window->picture(), filled(120, 60, clWhite)));

    // The first answer is empty and keeps the caption; the second one sets it.
    answers = {"", "Hello"};
    window->Caption1Click(); // an empty answer keeps the caption
    EXPECT_EQ(window->tex->caption(), "Zoetra");
    window->Caption1Click();
    EXPECT_EQ(window->tex->caption(), "Hello");
    window->Bold1Click();
    EXPECT_FALSE(window->tex->textFont().style.bold);
}

// The gradient text is painted as its rendered image, with white as the transparent colour, so red
// shows wherever the image is white.
TEST_F(DrawWindowTest, GradientTextPaintsItsLettersWithoutItsWhite)
{
    load(filled(160, 80, kRed));
    window->ToolButton3Click();
    window->GradText1->move(6, 4);
    window->GradPaint1Click();
    const QImage shown = window->GradText1->picture();
    ASSERT_FALSE(shown.isNull());
    Bitmap onRed = filled(160, 80, kRed);
    onRed.canvas().drawTransparent(6, 4, Bitmap::fromQImage(shown.convertToFormat(QImage::Format_RGB32)), clWhite);
    EXPECT_TRUE(samePicture(window->picture(), onRed));
    EXPECT_FALSE(samePicture(window->picture(), filled(160, 80, kRed))); // letters were painted

    // A press in the rightmost 10 pixels changes the width: a second word wraps at the width the
    // text had; dragged wider, the two words share one line and the text is lower.
    answers = {"Zoetra Draw"};
    // The two-word caption wraps at the gadget's current width. The grip drag below widens the
    // gadget by 200, so both words fit on one line.
    window->GradCaption1Click();
    const int width = window->GradText1->width();
    const int twoLines = window->GradText1->height();
    // A press at width - 2 lies in the rightmost 10 pixels, which act as the resize grip.
    drag(window->GradText1, {{width - 2, 3}, {width + 200, 3}}, {width + 200, 3});
    EXPECT_GT(window->GradText1->width(), width);
    EXPECT_LT(window->GradText1->height(), twoLines);
    // A press left of the grip moves it.
    const QPoint before = window->GradText1->pos();
    // A press at 5,5 is left of the grip, so a drag by 20,10 moves the gadget instead.
    drag(window->GradText1, {{5, 5}, {25, 15}}, {25, 15});
    EXPECT_EQ(window->GradText1->pos(), before + QPoint(20, 10));
}

TEST_F(DrawWindowTest, ShapePaintsAtItsPlaceAndLeavesItsPenAndBrushOnTheCanvas)
{
    window->btnsmartshapeClick();
    window->velShape1->setBounds(4, 3, 30, 20);
    window->ToolButton12Click();
    Bitmap shape = filled(40, 30, clWhite);
    // The expected picture is what the shape's own paintTo draws at its bounds, at scale 1.
    window->velShape1->paintTo(shape.canvas(), 4, 3, 1.0, 1.0);
    EXPECT_TRUE(samePicture(window->picture(), shape));

    // With a gradient the canvas keeps a clear brush: a rectangle drawn next is not filled
    // until "Solid Brush" is pressed.
    load(filled(40, 30, clWhite));
    // A gradient shape leaves the canvas brush clear, so the next rectangle is only outlined.
    // 25,15 inside it stays white until Solid Brush is pressed, and then a red fill shows.
    window->velShape1->setGradient(true);
    window->velShape1->setBounds(0, 0, 10, 10);
    window->ToolButton12Click();
    EXPECT_EQ(drawing().brush.style, BrushStyle::Clear);
    window->chooseTool(TDrawTool::rectangle);
    drag(window->pic, {{20, 10}, {30, 20}}, {30, 20});
    EXPECT_EQ(at(25, 15), clWhite);
    window->btnsolidbrush->click();
    EXPECT_EQ(drawing().brush.style, BrushStyle::Solid);
    drawing().brush.color = kRed;
    drag(window->pic, {{20, 10}, {30, 20}}, {30, 20});
    EXPECT_EQ(at(25, 15), kRed);

    window->ToolButton2Click(); // size to frame
    EXPECT_EQ(window->velShape1->geometry(), QRect(0, 0, 40, 30));
    // The Draw window shows the first eight items of the shape's menu.
    int shown = 0;
    // Counts the visible menu items: exactly eight, the one at index 7 among them.
    for (const QAction* item : window->velShapeController1->actions())
        shown += item->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 8);
    EXPECT_TRUE(window->velShapeController1->actions().at(7)->isVisible());
}

// Writes a 6 × 4 green actor with white at 0,3 and 2,1 into a scratch folder and points the file
// hook at it, so loading an actor reads a real file.
class DrawWindowActorTest : public DrawWindowTest {
protected:
    void SetUp() override
    {
        DrawWindowTest::SetUp();
        actorPicture = filled(6, 4, rgbColor(0, 160, 0));
        actorPicture.setPixel(0, 3, clWhite); // its transparent colour
        actorPicture.setPixel(2, 1, clWhite);
        actorPicture.saveToFile(dir / "actor.bmp");
        actorFile = QString::fromStdString((dir / "actor.bmp").string());
    }
    // A click on a cell of the actor grid (90 x 63, cells of 29 x 20).
    void gridClick(int col, int row) { click(window->velArrayButton1, QPoint(col * 29 + 10, row * 20 + 10)); }

    // The scratch folder that holds each test's actor file.
    ScratchDir dir{"draw-window-actors"};
    Bitmap actorPicture;
};

TEST_F(DrawWindowActorTest, LoadShowPaintAndRecordThePath)
{
    // L1 asks for a file once, with a filter naming every listed image type, and the file's folder
    // becomes ActorDirectory. The actor is loaded transparent and shown at its picture's size.
    gridClick(0, 0); // L1
    ASSERT_EQ(actorFilters.size(), 1u);
    for (const char* pattern : {"*.bmp", "*.gif", "*.jpg", "*.jpeg", "*.ico", "*.png", "*.webp"})
        EXPECT_TRUE(actorFilters[0].contains(pattern)) << pattern;
    EXPECT_EQ(window->ActorDirectory, QString::fromStdString(dir.path().string()));
    const ActorStage& stage = window->actorStage();
    ASSERT_TRUE(samePicture(stage.wizardActor(), actorPicture));
    EXPECT_TRUE(stage.wizardActor().transparent());
    TActorImage* image = window->actorImages[0];
    EXPECT_TRUE(image->isVisibleTo(window.get()));
    EXPECT_EQ(image->size(), QSize(6, 4));

    // Dragged to 10,5 with Ctrl held at the release: the place is recorded.
    drag(image, {{1, 1}, {11, 6}}, {11, 6}, Qt::ControlModifier);
    // A Ctrl release records the place: moved from 1,1 to 11,6, the actor stands at 10,5.
    EXPECT_EQ(stage.actor(0).position, (Point{10, 5}));
    // A second Ctrl drag by 5,10 records 15,15. The plain drag then moves the actor to 16,16
    // without recording it.
    drag(image, {{1, 1}, {6, 11}}, {6, 11}, Qt::ControlModifier);
    drag(image, {{1, 1}, {2, 2}}, {2, 2}); // no key: moved, not recorded
    EXPECT_EQ(stage.ActorPath(), (std::vector<Point>{{0, 0}, {10, 5}, {15, 15}}));

    const Bitmap red = filled(40, 30, kRed);
    load(red);
    // P1 draws the actor at 16,16. At 18,17 lies its pixel 2,1, which is white and so transparent,
    // and red shows through; 17,17 is its green.
    gridClick(2, 0); // P1: painted with its transparency where it stands
    const Bitmap painted = expected([&](Canvas& c) { c.draw(16, 16, stage.wizardActor()); }, &red);
    EXPECT_TRUE(samePicture(window->picture(), painted));
    EXPECT_EQ(at(18, 17), kRed);
    EXPECT_EQ(at(17, 17), rgbColor(0, 160, 0));

    // Shift and Ctrl held at the release reset the path to the single point 0,0.
    drag(image, {{1, 1}}, {1, 1}, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(stage.ActorPath(), (std::vector<Point>{{0, 0}}));

    gridClick(1, 0); // S1 hides it
    EXPECT_FALSE(image->isVisibleTo(window.get()));
    // x 88 falls in the margin past the third column, so no command runs and the file hook is not
    // asked again.
    click(window->velArrayButton1, QPoint(88, 10)); // right of the cells: no command
    EXPECT_EQ(actorFilters.size(), 1u);
}

// Cancelled, missing, wrongly named and damaged files all leave actor 1 empty and hidden. Only the
// damaged bitmap gives a warning, and the warning names the file.
TEST_F(DrawWindowActorTest, FilesThatGiveNoActorLeaveTheActorAlone)
{
    struct Case {
        const char* name;
        std::string file;
        bool warned;
    };
    // One file's first bytes claim a bitmap but hold no image; the other is a text file with an
    // extension outside the filter.
    std::ofstream(dir / "damaged.bmp") << "BM no bitmap here";
    std::ofstream(dir / "notes.txt") << "text";
    const Case cases[] = {
        {"cancelled", "", false},
        {"missing", (dir / "missing.bmp").string(), false},
        {"unlisted extension", (dir / "notes.txt").string(), false},
        {"damaged", (dir / "damaged.bmp").string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        actorFile = QString::fromStdString(c.file);
        window->loadActor(1);
        EXPECT_TRUE(window->actorStage().actor(1).picture.empty());
        EXPECT_FALSE(window->actorImages[1]->isVisibleTo(window.get()));
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_TRUE(warnings[0].contains("damaged.bmp")) << warnings[0].toStdString();
        }
    }
}

// editFrame calls the given function with the window as the dialog and takes its return value as
// the result. Rejected gives nothing back; accepted gives the picture at the frame size.
TEST_F(DrawWindowTest, HandOffGivesTheEditedPixelsAtTheFrameSizeOnOkAndNothingOnCancel)
{
    const Bitmap frame = coded(30, 20);
    int shown = 0;
    // Cancel: whatever was painted, nothing comes back.
    EXPECT_FALSE(window->editFrame(frame, 30, 20, [&](QDialog* dialog) {
        ++shown;
        EXPECT_EQ(dialog, window.get());
        EXPECT_TRUE(samePicture(window->picture(), frame));
        // Erasing before rejecting shows that nothing painted comes back.
        window->ToolButton11Click();
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(shown, 1);

    // OK: the picture as painted, pixel for pixel.
    std::optional<Bitmap> edited = window->editFrame(frame, 30, 20, [&](QDialog*) {
        window->chooseTool(TDrawTool::line);
        drag(window->pic, {{2, 3}, {12, 3}}, {12, 3});
        window->btnOK->click();
        return window->result();
    });
    ASSERT_TRUE(edited);
    Bitmap line = frame;
    line.canvas().pen.color = kPen;
    line.canvas().moveTo(2, 3);
    line.canvas().lineTo(12, 3);
    EXPECT_TRUE(samePicture(*edited, line));

    // OK after a zoom: resampled back to the frame size.
    edited = window->editFrame(frame, 30, 20, [&](QDialog*) {
        // Zoom x2 doubles the picture to 60 × 40. On accept it comes back at 30 × 20 and 24 bits,
        // and the first pixel survives exactly because the resample's first sample point is 0.
        window->zoom2Click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->width(), 30);
    EXPECT_EQ(edited->height(), 20);
    EXPECT_EQ(edited->pixelFormat(), pf24bit);
    EXPECT_EQ(edited->pixel(0, 0), frame.pixel(0, 0));

    // A transparent frame hands over all its pixels, its transparent colour too.
    Bitmap transparent = coded(30, 20);
    transparent.setTransparent(true);
    // Transparency cuts no pixels out of what is handed back; pixels in the transparent colour
    // return too.
    edited = window->editFrame(transparent, 30, 20, [&](QDialog*) { return int(QDialog::Accepted); });
    ASSERT_TRUE(edited);
    EXPECT_TRUE(samePicture(*edited, transparent));
}

} // namespace

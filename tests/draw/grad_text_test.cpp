/*
 * Tests the gradient text code: joining and splitting lines, fillGradient for each style,
 * renderGradText, and the TGradText control. fillGradient is checked at chosen pixels, and each
 * style is also checked for leaving no pixel unpainted. renderGradText must fill black letters
 * with the gradient and leave every other pixel white, and the control must show white as
 * transparent. TGradText must resize itself in its setters, repaint only on a real change, report
 * clicks and open its popup menu.
 */
#include "draw/grad_text.h"
#include "draw/model/gradient_text_image.h"

#include "tests/draw/control_test_support.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(GradTextLines, JoinWithCarriageReturnsAndSplitAtAnyLineBreak)
{
    // Lines are joined with a lone carriage return, so n lines give n - 1 separators.
    const QString joined = joinGradTextLines({"one", "two", "three"});
    EXPECT_EQ(joined, QStringLiteral("one\rtwo\rthree"));
    EXPECT_EQ(joined.count(QLatin1Char('\r')), 2);
    // "\r\n" counts as one break: splitting "a\r\nb" gives "a" and "b" with no empty line between
    // them.
    EXPECT_EQ(splitGradTextLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitGradTextLines(joined), (QStringList{"one", "two", "three"}));
}

// The magenta prefill lets the later check spot any pixel that fillGradient leaves untouched.
QImage gradient(int w, int h, TGradientStyle style, TColor begin = clBlack, TColor end = clWhite)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    fillGradient(image, begin, end, style);
    return image;
}

TEST(FillGradient, EachStyleRunsFromTheBeginToTheEndColour)
{
    const TColor grey128 = rgbColor(128, 128, 128);
    struct Case {
        const char* name;
        int w, h;
        TGradientStyle style;
        QPoint at;
        TColor expected;
    };
    // A 256-pixel side gives one pixel per band. In the 10-pixel picture, 243 * 10 / 256 = 9.49
    // rounds to column 9, while 244 gives 9.53, which rounds to 10, past the last column. For the
    // rectangle ring, 132 * 100 / 510 = 25.88 truncates to 25, but 133 gives 26.08, which
    // truncates to 26. The 9-pixel centre styles run 4 steps from each edge to the middle, so
    // pixel 2 is half way at 128.
    const Case cases[] = {
        {"horizontal: left column", 256, 3, TGradientStyle::gsHorizontal, {0, 1}, clBlack},
        {"horizontal: band k at x = k", 256, 3, TGradientStyle::gsHorizontal, {128, 2}, grey128},
        {"horizontal: right column", 256, 3, TGradientStyle::gsHorizontal, {255, 0}, clWhite},
        // Bands from round(k * 10 / 256): the last column belongs to band 243, later bands are empty.
        {"horizontal: narrow picture", 10, 1, TGradientStyle::gsHorizontal, {9, 0}, rgbColor(243, 243, 243)},
        {"vertical: top row", 3, 256, TGradientStyle::gsVertical, {1, 0}, clBlack},
        {"vertical: row k", 3, 256, TGradientStyle::gsVertical, {0, 128}, grey128},
        {"vertical: bottom row", 3, 256, TGradientStyle::gsVertical, {2, 255}, clWhite},
        // Rectangles k = 1..5 all start at x = trunc(k * 100 / 510) = 0: the corners show step 4.
        {"rectangle: corner", 100, 50, TGradientStyle::gsRectangle, {0, 0}, rgbColor(4, 4, 4)},
        {"rectangle: far corner", 100, 50, TGradientStyle::gsRectangle, {99, 49}, rgbColor(4, 4, 4)},
        // The last rectangle is empty below 510 pixels; the one before it is step 254.
        {"rectangle: centre", 100, 50, TGradientStyle::gsRectangle, {50, 25}, rgbColor(254, 254, 254)},
        // x = 25 is inside rectangle k while trunc(k * 100 / 510) <= 25, up to k = 132.
        {"rectangle: ring k", 100, 50, TGradientStyle::gsRectangle, {25, 25}, rgbColor(131, 131, 131)},
        {"vertical centre: top row", 5, 9, TGradientStyle::gsVertCenter, {2, 0}, clBlack},
        {"vertical centre: bottom row", 5, 9, TGradientStyle::gsVertCenter, {2, 8}, clBlack},
        {"vertical centre: middle row", 5, 9, TGradientStyle::gsVertCenter, {2, 4}, clWhite},
        {"vertical centre: row 2 of 4 steps", 5, 9, TGradientStyle::gsVertCenter, {2, 2}, grey128},
        {"horizontal centre: left column", 9, 5, TGradientStyle::gsHorizCenter, {0, 2}, clBlack},
        {"horizontal centre: right column", 9, 5, TGradientStyle::gsHorizCenter, {8, 2}, clBlack},
        {"horizontal centre: middle column", 9, 5, TGradientStyle::gsHorizCenter, {4, 2}, clWhite},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixelOf(gradient(c.w, c.h, c.style), c.at.x(), c.at.y()), c.expected) << c.name;

    // Every pixel is painted: no magenta left.
    for (const auto style : {TGradientStyle::gsHorizontal, TGradientStyle::gsVertical, TGradientStyle::gsRectangle,
                             TGradientStyle::gsVertCenter, TGradientStyle::gsHorizCenter})
        for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(300, 40)}) {
            // A 1 by 1 picture is included so the centre styles also get checked with no room for
            // a gradient.
            const QImage image = gradient(size.width(), size.height(), style);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_NE(pixelOf(image, x, y), clFuchsia) << int(style) << " " << x << "," << y;
        }
}

TEST(FillGradient, CentreStylesOnATextUnderTwoPixelsUseTheNoDivisorStep)
{
    // n = 0: every step is begin + (-1) per channel, modulo 256.
    const TColor expected = rgbColor(254, 254, 255); // yellow - 1 per channel
    // The 20 by 1 picture gives the vertical centre style a text height under two pixels, and the
    // 1 by 20 picture does the same for width in the horizontal style. Yellow's blue channel of 0
    // minus 1 wraps to 255.
    EXPECT_EQ(pixelOf(gradient(20, 1, TGradientStyle::gsVertCenter, clYellow, clRed), 10, 0), expected);
    EXPECT_EQ(pixelOf(gradient(1, 20, TGradientStyle::gsHorizCenter, clYellow, clRed), 0, 10), expected);
    // Calling gradientStep with n = 0 directly gives the same value the fill produced.
    EXPECT_EQ(gradientStep(clYellow, clRed, 0, 0), expected);
}

// The default font at size 24 with no style, and with its colour left for each test to set.
Font blackFont()
{
    Font f = GradTextLook::defaultFont();
    f.size = 24;
    f.style = {};
    return f;
}

int countColour(const QImage& image, TColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += pixelOf(image, x, y) == colour;
    return n;
}

// A black font lets the gradient fill the letters and any other font colour keeps its own. With a
// white gradient the letters disappear into the white ground.
TEST(RenderGradText, GradientShowsThroughBlackLettersOnly)
{
    struct Case {
        const char* name;
        TColor fontColor;
        TColor begin, end;
        TColor letters; // the one colour the letters show
    };
    const Case cases[] = {
        {"black font shows the gradient", clBlack, clBlue, clBlue, clBlue},
        {"red font shows solid red letters", clRed, clBlue, clBlue, clRed},
        {"white gradient leaves nothing", clBlack, clWhite, clWhite, clWhite},
    };
    for (const auto& c : cases) {
        GradTextLook look;
        look.font = blackFont();
        look.font.color = c.fontColor;
        look.beginColor = c.begin;
        look.endColor = c.end;
        const QString text = QStringLiteral("HI");
        // The text is measured with a width limit of 200 and drawn at exactly the measured size.
        const QSize size = measureGradText(text, look.font, look.justification, 200);
        const QImage picture = renderGradText(text, look, size);
        ASSERT_EQ(picture.size(), size) << c.name;
        const int all = size.width() * size.height();
        const int white = countColour(picture, clWhite);
        if (c.letters == clWhite) {
            EXPECT_EQ(white, all) << c.name;
            // Every pixel is white, and after whiteToTransparent the test expects every one of
            // them to come out black once converting to RGB32 drops the alpha.
            EXPECT_EQ(countColour(whiteToTransparent(picture).convertToFormat(QImage::Format_RGB32), clBlack), all)
                << c.name << ": white is fully transparent";
            continue;
        }
        const int letters = countColour(picture, c.letters);
        EXPECT_GT(letters, 20) << c.name;
        // Letters plus white covering every pixel means no blended edge colours appear anywhere.
        EXPECT_EQ(letters + white, all) << c.name << ": letters in one colour, the rest white";
    }
}

TEST(RenderGradText, LettersTakeTheGradientColourOfTheirRow)
{
    GradTextLook look;
    look.font = blackFont();
    look.beginColor = clBlack;
    look.endColor = clRed;
    const QString text = QStringLiteral("IIII");
    const QSize size = measureGradText(text, look.font, look.justification, 200);
    const QImage picture = renderGradText(text, look, size);
    QImage bands(size, QImage::Format_RGB32);
    // A vertical fill of the same size stands in for the expected letter colours. The default
    // style is vertical, as the setter test's "same style" case shows.
    fillGradient(bands, clBlack, clRed, TGradientStyle::gsVertical);
    int letters = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (pixelOf(picture, x, y) != clWhite) {
                ++letters;
                ASSERT_EQ(pixelOf(picture, x, y), pixelOf(bands, x, y)) << x << "," << y;
            }
    EXPECT_GT(letters, 20);
}

// The construction text is "GradText", and its measured size replaces the 75 by 25 the test rules
// out.
TEST(TGradText, SizesItselfToItsTextInItsSetters)
{
    TGradText text;
    text.show(); // a width given to a hidden control takes effect when it is shown
    EXPECT_EQ(text.lines(), QStringList{"GradText"});
    const QSize initial = text.size();
    EXPECT_NE(initial, QSize(75, 25)); // measured at construction
    EXPECT_EQ(text.picture().size(), initial);

    text.resize(400, 10);
    // The current width of 400 acts as the wrap limit, and the height of 10 is replaced by the
    // measured height.
    text.setLines({"one two three four five six"});
    const QSize wide = text.size();
    EXPECT_LE(wide.width(), 400);

    // Narrower: the text wraps to more lines at once, before any paint.
    text.resize(wide.width() / 2, wide.height());
    // Halving the width wraps the text at once, with no paint needed, so the height grows and the
    // picture follows the new size.
    EXPECT_GT(text.height(), wide.height());
    EXPECT_LT(text.width(), wide.width());
    EXPECT_EQ(text.picture().size(), text.size());

    // Three lines are about three times as tall as one.
    text.resize(400, 10);
    // The caption accepts "\n" breaks but reads back joined with "\r".
    text.setCaption(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(text.lines(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(text.caption(), QStringLiteral("a\rb\rc"));
    // The bounds of 2.5 and 3.5 times one line's height allow for line spacing without requiring
    // an exact multiple.
    const int threeLines = text.height();
    text.setLines({"a"});
    EXPECT_GT(threeLines, text.height() * 5 / 2);
    EXPECT_LT(threeLines, text.height() * 7 / 2);
}

TEST(TGradText, SettersIgnoreUnchangedValuesAndRepaintOtherwise)
{
    TGradText text;
    PaintCounter paints(&text);
    Font bigger = text.textFont();
    bigger.size = 30;
    struct Case {
        const char* name;
        std::function<void(TGradText&)> set;
        bool repaints;
    };
    // The no-repaint cases show the defaults: begin yellow, end red, vertical style, centre
    // justification and lines "GradText". An empty list is ignored rather than clearing the text.
    // The cases run in order on one control, so each repainting case depends on the value before
    // it.
    const Case cases[] = {
        {"same begin colour", [](TGradText& t) { t.setBeginColor(clYellow); }, false},
        {"same end colour", [](TGradText& t) { t.setEndColor(clRed); }, false},
        {"same style", [](TGradText& t) { t.setGradientStyle(TGradientStyle::gsVertical); }, false},
        {"same justification", [](TGradText& t) { t.setJustification(TJustification::jCenter); }, false},
        {"same lines", [](TGradText& t) { t.setLines({"GradText"}); }, false},
        {"empty lines are ignored", [](TGradText& t) { t.setLines({}); }, false},
        {"same caption", [](TGradText& t) { t.setCaption(QStringLiteral("GradText")); }, false},
        {"same font", [](TGradText& t) { t.setTextFont(t.textFont()); }, false},
        {"begin colour", [](TGradText& t) { t.setBeginColor(clBlue); }, true},
        {"end colour", [](TGradText& t) { t.setEndColor(clGreen); }, true},
        {"style", [](TGradText& t) { t.setGradientStyle(TGradientStyle::gsRectangle); }, true},
        {"justification", [](TGradText& t) { t.setJustification(TJustification::jRight); }, true},
        {"lines", [](TGradText& t) { t.setLines({"Zoetra"}); }, true},
        {"font", [&](TGradText& t) { t.setTextFont(bigger); }, true},
    };
    for (const auto& c : cases) {
        c.set(text);
        EXPECT_EQ(paints.paintsSinceLast() > 0, c.repaints) << c.name;
    }
    EXPECT_EQ(text.lines(), QStringList{"Zoetra"});
    EXPECT_EQ(text.beginColor(), clBlue);
}

TEST(TGradText, ShowsItsPictureWithWhiteTransparent)
{
    QWidget back;
    back.resize(300, 100);
    back.setAutoFillBackground(true);
    QPalette palette = back.palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    back.setPalette(palette);
    // The control sits at the parent's origin, so picture pixel (x, y) and grabbed pixel (x, y)
    // are the same place.
    auto* text = new TGradText(&back);
    text->setBeginColor(clBlue);
    text->setEndColor(clBlue);
    const QImage shot = grabbed(&back);
    const QImage& picture = text->picture();
    int letters = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const TColor shown = pixelOf(shot, x, y);
            // White in the picture must show the green parent behind it, while letters show the
            // blue gradient.
            if (pixelOf(picture, x, y) == clWhite) {
                ASSERT_EQ(shown, clGreen) << x << "," << y;
            } else {
                ASSERT_EQ(shown, clBlue) << x << "," << y;
                ++letters;
            }
        }
    EXPECT_GT(letters, 20);
}

// One click inside sends a press and a release, and the control must report a mouse down, a mouse
// up and a click.
TEST(TGradText, ReportsClicksAndOpensItsPopupMenu)
{
    TGradText text;
    QSignalSpy clicks(&text, &TGradText::onClick);
    QSignalSpy downs(&text, &TGradText::onMouseDown);
    QSignalSpy ups(&text, &TGradText::onMouseUp);
    click(&text, {3, 3});
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    // A release outside is no click.
    sendMouse(&text, QEvent::MouseButtonPress, {3, 3});
    // The release at (-10, 3) is outside the control, so it still counts as a mouse up but not as
    // a click.
    sendMouse(&text, QEvent::MouseButtonRelease, {-10, 3});
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(ups.count(), 2);

    QMenu menu;
    menu.addAction(QStringLiteral("Caption..."));
    text.setPopupmenu(&menu);
    // Sending the context menu event straight to the control must show the menu set by
    // setPopupmenu, which the test then closes.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(3, 3), text.mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(&text, &context);
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

} // namespace

// Shows the Draw window's small controls side by side in one window: the gradient text in its
// five styles, the gamma panel and a 3 × 3 array button as the Draw window sets it up.

#include "draw/array_button.h"
#include "draw/gamma_panel.h"
#include "draw/grad_text.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Draw controls"));
    window.resize(420, 290);

    auto* gamma = new TGammaPanel(&window);
    gamma->move(8, 8);
    gamma->setFirstColor(clNavy);

    auto* grid = new TvelArrayButton(&window);
    // The geometry is set before rows and cols; grid() reads the size on every paint, so this
    // order does not matter.
    grid->setGeometry(80, 187, 90, 63);
    grid->setRows(3);
    grid->setCols(3);
    grid->setCaptions({"L1", "S1", "P1", "L2", "S2", "P2", "L3", "S3", "P3"});
    grid->setHints({"Load actor 1", "Show actor 1", "Paint actor 1", "Load actor 2", "Show actor 2",
                    "Paint actor 2", "Load actor 3", "Show actor 3", "Paint actor 3"});
    // Mixes empty entries, a named colour, a hex value and text that is not a colour, so each case
    // is drawn side by side.
    grid->setBackColors({"", "clYellow", "", "", "$00C0FFC0", "", "", "no colour", ""});
    // A numeric size and text that is not a number sit among empty entries, showing each case.
    grid->setFontSizes({"", "", "12", "", "", "", "", "", "x"});
    auto* clicked = new QLabel(QStringLiteral("click a button"), &window);
    clicked->setGeometry(80, 255, 200, 20);
    // The label is the connection's context object, so the connection ends when the label is
    // destroyed.
    QObject::connect(grid, &TvelArrayButton::onArrayButtonClicked, clicked, [clicked](int c, int r) {
        clicked->setText(QStringLiteral("clicked column %1, row %2").arg(c).arg(r));
    });

    const TGradientStyle styles[] = {TGradientStyle::gsHorizontal, TGradientStyle::gsVertical,
                                     TGradientStyle::gsRectangle, TGradientStyle::gsVertCenter,
                                     TGradientStyle::gsHorizCenter};
    int y = 8;
    for (const TGradientStyle style : styles) {
        auto* text = new TGradText(&window);
        text->resize(300, 25);
        text->setGradientStyle(style);
        text->setEndColor(style == TGradientStyle::gsRectangle ? clBlue : clRed);
        // The caption carries the style's integer value, so each line shows which style it draws.
        text->setCaption(QStringLiteral("Zoetra %1").arg(int(style)));
        text->move(80, y);
        // Stacks each text 2 pixels below the previous one. Five texts of height 25 leave y at 8 +
        // 5 · 27 = 143 for the two-line text.
        y += text->height() + 2;
    }
    auto* twoLines = new TGradText(&window);
    // Copies the current font and changes only its colour and size, keeping the rest.
    Font font = twoLines->textFont();
    font.color = clRed;
    font.size = 12;
    twoLines->setTextFont(font);
    twoLines->setJustification(TJustification::jRight);
    twoLines->setCaption(QStringLiteral("red font\nright justified"));
    twoLines->resize(200, 25); // wide enough for each line: two lines, no wrapping
    twoLines->move(200, y);

    window.show();
    return app.exec();
}

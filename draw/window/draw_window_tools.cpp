// The Draw window's raster tools, pen, brush, colours and zoom: the mouse on the picture and the
// commands of the tool bar and the picture's menu.

#include "draw/window/draw_window.h"

#include "draw/gamma_panel.h"
#include "draw/model/draw_messages.h"
#include "draw/model/picture_zoom.h"
#include "draw/window/draw_picture.h"
#include "platform/integer_text.h"

#include <QToolButton>

// Choosing a tool, and the press, move and release on the picture, all go to tools_, which draws
// on canvas().
void TDrawF::chooseTool(TDrawTool tool) { tools_.chooseTool(tool); }

void TDrawF::Pointer1Click() { tools_.choosePointer(); }

void TDrawF::picMouseDown(Qt::MouseButton button, int x, int y)
{
    // The right button opens the picture's menu; it never draws.
    if (button != Qt::LeftButton)
        return;
    // Picture coordinates go to the tool as they arrive.
    tools_.press(canvas(), Point{x, y});
}

// Moves are passed on with no check of which button is held.
void TDrawF::picMouseMove(int x, int y) { tools_.move(canvas(), Point{x, y}); }

void TDrawF::picMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // A release can give a picked colour, with Ctrl passed as a flag; that colour becomes the
    // gamma panel's second colour.
    const std::optional<TColor> picked = tools_.release(canvas(), Point{x, y}, modifiers.testFlag(Qt::ControlModifier));
    if (picked)
        gamma->setSecondColor(*picked);
}

void TDrawF::gammaChange()
{
    // The gamma panel's first colour becomes the pen colour and its second the brush colour.
    canvas().pen.color = gamma->firstColor();
    canvas().brush.color = gamma->secondColor();
}

void TDrawF::setBrushStyle(BrushStyle style) { canvas().brush.style = style; }

void TDrawF::btnclearbrushClick() { setBrushStyle(BrushStyle::Clear); }

void TDrawF::btnsolidbrushClick() { setBrushStyle(BrushStyle::Solid); }

void TDrawF::ToolButton11Click()
{
    // Erases a frame-sized area of the canvas, then sets the solid-brush button to checked.
    eraseFrame(canvas(), frameWidth_, frameHeight_);
    btnsolidbrush->setChecked(true);
}

void TDrawF::setPenWidth(int width) { canvas().pen.width = width; }

void TDrawF::PenOther1Click()
{
    const QString answer = askInput(drawmsg::PenTitle, drawmsg::PenPrompt, "1");
    // Text that cannot be parsed counts as width 1. A width outside 1 to 50 changes nothing: "60"
    // keeps the old width, while "abc" sets 1.
    const int width = parseIntegerText(answer.toStdString()).value_or(1);
    if (width >= 1 && width <= 50)
        setPenWidth(width);
}

void TDrawF::PenSolid1Click() { canvas().pen.style = PenStyle::Solid; }

void TDrawF::PenClear1Click() { canvas().pen.style = PenStyle::Clear; }

void TDrawF::zoom1Click()
{
    // The three zoom commands differ only in the factor passed: 1, 2 or 4.
    guarded([this] { zoomPicture(pic->bitmap(), frameWidth_, frameHeight_, 1); });
}

void TDrawF::zoom2Click()
{
    guarded([this] { zoomPicture(pic->bitmap(), frameWidth_, frameHeight_, 2); });
}

void TDrawF::zoom4Click()
{
    guarded([this] { zoomPicture(pic->bitmap(), frameWidth_, frameHeight_, 4); });
}

void TDrawF::btnOKClick() { accept(); }

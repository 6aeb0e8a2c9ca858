// The Draw window's text, gradient text and shape gadgets: showing them, dragging them, their
// menus, and painting them into the picture.

#include "draw/window/draw_window.h"

#include "draw/grad_text.h"
#include "draw/model/draw_messages.h"
#include "draw/model/gadget_painting.h"
#include "draw/window/draw_picture.h"
#include "draw/window/text_label.h"
#include "shapes/widgets/tvel_shape.h"
#include "shapes/widgets/tvel_shape_controller.h"

#include <QCursor>

namespace {

// The rightmost pixels of the gradient text where a press changes its width.
constexpr int kWidthGrip = 10;

// Shows a hidden gadget in front of the others, hides a shown one.
void toggleGadget(QWidget* gadget)
{
    if (!gadget->isHidden()) {
        gadget->hide();
        return;
    }
    gadget->show();
    // Raising right after show puts the gadget above any actor image or other gadget that overlaps
    // it.
    gadget->raise();
}

} // namespace

void TDrawF::ToolButton19Click()
{
    // Each of the three toolbar toggles recomputes the scroll extent, because showing or hiding a
    // gadget changes what the content holds.
    toggleGadget(tex);
    updateScrollExtent();
}

void TDrawF::ToolButton3Click()
{
    toggleGadget(GradText1);
    updateScrollExtent();
}

void TDrawF::btnsmartshapeClick()
{
    toggleGadget(velShape1);
    updateScrollExtent();
}

// ---- Text label ----

void TDrawF::texMouseDown(Qt::MouseButton button, int x, int y)
{
    // A right press does not start a drag; the right button reaches the label's context menu
    // instead.
    if (button != Qt::LeftButton)
        return;
    tex->raise();
    texDrag_ = 1;
    texGrab_ = QPoint(x, y);
}

void TDrawF::texMouseMove(int x, int y)
{
    // The move uses the same grab-offset arithmetic as dragging an actor: cursor in content
    // coordinates minus the press point.
    if (texDrag_ == 1)
        tex->move(inContent(tex, x, y) - texGrab_);
}

void TDrawF::Caption1Click()
{
    // An empty answer leaves the caption as it was, so the caption can never be emptied from here.
    const QString answer = askInput(drawmsg::TextTitle, drawmsg::TextPrompt, QString::fromStdString(tex->caption()));
    if (!answer.isEmpty())
        tex->setCaption(answer.toStdString());
}

void TDrawF::Font1Click()
{
    // When chooseFont gives no font, the font stays as it was.
    if (const std::optional<Font> chosen = chooseFont(tex->textFont()))
        tex->setTextFont(*chosen);
}

void TDrawF::Bold1Click()
{
    // Each style command copies the font, flips one flag and sets the font back. setTextFont
    // renders again only when the font really differs.
    Font font = tex->textFont();
    font.style.bold = !font.style.bold;
    tex->setTextFont(font);
}

void TDrawF::Italic1Click()
{
    Font font = tex->textFont();
    font.style.italic = !font.style.italic;
    tex->setTextFont(font);
}

void TDrawF::Underline1Click()
{
    Font font = tex->textFont();
    font.style.underline = !font.style.underline;
    tex->setTextFont(font);
}

void TDrawF::Paint1Click()
{
    // Nothing is painted unless gadgetCornerOnPicture accepts the point from onPicture against the
    // picture's width and height; otherwise the command does nothing.
    const Point p = onPicture(tex);
    if (gadgetCornerOnPicture(p, pic->width(), pic->height()))
        paintLabelText(canvas(), tex->textFont(), tex->caption(), p);
}

void TDrawF::PaintShadow1Click()
{
    // The shadow goes through the same point check as the text itself.
    const Point p = onPicture(tex);
    if (gadgetCornerOnPicture(p, pic->width(), pic->height()))
        paintLabelShadow(canvas(), tex->textFont(), tex->caption(), p);
}

void TDrawF::BringtoFront1Click() { tex->raise(); }

// ---- Gradient text ----

void TDrawF::GradText1MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    GradText1->raise();
    // A press within kWidthGrip pixels of the right edge starts a resize (2), anywhere else a move
    // (1). For example, with a width of 200, x below 190 moves and x from 190 to 199 resizes.
    if (x < GradText1->width() - kWidthGrip) {
        gradDrag_ = 1;
        gradGrab_ = QPoint(x, y);
    } else {
        gradDrag_ = 2;
        // The distance from the press to the right edge is kept, so during a resize the edge stays
        // that far from the cursor.
        gradWidthBeyond_ = GradText1->width() - x;
    }
}

void TDrawF::GradText1MouseMove(int x, int y)
{
    // The resize cursor shows over the grip whether or not a drag is going on.
    GradText1->setCursor(x >= GradText1->width() - kWidthGrip ? Qt::SizeHorCursor : Qt::ArrowCursor);
    // For a resize the width is x plus the kept distance, and never less than 1. For example, a
    // press at 195 on a width of 200 keeps 5, and moving to 245 gives a width of 250.
    if (gradDrag_ == 1)
        GradText1->move(inContent(GradText1, x, y) - gradGrab_);
    else if (gradDrag_ == 2)
        GradText1->resize(std::max(1, x + gradWidthBeyond_), GradText1->height());
}

void TDrawF::GradCaption1Click()
{
    // As with the plain text, an empty answer keeps the old caption.
    const QString answer = askInput(drawmsg::GradientTitle, drawmsg::GradientPrompt, GradText1->caption());
    if (!answer.isEmpty())
        GradText1->setCaption(answer);
}

void TDrawF::GradFont1Click()
{
    if (const std::optional<Font> chosen = chooseFont(GradText1->textFont()))
        GradText1->setTextFont(*chosen);
}

void TDrawF::BeginColor1Click()
{
    // When chooseColor gives no colour, the colour stays; the end colour works the same way.
    if (const std::optional<TColor> chosen = chooseColor(GradText1->beginColor()))
        GradText1->setBeginColor(*chosen);
}

void TDrawF::EndColor1Click()
{
    if (const std::optional<TColor> chosen = chooseColor(GradText1->endColor()))
        GradText1->setEndColor(*chosen);
}

void TDrawF::GradPaint1Click()
{
    const Point p = onPicture(GradText1);
    // Paints the gadget's rendered picture, not its caption, after the same corner check as the
    // text gadget.
    if (gadgetCornerOnPicture(p, pic->width(), pic->height()))
        paintGradientText(canvas(), GradText1->picture(), p);
}

void TDrawF::GradBringtoFront1Click() { GradText1->raise(); }

// ---- Shape ----

void TDrawF::ToolButton2Click() { velShape1->setBounds(pic->x(), pic->y(), pic->width(), pic->height()); }

void TDrawF::ToolButton12Click()
{
    // The canvas keeps the shape's pen and brush afterwards (with a gradient, a clear brush).
    const Point p = onPicture(velShape1);
    // Unlike the text gadgets, there is no corner check here; the shape is painted at scale 1 in
    // both directions at its point on the picture.
    velShape1->paintTo(canvas(), p.x, p.y, 1.0, 1.0);
}

/*
 * Draws bevelled panels. drawFrame3D paints nested one-pixel rings and shrinks the rectangle it is
 * given, so paintEvent passes one QRect through the outer bevel, then the inner bevel, then the
 * face fill. The face colour comes from effectiveColor, which walks up through parents that are
 * TBevelPanels for as long as parentColor is set. Setters compare the new value first and repaint
 * only on a change.
 */
#include "draw/bevel_panel.h"

#include "draw/model/color_text.h"
#include "draw/model/qt_color.h"

#include <QPainter>

#include <algorithm>

namespace {

void drawBevel(QPainter& painter, QRect& rect, TPanelBevel bevel, int width)
{
    // bvNone draws nothing and leaves rect as it is, so the face covers that bevel's space.
    if (bevel == TPanelBevel::bvNone)
        return;
    const bool raised = bevel == TPanelBevel::bvRaised;
    drawFrame3D(painter, rect, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, width);
}

} // namespace

void drawFrame3D(QPainter& painter, QRect& rect, TColor topLeft, TColor bottomRight, int width)
{
    // Stops early once the rectangle has no area left. For example, a 10×10 rect with width 2
    // draws rings on 10×10 and 8×8 and leaves 6×6 for the face.
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        const int l = rect.left();
        const int t = rect.top();
        const int r = rect.left() + rect.width(); // exclusive
        const int b = rect.top() + rect.height();
        painter.fillRect(QRect(l, t, r - l - 1, 1), toQColor(topLeft));     // top
        painter.fillRect(QRect(l, t, 1, b - t), toQColor(topLeft));         // left, bottom-left corner too
        painter.fillRect(QRect(r - 1, t, 1, b - t), toQColor(bottomRight)); // right, top-right corner too
        painter.fillRect(QRect(l + 1, b - 1, r - l - 1, 1), toQColor(bottomRight)); // bottom
        rect.adjust(1, 1, -1, -1);
    }
}

TBevelPanel::TBevelPanel(QWidget* parent) : TMouseControl(parent), color_(clBtnFace) {}

void TBevelPanel::setBevelInner(TPanelBevel bevel)
{
    if (bevel == bevelInner_)
        return;
    bevelInner_ = bevel;
    update();
}

void TBevelPanel::setBevelOuter(TPanelBevel bevel)
{
    if (bevel == bevelOuter_)
        return;
    bevelOuter_ = bevel;
    update();
}

void TBevelPanel::setBevelWidth(int width)
{
    // Widths of 0 or below become 1, so setBevelWidth(0) on a width-1 panel changes nothing.
    width = std::max(1, width);
    if (width == bevelWidth_)
        return;
    bevelWidth_ = width;
    update();
}

void TBevelPanel::setColor(TColor color)
{
    // A panel that follows its parent's colour is switched to its own colour even when that colour
    // equals the stored one.
    if (color == color_ && !parentColor_)
        return;
    color_ = color;
    parentColor_ = false;
    update();
}

void TBevelPanel::setParentColor(bool on)
{
    if (on == parentColor_)
        return;
    parentColor_ = on;
    update();
}

void TBevelPanel::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

TColor TBevelPanel::effectiveColor() const
{
    const TBevelPanel* panel = this;
    while (panel->parentColor_) {
        // The walk stops at the first parent that is not a TBevelPanel and falls back to
        // clBtnFace. For example, a parentColor panel placed directly in a plain QWidget paints
        // clBtnFace.
        const auto* above = qobject_cast<const TBevelPanel*>(panel->parentWidget());
        if (!above)
            return clBtnFace;
        panel = above;
    }
    return panel->color_;
}

int TBevelPanel::clientInset() const
{
    // Each bevel that is not bvNone takes bevelWidth pixels: width 2 with both bevels gives 4, and
    // with one bevel gives 2.
    return bevelWidth_ * ((bevelInner_ != TPanelBevel::bvNone ? 1 : 0) + (bevelOuter_ != TPanelBevel::bvNone ? 1 : 0));
}

void TBevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect rect = this->rect();
    drawBevel(painter, rect, bevelOuter_, bevelWidth_);
    drawBevel(painter, rect, bevelInner_, bevelWidth_);
    // rect has by now been shrunk by both bevels, so the face fills only the inside.
    painter.fillRect(rect, toQColor(effectiveColor()));
    if (!caption_.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

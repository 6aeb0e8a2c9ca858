/*
 * Implements the self-sizing gradient text control. Each setter stores a changed value in look_,
 * or in lines_ and joined_, and calls relayout. relayout measures joined_ at the current width,
 * resizes the control to fit, renders picture_ and derives shown_, the copy that paintEvent draws.
 * resizeEvent uses laying_ and laidOutSize_ to tell its own resizes from outside ones.
 */
#include "draw/grad_text.h"

#include "draw/model/draw_control_texts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// The resize to 75 × 25 before relayout gives the first measurement its wrap width of 75.
TGradText::TGradText(QWidget* parent) : TMouseControl(parent), lines_{QString::fromLatin1(kGradTextDefaultLine)}
{
    joined_ = joinGradTextLines(lines_);
    resize(75, 25);
    relayout();
}

void TGradText::setBeginColor(TColor color)
{
    if (color == look_.beginColor)
        return;
    look_.beginColor = color;
    relayout();
}

void TGradText::setEndColor(TColor color)
{
    if (color == look_.endColor)
        return;
    look_.endColor = color;
    relayout();
}

void TGradText::setGradientStyle(TGradientStyle style)
{
    if (style == look_.gradientStyle)
        return;
    look_.gradientStyle = style;
    relayout();
}

void TGradText::setJustification(TJustification justification)
{
    if (justification == look_.justification)
        return;
    look_.justification = justification;
    relayout();
}

void TGradText::setTextFont(const Font& font)
{
    if (font == look_.font)
        return;
    look_.font = font;
    relayout();
}

void TGradText::setLines(const QStringList& lines)
{
    // Dropping an empty list keeps at least one line in lines_ at all times.
    if (lines.isEmpty() || lines == lines_)
        return;
    lines_ = lines;
    joined_ = joinGradTextLines(lines_);
    relayout();
}

void TGradText::setCaption(const QString& text)
{
    // Text "a\r\nb" splits to ["a", "b"] and joins as "a\rb", so repeating the call splits again
    // and setLines finds the lines unchanged.
    if (text == joined_)
        return;
    setLines(splitGradTextLines(text));
}

void TGradText::relayout()
{
    // Guards resizeEvent against starting a second relayout for the resize made below.
    laying_ = true;
    const QSize size = measureGradText(joined_, look_.font, look_.justification, width());
    laidOutSize_ = size;
    if (size != this->size())
        resize(size);
    picture_ = renderGradText(joined_, look_, size);
    shown_ = whiteToTransparent(picture_);
    laying_ = false;
    update();
}

void TGradText::resizeEvent(QResizeEvent* event)
{
    TMouseControl::resizeEvent(event);
    // A size given from outside: wrap the text to the new width.
    if (!laying_ && size() != laidOutSize_)
        relayout();
}

void TGradText::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

void TGradText::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit onDblClick();
    else
        TMouseControl::mouseDoubleClickEvent(event);
}

void TGradText::contextMenuEvent(QContextMenuEvent* event)
{
    if (popupmenu_)
        popupmenu_->popup(event->globalPos());
    else
        TMouseControl::contextMenuEvent(event);
}

/*
 * Paints a rows × cols grid of buttons and turns mouse and tooltip events into cell reports. The
 * geometry comes from grid(), built again from the current size on each paint, press and tooltip,
 * so a resize needs no bookkeeping. A left press stores pressed_ and sets heldDown_, and
 * paintEvent draws that cell sunken. The left release clears heldDown_ and emits the stored cell
 * wherever the mouse is.
 */
#include "draw/array_button.h"

#include "draw/bevel_panel.h"
#include "draw/model/color_text.h"
#include "draw/model/qt_color.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

} // namespace

TvelArrayButton::TvelArrayButton(QWidget* parent) : QWidget(parent)
{
    resize(35, 35);
}

void TvelArrayButton::setRows(int rows)
{
    // Out-of-range values such as 0 or 11 are ignored rather than clamped, so the previous count
    // stays.
    if (rows < 1 || rows > kMaxCells || rows == rows_)
        return;
    rows_ = rows;
    update();
}

void TvelArrayButton::setCols(int cols)
{
    if (cols < 1 || cols > kMaxCells || cols == cols_)
        return;
    cols_ = cols;
    update();
}

// Shared by the look setters: whole lists are compared, so assigning an equal list again causes no
// repaint.
void TvelArrayButton::setList(QStringList& list, const QStringList& value)
{
    if (value == list)
        return;
    list = value;
    update();
}

void TvelArrayButton::setCaptions(const QStringList& captions) { setList(lists_.captions, captions); }
void TvelArrayButton::setBackColors(const QStringList& colors) { setList(lists_.backColors, colors); }
void TvelArrayButton::setForeColors(const QStringList& colors) { setList(lists_.foreColors, colors); }
void TvelArrayButton::setFontSizes(const QStringList& sizes) { setList(lists_.fontSizes, sizes); }
// Hints are read only when a tooltip is asked for, so these three setters store the value without
// repainting.
void TvelArrayButton::setHints(const QStringList& hints) { lists_.hints = hints; }
void TvelArrayButton::setHint(const QString& hint) { hint_ = hint; }
void TvelArrayButton::setShowHint(bool on) { showHint_ = on; }

std::optional<ArrayCell> TvelArrayButton::heldCell() const
{
    if (!heldDown_)
        return std::nullopt;
    return pressed_;
}

void TvelArrayButton::changeEvent(QEvent* event)
{
    // Captions are drawn with font(), so a font change must repaint.
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void TvelArrayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ArrayButtonGrid g = grid();
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            const ArrayCell cell{c, r};
            QRect rect = toQRect(g.cellRect(cell));
            // A cell whose rectangle is empty draws nothing: no face, no frame and no caption.
            if (rect.isEmpty())
                continue;
            // The look is picked by the flat index that indexOf gives for the cell.
            const ArrayButtonLook look = arrayButtonLook(lists_, g.indexOf(cell));
            painter.fillRect(rect, toQColor(look.backColor));
            // Swapping the frame colours makes the held cell look pressed in. drawFrame3D also
            // shrinks rect by one pixel, so the caption centres inside the frame.
            const bool sunken = heldDown_ && pressed_ == cell;
            drawFrame3D(painter, rect, sunken ? clBlack : clBtnHighlight, sunken ? clBtnHighlight : clBlack, 1);
            if (look.caption.isEmpty())
                continue;
            QFont f = font();
            // Converts points to pixels at 96 dpi, with the +36 (half of 72) rounding halves up: 8
            // pt gives 804 / 72 = 11 px, and 12 pt gives 1188 / 72 = 16 px.
            f.setPixelSize((look.fontSize * 96 + 36) / 72);
            f.setStyleStrategy(QFont::NoAntialias);
            painter.setFont(f);
            painter.setPen(toQColor(look.foreColor));
            // The clip keeps a caption wider than its cell off the neighbouring cells. It is
            // switched off again so the next cell's fill and frame are not clipped.
            painter.setClipRect(rect);
            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, look.caption);
            painter.setClipping(false);
        }
}

void TvelArrayButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    const auto cell = grid().cellAt(p.x(), p.y());
    // A point that maps to no cell changes neither pressed_ nor heldDown_.
    if (!cell)
        return;
    pressed_ = *cell;
    heldDown_ = true;
    update();
}

void TvelArrayButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no accepted left press before it is ignored.
    if (event->button() != Qt::LeftButton || !heldDown_)
        return;
    heldDown_ = false;
    update();
    // Emitted after heldDown_ is cleared, so a slot calling heldCell() sees no held cell. The cell
    // is reported even when the mouse has left it.
    emit onArrayButtonClicked(pressed_.col, pressed_.row);
}

bool TvelArrayButton::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const ArrayButtonGrid g = grid();
    const auto cell = g.cellAt(help->pos().x(), help->pos().y());
    // Returning true after hiding marks the tooltip as handled, so no stale tip stays when hints
    // are off or the point lies in no cell.
    if (!showHint_ || !cell) {
        QToolTip::hideText();
        return true;
    }
    const QString text = arrayButtonHint(g, lists_.hints, hint_, *cell);
    // Tying the tip to the cell's rectangle hides it when the mouse leaves that cell. For a cell
    // outside the grid, the whole widget is used.
    const QRect area = g.contains(*cell) ? toQRect(g.cellRect(*cell)) : rect();
    // onHint is emitted even for an empty hint, before the tooltip is shown or hidden.
    emit onHint(this, text);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this, area);
    return true;
}

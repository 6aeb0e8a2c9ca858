/*
 * Wires a list view to the frame document and draws its lines. The view takes the document as its
 * model and the document's selection model as its own, so selection and the current line live in
 * the document rather than in the view. Drags are accepted only when they come from this list, and
 * a drop is turned into a target row sent out as linesDropped. The delegate paints every line at a
 * fixed height: a thumbnail sized by ListThumbnailRect, then the line's display text in a column
 * that starts at the same place on every line.
 */
#include "editor/frame_list_box.h"

#include "editor/frames/frame_document.h"
#include "editor/frames/frame_thumbnails.h"
#include "editor/own_drag_drop.h"
#include "platform/rounding.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QPainter>

#include <cmath>

Rect ListThumbnailRect(const Rect& itemRect, int w, int h)
{
    const int lineHeight = itemRect.bottom - itemRect.top;
    const double ratio = h > 32 ? double(w) / double(h) : 2.0;
    const int a = ratio >= 2.0 ? 2 * lineHeight : int(roundHalfEven(lineHeight * ratio));
    return Rect{itemRect.left + 2, itemRect.top + 2, itemRect.left + 2 + a - 4, itemRect.bottom - 2};
}

TFrameListBox::TFrameListBox(FrameDocument& document, FrameThumbnails& thumbnails, QWidget* parent)
    : QListView(parent), document_(document), thumbnails_(thumbnails)
{
    // The model is set first because QListView::setModel replaces the selection model, and the
    // next line then swaps in the document's one.
    setModel(&document);
    setSelectionModel(document.selectionModel());
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setItemDelegate(new TFrameListDelegate(this));
}

int TFrameListBox::count() const { return document_.count(); }

int TFrameListBox::currentRow() const { return document_.currentIndex(); }

void TFrameListBox::setCurrentRow(int row) { document_.setCurrentIndex(row); }

QString TFrameListBox::lineText(int row) const { return document_.lineText(row); }

// Only lines of this list are taken.
void TFrameListBox::dragEnterEvent(QDragEnterEvent* event) { acceptOwnDrag(this, event); }

void TFrameListBox::dragMoveEvent(QDragMoveEvent* event) { acceptOwnDrag(this, event); }

void TFrameListBox::dropEvent(QDropEvent* event)
{
    // A negative row means takeOwnDrop refused the drop, and then nothing is emitted.
    if (const int row = takeOwnDrop(this, event); row >= 0)
        emit linesDropped(row);
}

TFrameListDelegate::TFrameListDelegate(TFrameListBox* list) : QStyledItemDelegate(list), list_(list) {}

QSize TFrameListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Every line has the same height, which matches setUniformItemSizes in the constructor.
    size.setHeight(kItemHeight);
    return size;
}

void TFrameListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    const int h = r.height();
    const FrameDocument& document = list_->document();
    if (const FrameRecord* record = document.find(index.row())) {
        const StoredPictureInfo info = storedPictureInfo(record->pixels);
        const Rect t = ListThumbnailRect(Rect{r.left(), r.top(), r.left() + r.width(), r.top() + h}, info.width,
                                         info.height);
        // An a below 4 leaves an empty rect, for example in a very narrow line, and then no
        // thumbnail is drawn.
        if (!t.isEmpty() && info.width > 0 && info.height > 0) {
            const QImage thumbnail = list_->thumbnails().thumbnail(index.row(), QSize(t.width(), t.height()));
            painter->drawImage(QPoint(t.left, t.top), thumbnail);
        }
    }
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->setFont(option.font);
    // The text starts at 2 * h + 4 whatever width the thumbnail got, so the text column lines up
    // on every line. std::max keeps the width at 0 or more on narrow views.
    const QRect textRect(r.left() + 2 * h + 4, r.top(), std::max(0, r.right() - (r.left() + 2 * h + 4)), h);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

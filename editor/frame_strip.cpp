/*
 * A horizontal QListView over the FrameDocument model. It shares the document's selection model,
 * so the strip and List select together. Every item has one size, taken from shownFrameSize; the
 * delegate's sizeHint and frameRect both use it. relayout makes the view ask for that size again
 * whenever the frames, the zoom or (when zoomed) the height change. The delegate paints thumbnails
 * at the shown size. Mouse and wheel events go through frameAt and come out as signals carrying a
 * row. framesMovedOnScreen is emitted after each layout or scroll change.
 */
#include "editor/frame_strip.h"

#include "editor/editor_messages.h"
#include "editor/frames/frame_document.h"
#include "editor/frames/frame_thumbnails.h"
#include "editor/own_drag_drop.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

TFrameStrip::TFrameStrip(FrameDocument& document, FrameThumbnails& thumbnails, QWidget* parent)
    : QListView(parent), document_(document), thumbnails_(thumbnails)
{
    setModel(&document);
    // With the document's own selection model, a selection made here shows in List as well, and
    // the other way round.
    setSelectionModel(document.selectionModel());
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setSpacing(0);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Frames sit in a single row, so only sideways scrolling is needed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setFrameShape(QFrame::NoFrame);
    // The delegate is parented to the strip, which deletes it.
    setItemDelegate(new TFrameStripDelegate(this));
    // The frame size can change with the frames (the first frame fixes it).
    connect(&document, &FrameDocument::framesChanged, this, &TFrameStrip::relayout);
    // A reset replaces every frame, so the size may change just as with framesChanged.
    connect(&document, &QAbstractItemModel::modelReset, this, &TFrameStrip::relayout);
}

void TFrameStrip::setZoom(int zoom)
{
    // kOwnSize is kept as it is; other values are clamped, so 10 becomes 25 and 150 becomes 100.
    // An unchanged zoom skips the relayout.
    zoom = zoom == kOwnSize ? kOwnSize : std::clamp(zoom, 25, 100);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    relayout();
}

QSize TFrameStrip::shownFrameSize() const
{
    // A minimum of 1 keeps the aspect division below from dividing by zero while the document has
    // no frame size.
    const int width = std::max(1, document_.frameSize().width());
    const int height = std::max(1, document_.frameSize().height());
    if (zoom_ == kOwnSize)
        return QSize(width, height);
    // A viewport 120 high at zoom 50 gives 60, but never less than 8.
    const int shownHeight = std::max(8, viewport()->height() * zoom_ / 100);
    // The aspect is kept: a 320x240 frame shown 60 high becomes 80 wide. The 64-bit product avoids
    // overflow.
    const int shownWidth = std::max(1, int(std::int64_t(shownHeight) * width / height));
    return QSize(shownWidth, shownHeight);
}

// An out-of-range index gives an empty rect. The item rect includes the gap, so its size is
// replaced by the frame's shown size.
QRect TFrameStrip::frameRect(int index) const
{
    if (index < 0 || index >= document_.count())
        return {};
    const QRect item = visualRect(document_.index(index));
    return QRect(item.topLeft(), shownFrameSize());
}

int TFrameStrip::frameAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    // A point in the gap to the right of a frame hits the item but not the frame, so it counts as
    // no frame.
    if (!index.isValid() || !frameRect(index.row()).contains(pos))
        return -1;
    return index.row();
}

void TFrameStrip::relayout()
{
    // Items all have one size, which the view keeps until it is told again.
    setUniformItemSizes(false);
    setUniformItemSizes(true);
    // Lays the items out again with the freshly queried size, then repaints.
    doItemsLayout();
    viewport()->update();
    emit framesMovedOnScreen();
}

void TFrameStrip::paintEvent(QPaintEvent* event)
{
    // An empty strip draws the hint in place of any items.
    if (document_.count() == 0) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, editormsg::EmptyStripHint);
        return;
    }
    QListView::paintEvent(event);
}

void TFrameStrip::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Zoomed sizes follow the viewport height, so a resize needs a relayout. At own size only the
    // visible positions change.
    if (zoom_ != kOwnSize)
        relayout();
    else
        emit framesMovedOnScreen();
}

void TFrameStrip::wheelEvent(QWheelEvent* event)
{
    // Ctrl with the wheel zooms; the wheel alone scrolls sideways.
    if (event->modifiers() & Qt::ControlModifier) {
        // Each wheel event moves 25 points, whatever its magnitude. A vertical delta of 0, as from
        // a sideways wheel, zooms out.
        const int step = event->angleDelta().y() > 0 ? 25 : -25;
        // From own size the step starts at 100, so zooming out gives 75 and zooming in switches to
        // 100.
        const int from = zoom_ == kOwnSize ? 100 : zoom_;
        setZoom(std::clamp(from + step, 25, 100));
        event->accept();
        return;
    }
    // The vertical delta is preferred; the horizontal one is used only when the vertical is 0.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // Subtracting makes the wheel turned forward scroll towards the first frame. In ScrollPerPixel
    // mode one delta unit is one pixel.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta);
    event->accept();
}

void TFrameStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a hit on a frame is reported; the event is accepted either way.
    const int index = frameAt(event->position().toPoint());
    if (index >= 0)
        emit frameDoubleClicked(index);
    event->accept();
}

void TFrameStrip::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = frameAt(event->pos());
    if (index >= 0)
        emit frameContextMenu(index, event->globalPos());
    event->accept();
}

// Only frames of this strip; files dropped from elsewhere go on to the window.
void TFrameStrip::dragEnterEvent(QDragEnterEvent* event) { acceptOwnDrag(this, event); }

void TFrameStrip::dragMoveEvent(QDragMoveEvent* event) { acceptOwnDrag(this, event); }

void TFrameStrip::dropEvent(QDropEvent* event)
{
    // takeOwnDrop gives the target row, or a negative value when there is no drop to report.
    if (const int row = takeOwnDrop(this, event); row >= 0)
        emit framesDropped(row);
}

void TFrameStrip::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // Scrolling moves every frame on screen, so listeners that place things over frames must
    // update.
    emit framesMovedOnScreen();
}

TFrameStripDelegate::TFrameStripDelegate(TFrameStrip* strip) : QStyledItemDelegate(strip), strip_(strip) {}

QSize TFrameStripDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    const QSize shown = strip_->shownFrameSize();
    // The gap lies to the right of each frame: a 80x60 frame takes an 85x60 item.
    return QSize(shown.width() + TFrameStrip::kGap, shown.height());
}

void TFrameStripDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize shown = strip_->shownFrameSize();
    const QRect target(option.rect.topLeft(), shown);
    // The frame's transparency flag chooses whether the thumbnail leaves its transparent pixels
    // out.
    const bool keyed = strip_->document().transparent(index.row());
    const QImage thumbnail = strip_->thumbnails().thumbnail(index.row(), shown, keyed);
    painter->drawImage(target.topLeft(), thumbnail);
    if (option.state & QStyle::State_Selected) {
        painter->save();
        QPen pen(option.palette.highlight().color(), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // The rect is inset so the 3-pixel outline falls on the picture's own area.
        painter->drawRect(target.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

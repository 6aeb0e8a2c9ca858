#pragma once
// Dragging frames inside one view of the frame document (the strip, List): a view takes only
// its own drags, so files dragged from a file manager go on to the window, and a drop only
// tells where it fell, because the document moves the frames and the view must remove nothing
// afterwards.

#include <QAbstractItemView>
#include <QDropEvent>

// For dragEnterEvent and dragMoveEvent: accepted when the drag comes from view itself.
inline void acceptOwnDrag(QAbstractItemView* view, QDropEvent* event)
{
    if (event->source() == view)
        event->acceptProposedAction();
    else
        event->ignore();
}

// For dropEvent: the row a drag of view's own fell on; -1 when it fell on no row or came from
// elsewhere (then ignored).
inline int takeOwnDrop(QAbstractItemView* view, QDropEvent* event)
{
    if (event->source() != view) {
        event->ignore();
        return -1;
    }
    const QModelIndex target = view->indexAt(event->position().toPoint());
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    return target.isValid() ? target.row() : -1;
}

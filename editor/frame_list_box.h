#pragma once
// The frame list box List: a view of the frame document, one line per frame ("name=delay") with
// the frame's thumbnail. Lines are selected as in any list (click, Shift+click for a range,
// Ctrl+click for one more, Ctrl+A for all), share their selection with the strip, and the
// selected lines (or the current one) move by dragging them onto another line.

#include "platform/geometry.h"

#include <QListView>
#include <QStyledItemDelegate>

#include <functional>

class FrameDocument;
class FrameThumbnails;

// Where a line of item rectangle itemRect draws the thumbnail of a bitmap of w by h: the height
// of the line less 2 pixels at top and bottom; twice the line height less 4 wide for pictures at
// least twice as wide as tall or not higher than 32, else the line height times the aspect
// (rounded) less 4.
Rect ListThumbnailRect(const Rect& itemRect, int w, int h);

class TFrameListBox : public QListView {
    Q_OBJECT
public:
    TFrameListBox(FrameDocument& document, FrameThumbnails& thumbnails, QWidget* parent = nullptr);

    FrameDocument& document() { return document_; }
    FrameThumbnails& thumbnails() { return thumbnails_; }

    // Conveniences over the document for the lines: their count, the current line (-1: none)
    // and its change, the text of a line.
    int count() const;
    int currentRow() const;
    void setCurrentRow(int row);
    QString lineText(int row) const;

signals:
    // Lines were dropped at row (the drag's lines move there).
    void linesDropped(int row);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    FrameDocument& document_;
    FrameThumbnails& thumbnails_;
};

// Draws a line: the thumbnail stretched into ListThumbnailRect and the text at twice the line
// height plus 4; selected lines in the highlight colours.
class TFrameListDelegate : public QStyledItemDelegate {
public:
    explicit TFrameListDelegate(TFrameListBox* list);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kItemHeight = 32;

private:
    TFrameListBox* list_;
};

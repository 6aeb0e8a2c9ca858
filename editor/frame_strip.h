#pragma once
// The frame strip: the frames side by side at the top of the main window, a view of the frame
// document sharing its selection with List. Each frame is drawn from a thumbnail made once per
// change of its picture, at the strip's zoom: its own size, as the frames have always shown, or
// 25 % to 100 % of the strip's height. Only the frames in view are painted, so thousands of
// frames scroll as smoothly as a few. Frames are selected as in a list (click, Shift+click,
// Ctrl+click), moved by dragging, and an empty strip says how to fill it.

#include <QListView>
#include <QStyledItemDelegate>

class FrameDocument;
class FrameThumbnails;

class TFrameStrip : public QListView {
    Q_OBJECT
public:
    // The zoom that shows every frame at its own size.
    static constexpr int kOwnSize = 0;
    // Space between two frames.
    static constexpr int kGap = 5;

    TFrameStrip(FrameDocument& document, FrameThumbnails& thumbnails, QWidget* parent = nullptr);

    FrameDocument& document() { return document_; }
    FrameThumbnails& thumbnails() { return thumbnails_; }

    // kOwnSize, or 25..100 (percent of the strip's height; other values are brought into it).
    int zoom() const { return zoom_; }
    void setZoom(int zoom);
    // The size a frame is drawn at with the zoom and the strip's height now.
    QSize shownFrameSize() const;
    // Where frame index is drawn, in viewport coordinates (the frame without the gap).
    QRect frameRect(int index) const;
    // The frame at a viewport position; -1 for none.
    int frameAt(const QPoint& pos) const;

signals:
    void frameDoubleClicked(int index);
    void frameContextMenu(int index, const QPoint& globalPos);
    // Frames were dropped onto the frame at row.
    void framesDropped(int row);
    // The frames moved on the screen (scrolled, zoomed, laid out again).
    void framesMovedOnScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();

    FrameDocument& document_;
    FrameThumbnails& thumbnails_;
    int zoom_ = 100;
};

// Draws a frame of the strip: its thumbnail (transparent pixels left out) with a frame around it
// when it is selected.
class TFrameStripDelegate : public QStyledItemDelegate {
public:
    explicit TFrameStripDelegate(TFrameStrip* strip);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TFrameStrip* strip_;
};

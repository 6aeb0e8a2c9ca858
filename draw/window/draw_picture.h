#pragma once
// The picture being edited in the Draw window (`pic`): an image control that shows its bitmap at
// one pixel per pixel and sizes itself to it. Drawing on the bitmap's canvas repaints the
// control; a bitmap given a new size (a zoom, a new frame) resizes it.
//
// It reports the mouse like every control of the Draw window (TMouseControl); the window turns
// that into the raster tools' work.

#include "draw/mouse_control.h"
#include "platform/bitmap.h"

class TDrawPicture : public TMouseControl {
    Q_OBJECT
public:
    explicit TDrawPicture(QWidget* parent = nullptr);
    ~TDrawPicture() override;

    // The picture; its canvas carries the window's pen, brush and font.
    Bitmap& bitmap() { return bitmap_; }
    const Bitmap& bitmap() const { return bitmap_; }

    // The picture of width by height with picture drawn at 0,0, all of its pixels (a transparent
    // picture's transparent colour included); the canvas keeps its pen, brush and font.
    void loadPicture(const Bitmap& picture);

signals:
    // The bitmap took another size.
    void resized(TDrawPicture* sender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void bitmapChanged();

    Bitmap bitmap_;
};

#pragma once
// The frame preview: one frame at its place on the logical screen, the screen drawn as a
// checkerboard so that transparent pixels show as such, with a dotted rectangle round the
// screen and, when it differs, round the frame. The box is as large as the logical screen plus
// a margin, but only the part being repainted is drawn: a file that declares a screen of
// 65535 x 65535 costs nothing beyond the frame's own pixels.

#include "platform/geometry.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TGIFSubImage;

class TFrameView : public QWidget {
    Q_OBJECT
public:
    explicit TFrameView(QWidget* parent = nullptr);

    // Shows frame (null: nothing) on a screen of screenWidth x screenHeight.
    void setFrame(TGIFSubImage* frame, int screenWidth, int screenHeight);
    TGIFSubImage* frame() const { return frame_; }
    // The screen as the animation shows it after the frame, drawn instead of the checkerboard
    // and the frame alone (a null image: the frame alone).
    void setComposed(const QImage& screen);
    bool showsComposed() const { return !composed_.isNull(); }
    // Each pixel drawn zoom x zoom (1 to 16).
    void setZoom(int zoom);
    int zoom() const { return zoom_; }
    // The frame's pixels with transparency, as painted (empty without a frame).
    const QImage& picture() const { return picture_; }

    QSize sizeHint() const override;

    // The pixel under the mouse: index and colour, or index -1 when the mouse left the frame.
    std::function<void(int index, QRgb color)> onColorInfo;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TGIFSubImage* frame_ = nullptr;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int zoom_ = 1;
    QImage picture_;
    QImage composed_;
};

// The picture of a frame from its pixel indexes and active colour table: transparent where the
// frame's graphic control extension names a transparent index; indexes past the table show the
// first colour, as the library renders them. Empty for a frame without pixels.
QImage framePicture(TGIFSubImage& frame);

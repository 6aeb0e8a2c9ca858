#pragma once
// The animated preview: the image's painter plays onto a bitmap this control owns and every
// change of that bitmap repaints the control. The bitmap is the logical screen's size, or the
// size of the visible area when the animation is stretched or tiled over it, and never larger
// than kMaxAnimationPixels: a larger screen plays scaled down by a whole divisor, so a file that
// declares a huge screen is never given a bitmap of that size.

#include "gif/gif_types.h"
#include "platform/bitmap.h"

#include <QImage>
#include <QWidget>

class TGIFImage;

class TAnimationView : public QWidget {
    Q_OBJECT
public:
    explicit TAnimationView(QWidget* parent = nullptr);
    ~TAnimationView() override;

    // The image to play (null: none). The painters of the image shown before are stopped.
    void setImage(TGIFImage* gif);
    TGIFImage* image() const { return gif_; }
    // A picture under the animation, at the top left or tiled; a null picture removes it.
    void setBackground(const QImage& picture, bool tiled);
    // Stops the painters and starts again with options on a new bitmap: the visible area's size
    // with fill, otherwise the logical screen (scaled down when too large).
    void play(TGIFPaintOptions options, bool fill, QSize visibleArea);
    // Stops the image's painters; the last picture stays.
    void stop();
    // Nothing shown; painters stopped.
    void clear();

    // Each pixel of the bitmap drawn zoom x zoom (1 to 16).
    void setZoom(int zoom);
    int zoom() const { return zoom_; }

    // 1 at full size; d when the screen is shown at 1:d.
    int divisor() const { return divisor_; }
    const Bitmap& surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGIFImage* gif_ = nullptr;
    Bitmap surface_;
    QImage background_;
    bool tiledBackground_ = false;
    int divisor_ = 1;
    int zoom_ = 1;
    bool fill_ = false;
};

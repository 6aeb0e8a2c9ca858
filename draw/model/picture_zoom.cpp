/*
 * Resizes a picture by bilinear resampling in 15-bit fixed point. zoomPicture checks the target
 * size against the zoom and bitmap limits before anything is allocated. It then converts a copy to
 * 24 bits, fills a new bitmap of the target size through ResampleBilinear and moves that bitmap
 * into the picture. pictureAtFrameSize calls it with factor 1 only when the size differs.
 */
#include "draw/model/picture_zoom.h"

#include "draw/model/draw_messages.h"

#include <QString>

void ResampleBilinear(const Bitmap& S, Bitmap& D)
{
    if (S.pixelFormat() != pf24bit || D.pixelFormat() != pf24bit)
        throw EInvalidGraphic("ResampleBilinear needs 24-bit bitmaps");
    const std::int64_t sw = S.width(), sh = S.height();
    const std::int64_t dw = D.width(), dh = D.height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    constexpr std::int64_t one = 32768;
    // Example: 4 source columns into 8 gives xstep = 3 × 32768 / 8 = 12288, so x = 7 lands at sx =
    // 86016, column 2 with fraction 20480 (0.625), short of column 3.
    const std::int64_t xstep = ((sw - 1) * one) / dw;
    const std::int64_t ystep = ((sh - 1) * one) / dh;
    for (std::int64_t y = 0; y < dh; ++y) {
        const std::int64_t sy = y * ystep;
        const std::int64_t r0 = sy >> 15;
        // The neighbour row is clamped to the last row, which matters for a one-row source, where
        // ystep is 0 and r0 + 1 would be past the end.
        const std::int64_t r1 = r0 + 1 < sh ? r0 + 1 : r0;
        const std::int64_t fy = sy & (one - 1);
        const std::uint8_t* row0 = S.scanLine(int(r0));
        const std::uint8_t* row1 = S.scanLine(int(r1));
        std::uint8_t* out = D.scanLine(int(y));
        for (std::int64_t x = 0; x < dw; ++x) {
            const std::int64_t sx = x * xstep;
            const std::int64_t c0 = sx >> 15;
            const std::int64_t c1 = c0 + 1 < sw ? c0 + 1 : c0;
            const std::int64_t fx = sx & (one - 1);
            // The four weights add up to exactly 32768, because w00 and w10 are derived by
            // subtraction, so the weighted sum shifted right by 15 never exceeds 255.
            const std::int64_t w01 = (fx * (one - fy)) >> 15;
            const std::int64_t w00 = (one - fy) - w01;
            const std::int64_t w11 = (fx * fy) >> 15;
            const std::int64_t w10 = fy - w11;
            for (int b = 0; b < 3; ++b) {
                const std::int64_t v = w00 * row0[c0 * 3 + b] + w01 * row0[c1 * 3 + b] + w10 * row1[c0 * 3 + b] +
                                       w11 * row1[c1 * 3 + b];
                out[x * 3 + b] = std::uint8_t(v >> 15);
            }
        }
    }
    // The change is reported once, after all rows are written.
    D.changed();
}

void zoomPicture(Bitmap& picture, int frameWidth, int frameHeight, int factor)
{
    const std::int64_t w = std::int64_t(frameWidth) * factor;
    const std::int64_t h = std::int64_t(frameHeight) * factor;
    // The zoom limit applies only above factor 1, so x1 at the frame's own size passes here and is
    // bounded only by the bitmap limits.
    const bool tooLarge = factor > 1 && w * h > kMaxZoomPixels;
    // Negative w or h catch a negative frame size or factor. The message gets the factor, the size
    // and the limit in megapixels (2^26 >> 20 = 64).
    if (tooLarge || w < 0 || h < 0 || w > Bitmap::kMaxDimension || h > Bitmap::kMaxDimension ||
        w * h > Bitmap::kMaxPixels)
        throw EDrawError(QString::fromLatin1(drawmsg::ZoomTooLarge)
                             .arg(factor)
                             .arg(w)
                             .arg(h)
                             .arg(kMaxZoomPixels >> 20)
                             .toStdString());
    // Conversion and resampling work on a copy and a new bitmap, so a failure before the move
    // leaves the picture untouched.
    Bitmap source = picture;
    source.setPixelFormat(pf24bit);
    Bitmap zoomed(int(w), int(h), pf24bit);
    ResampleBilinear(source, zoomed);
    picture = std::move(zoomed);
    picture.changed();
}

void pictureAtFrameSize(Bitmap& picture, int frameWidth, int frameHeight)
{
    // An equal size returns before any resampling, because a same-size pass would shift and blur
    // the pixels.
    if (picture.width() == frameWidth && picture.height() == frameHeight)
        return;
    zoomPicture(picture, frameWidth, frameHeight, 1);
}

#pragma once
// The Draw window's zoom: the picture resampled bilinearly to 1, 2 or 4 times the animation's
// frame size, and back to the frame size when the picture is handed back.
//
// ResampleBilinear works in 15-bit fixed point: the step is ((source size − 1) × 32768) div
// destination size, so the last destination pixel lands short of the last source pixel and a
// pass at the same size is not the identity (it shifts and smooths the picture a little). Its
// arithmetic is 64-bit, so pictures up to the bitmap limit never overflow.
//
// Memory: zooming never makes a picture of more than kMaxZoomPixels (x1, the frame's own size,
// is always allowed); a larger zoom is refused with a message before anything is allocated.

#include "platform/bitmap.h"

#include <cstdint>

// The largest picture x2 and x4 make: 64 megapixels (192 MiB at 24 bits).
inline constexpr std::int64_t kMaxZoomPixels = std::int64_t(1) << 26;

// Fills the 24-bit destination D (of the size it has) from the 24-bit source S. A source or a
// destination without pixels leaves D as it is. Throws EInvalidGraphic for bitmaps that are not
// 24-bit.
void ResampleBilinear(const Bitmap& S, Bitmap& D);

// The picture replaced by a 24-bit picture of factor times the frame size, resampled from a
// 24-bit copy of it. Always relative to the frame size, never to the picture's current size.
// Throws EDrawError (picture unchanged) when the result would exceed kMaxZoomPixels for a
// factor above 1, or when the frame size is not a size a bitmap can have.
void zoomPicture(Bitmap& picture, int frameWidth, int frameHeight, int factor);

// The picture brought back to the frame size for the hand-back to the frame: resampled
// ("x1") when its size differs; at the frame size already, its pixels are kept exactly.
void pictureAtFrameSize(Bitmap& picture, int frameWidth, int frameHeight);

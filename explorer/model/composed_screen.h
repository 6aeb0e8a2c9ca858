#pragma once
// The logical screen as the animation shows it right after one of its images: the images
// before it drawn with their disposals and transparency, then the image itself. The image view
// shows it on request, so that a partial image can be seen in the picture it belongs to.
//
// The screen's size comes from the file: a screen larger than kMaxAnimationPixels is not
// composed (an empty bitmap is returned) and the view shows the image alone.

#include "platform/bitmap.h"

class TGIFImage;

// The screen after image index (24 bits, the painter's background colour behind); empty when
// the screen is too large, the index out of range or the image has no frames.
Bitmap composedScreen(TGIFImage& image, int index);

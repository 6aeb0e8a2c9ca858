#pragma once
// Frames and images of a GIF as plain bitmaps, for callers that want a picture rather than the
// model: the editor's hand-off of frames, the colour reduction window, tests.

#include "platform/bitmap.h"

class TGIFImage;

// Frame index of gif converted to a bitmap on its own (not composed over earlier frames).
Bitmap frameBitmap(TGIFImage& gif, int index);
// The picture of an image (the reduced picture of a bitmap assigned to it).
Bitmap imageBitmap(TGIFImage& gif);

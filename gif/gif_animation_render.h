#pragma once
// The frames of an animation as the preview's painter shows them, rendered at once without
// waiting: the logical screen after each frame shown, with the wait that follows it.
//
// Everything that shows an animation's frames as still pictures (zoetra-cli render, opening an
// animation as editor frames, GIF inputs of zoetra-cli assemble) goes through this one pass, so
// they agree pixel for pixel with each other and with the painter.

#include "platform/bitmap.h"
#include "platform/color.h"

#include <functional>
#include <vector>

class TGIFImage;

struct TGIFRenderedFrame {
    int index = 0;      // frame number in the image
    int delay = -1;     // delay of the frame's graphic control extension as stored; -1 without one
    int delayUnits = 0; // hundredths of a second the painter waits after it (speed 100)
    int delayMilliseconds = 0;
    Bitmap screen;      // the logical screen, 24 bits
};

struct TGIFAnimationRender {
    std::vector<TGIFRenderedFrame> frames;
    // The loop extension: -1 without one; its Loops otherwise (0 = without end).
    int loops = -1;
    // The frame carrying the loop extension, where every repeat starts.
    int loopStart = 0;
};

// Receives each frame as soon as it is rendered; its screen is a copy the receiver may move
// away. Returning false ends the pass there.
using TGIFFrameShown = std::function<bool(TGIFRenderedFrame& frame)>;

// The frames RenderAnimation hands on: one for every image, none when the logical screen is empty.
int RenderedFrameCount(const TGIFImage& image);

// One pass over the frames as a threaded painter with poTransparent plays it onto a canvas of
// the logical screen's size filled with background (clNone: the colour the painter chooses).
// A frame without pixels (zero-sized, or its image data missing) shows the screen unchanged for
// its delay.
TGIFAnimationRender RenderAnimation(TGIFImage& image, TColor background = clNone);

// The same pass, handing every frame to shown instead of keeping them all, so a caller that
// keeps only some, or converts each at once, holds one screen at a time. The result has the
// loop extension's figures and no frames. A frame's rendered bitmap that the pass had to make
// is dropped again after painting (the image keeps no second copy of every frame).
TGIFAnimationRender RenderAnimation(TGIFImage& image, TColor background, const TGIFFrameShown& shown);

#pragma once
// GifStreamWriter: an animated GIF written frame by frame as the frames are made, so that an
// animation of any length needs the memory of a few frames only (the GIF model holds every
// frame's indexes until it is saved, which a long video cannot afford).
//
// The first frame's palette becomes the global colour table; a later frame with the same
// palette uses it, any other frame carries its own table. The first frame carries the looping
// extension; every frame a graphic control extension with its delay.
//
// Optimizing (the optimizer's merge and crop, done on the fly): each frame is compared, colour
// by colour, with the picture the frames before leave on the screen. A frame that changes
// nothing adds its delay to the frame before (which is why one frame is always held back until
// the next one is known); otherwise only the rectangle round the changed pixels is written,
// and within it the unchanged pixels become transparent when the frame's table has an entry to
// spare for them. Frames are then left in place (disposal 1).

#include "platform/bitmap.h"
#include "platform/palette.h"
#include "platform/stream.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGIFImage;

class GifStreamWriter {
public:
    // loopCount 0: forever.
    GifStreamWriter(Stream& out, int width, int height, bool optimize, int loopCount = 0);
    ~GifStreamWriter();
    GifStreamWriter(const GifStreamWriter&) = delete;
    GifStreamWriter& operator=(const GifStreamWriter&) = delete;

    // frame: an 8-bit bitmap of the writer's size whose palette holds its colours (at most 256).
    // delay in hundredths of a second, kept within 1..65535.
    void addFrame(const Bitmap& frame, int delay);
    // Writes the frame held back and the trailer. Without any frame there is nothing to write
    // and the stream stays empty.
    void finish();

    // Frames written or held so far (a frame merged into the one before does not count).
    int frameCount() const { return frames_; }

private:
    struct Pending;
    void writePending();

    Stream& out_;
    int width_;
    int height_;
    bool optimize_;
    int loopCount_;
    std::unique_ptr<TGIFImage> image_; // the header and the global table; frames pass through it
    Palette global_;
    bool headerWritten_ = false;
    std::unique_ptr<Pending> pending_;
    std::vector<std::uint32_t> screen_; // colours on the screen after the frames so far (optimizing)
    int frames_ = 0;
    bool finished_ = false;
};

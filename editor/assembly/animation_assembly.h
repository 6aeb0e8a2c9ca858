#pragma once
// Assembling frames into one animated GIF: each frame is copied, reduced to at most 256
// colours and added with its delay and transparency; the first frame carries the looping
// extension; the colour tables are merged and, when asked, repeated pixels between frames are
// optimized away.
//
// One palette for the whole animation: instead of a palette per frame, which leaves up to 256
// colours per frame to fight over the 256 entries of the merged table, one palette is made from
// the pixels of every frame before the first is reduced (the variance quantizer) and every frame
// is reduced to it. It holds 255 colours when a frame is transparent or merging needs an entry
// for transparency, 256 otherwise, so the merged table takes every colour unchanged.
//
// Memory: the frames are read one at a time from an AssemblyFrameSource (twice with one palette:
// once for the palette, once to reduce), so a source that makes its frames on demand (the
// images of a long GIF) never holds them together. Each reduced frame goes into the GIF at once;
// the GIF keeps only a budget of frames decoded and the others coded (gif_frame_cache.h), and
// merging, cropping and writing go frame by frame. The file cannot be written frame by frame as
// frames are reduced: the merged table, ordered by how often every frame uses each colour,
// stands in front of the first frame.

#include "color/reduction_types.h"
#include "platform/bitmap.h"
#include "platform/palette.h"

#include <cstdint>
#include <functional>
#include <vector>

class TGIFImage;
class TGIFSubImage;

struct AssemblyFrame {
    const Bitmap* bitmap = nullptr;
    bool transparent = false;
    int delay = 10; // hundredths of a second; stored in 16 bits
};

struct AssemblyOptions {
    int loopCount = 0; // 0: forever; the low 16 bits are written
    bool merge = false;
    bool crop = false;
    // Reduces the work copy of a frame in place (the colour reduction window's ReduceFrame or
    // the command line's choice). Required unless animationPalette is set.
    std::function<void(Bitmap& work)> reduce;
    // One palette for the whole animation (see above); every frame is then reduced to it with
    // paletteDither, and reduce is not called.
    bool animationPalette = false;
    TDitherMethod paletteDither = dtFloydSteinberg;
    // Dithering that holds still, with the animation palette: a pixel whose colour did not change
    // since the frame before keeps that frame's index and the error diffusion runs over the
    // changed pixels only, so unchanged areas are identical and merge and crop leave them out.
    bool stableDither = false;
    // The palette and dither method reduce last applied, for the optimizer.
    std::function<TReductionMethod()> chosenPaletteMethod;
    std::function<TDitherMethod()> chosenDitherMethod;
    // Called with each reduced frame before it is added (the editor shows it).
    std::function<void(const Bitmap& reduced)> frameReduced;
};

// The frames of an animation, read one at a time in order, as often as the reader needs.
class AssemblyFrameSource {
public:
    virtual ~AssemblyFrameSource() = default;
    // Calls visit with every frame in order (a frame without bitmap is passed over by the
    // assembly). The bitmap is valid during its call only, unless framesOutliveVisit.
    virtual void forEachFrame(const std::function<void(const AssemblyFrame& frame)>& visit) = 0;
    // The pixels of all frames, known without making them.
    virtual std::int64_t totalPixels() = 0;
    // Whether every frame's bitmap stays valid, unchanged, while the assembly runs.
    virtual bool framesOutliveVisit() const { return false; }
};

// Frames the caller holds (the editor's frames).
class AssemblyFrameList : public AssemblyFrameSource {
public:
    explicit AssemblyFrameList(const std::vector<AssemblyFrame>& frames) : frames_(frames) {}
    void forEachFrame(const std::function<void(const AssemblyFrame& frame)>& visit) override;
    std::int64_t totalPixels() override;
    bool framesOutliveVisit() const override { return true; }

private:
    const std::vector<AssemblyFrame>& frames_;
};

// Builds the animation into gif (which should be empty). work is the one scratch bitmap that
// holds each frame's copy in turn; it ends holding the last frame as reduced. Errors pass on and
// leave in gif what was built so far.
void assembleAnimation(TGIFImage& gif, AssemblyFrameSource& frames, const AssemblyOptions& options, Bitmap& work);
void assembleAnimation(TGIFImage& gif, const std::vector<AssemblyFrame>& frames, const AssemblyOptions& options,
                       Bitmap& work);

// The palette of the whole animation: at most count colours (1..256) from the pixels of every
// frame, leaving out the transparent colour of transparent frames; many pixels are sampled.
Palette makeAnimationPalette(const std::vector<AssemblyFrame>& frames, int count);
// The same read from a source, of 255 colours when a frame is transparent or leaveRoom (an
// entry for the transparency merging makes), else 256.
Palette makeAnimationPalette(AssemblyFrameSource& frames, bool leaveRoom);

// Adds bitmap as a new frame with exactly one graphic control extension (delay; transparency
// through the frame's bottom-left pixel, which a bitmap marked transparent has on an entry of its
// own); the first frame also gets the looping extension, in front of it. Returns its index.
int AddToAnimation(TGIFImage& gif, const Bitmap& bitmap, bool transparent, int delay, int loopCount);

// Colour index of the pixel at column 0 of the frame's last row.
int BottomLeftIndex(TGIFSubImage& frame);

// Byte size of the image written as a GIF stream (0 for an image without frames).
std::int64_t gifStreamSize(const TGIFImage& gif);

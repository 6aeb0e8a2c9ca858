#pragma once
// TGIFImage: a whole GIF file in memory, a graphic of the platform.

#include "gif/gif_defaults.h"
#include "gif/gif_frame_cache.h"
#include "gif/gif_header.h"
#include "gif/gif_image_list.h"
#include "gif/gif_types.h"
#include "platform/graphic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Bitmap;
class Canvas;
class Palette;
class TGIFPainter;
class TGIFCodedStore;
class TGIFPainterClock;
class TGIFSubImage;

class TGIFImage : public Graphic, public TGIFObject {
public:
    // Events of the painters, with the painter as sender.
    using TGIFPaintEvent = std::function<void(TGIFPainter& sender)>;

    // Copies the library defaults; the image is empty.
    TGIFImage();
    ~TGIFImage() override;
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    // Graphic
    int width() const override { return GetWidth(); }
    int height() const override { return GetHeight(); }
    bool empty() const override { return GetEmpty(); }
    // The platform's drawing entry: Draw.
    void draw(Canvas& canvas, const Rect& rect) const override;
    void loadFromStream(Stream& stream) override { LoadFromStream(stream); }
    void saveToStream(Stream& stream) const override { SaveToStream(stream); }
    std::unique_ptr<Graphic> clone() const override;

    // Reads a GIF stream. On an error the stream goes back to where reading began, the frames
    // read completely stay in the image and the error passes on. Every frame's image data is
    // decoded while it is read, so every warning and error is reported here; the frames keep it
    // coded and hold decoded pixels only while the FrameCache has room.
    void LoadFromStream(Stream& stream);
    // Writes the image as a GIF stream ("Unsupported GIF version" without frames).
    void SaveToStream(Stream& stream) const;
    // The platform's storing of graphic data: SaveToStream.
    void WriteData(Stream& stream) const { SaveToStream(stream); }

    // Header, options (not ReductionBits, Encoding, AnimationSpeed) and copies of all frames.
    void Assign(const TGIFImage& source);
    void Clear();
    // Appends the frame (made for this image) and takes ownership; returns its index.
    int Add(std::unique_ptr<TGIFSubImage> frame);
    // A new frame converted from a bitmap or another graphic (TGIFSubImage::Assign); a GIF
    // image adds copies of its frames' first frame.
    int Add(const Graphic& source);
    // Clears and takes a single frame made from the graphic (another TGIFImage: Assign).
    void AssignGraphic(const Graphic& source);
    // Receives GetBitmap.
    void AssignTo(::Bitmap& destination);

    // The logical screen with frame 0 (none without frames), cached in CachedBitmap.
    ::Bitmap* GetBitmap();
    // CachedBitmap, or a new one of the logical screen's size with the image's palette.
    ::Bitmap* NewBitmap();
    // Draws one frame still, or starts the image's painter for an animation.
    void Draw(Canvas& canvas, const Rect& rect);
    // poDither set, and poAutoDither unset or a low-colour display.
    bool DitherNeeded() const;

    // Clipboard: the GIF file bytes under GIFClipboardMimeType plus an image of GetBitmap.
    // Nothing for an empty image.
    void SaveToClipboard() const;
    // GIF bytes, or else an image, from the clipboard; "Unsupported clipboard format" otherwise.
    void LoadFromClipboard();

    TGIFFormatVersion RequiredVersion() const;
    int BitsPerPixel() const;
    int ColorResolution() const;
    // Colour of BackgroundIndex in the global table.
    TColor BackgroundColor();

    int GetWidth() const { return header_->ScreenWidth; }
    int GetHeight() const { return header_->ScreenHeight; }
    // Every frame must fit; otherwise "Image width (height) too small for contained frames".
    void SetWidth(int value);
    void SetHeight(int value);
    bool GetEmpty() const { return images_.IsEmpty(); }

    // Raises OnWarning when assigned.
    virtual void Warning(const TGIFObject* sender, int severity, const std::string& message) const;

    // Painters (gif_image_painters.cpp), all on the user-interface thread. The image owns its painters
    // (Painters) and frees a threaded one only here, once its thread has ended.
    //
    // Starts a painter of the frames on canvas and rect; none for an empty image or rectangle.
    // A threaded painter is returned suspended (Resume starts it) and stays valid until the
    // image next starts or stops painters after it has ended; an unthreaded one plays at once,
    // is freed and none is returned (what ended it with an error is thrown again here).
    // *reference (when given) names the painter while it runs. Ended threaded painters are
    // freed first.
    TGIFPainter* StartPainter(TGIFPainter** reference, Canvas& canvas, TGIFPaintOptions options, const Rect& rect);
    // Stops every painter, waits for the threaded ones to end, serving their calls to this
    // thread, and frees them. Called from a handler of a threaded painter, it stops that one
    // without waiting for it (it cannot end before its handler returns; it ends right after,
    // without looking at the frames again) and leaves it to be freed later.
    void StopPainters();
    // Stops the DrawPainter, waits for it and frees it; then drops the cached picture.
    void StopDrawing();
    // Asks the DrawPainter to stop (without waiting) and drops the cached picture.
    void FreeBitmap();
    // Stops the DrawPainter, stores the options and drops every rendered bitmap and palette.
    void SetPaintOptions(TGIFPaintOptions value);
    // The cached bitmap's palette, GlobalPalette, the web palette while dithering, the first
    // frame's palette (global table empty) or the global table's. Re-entry fails with "No global
    // or local color table defined".
    const Palette* GetPalette();
    // Replaces the cached palette (null: none) and drops the cached picture.
    void SetPalette(std::unique_ptr<Palette> palette);

    // The frames' decoded pixels and pictures held in memory, within the budget
    // GIFLimits().MaxImagePixels gives a new image (gif_frame_cache.h).
    TGIFFrameCache& FrameCache() { return frameCache_; }
    const TGIFFrameCache& FrameCache() const { return frameCache_; }
    // Where the frames' coded data goes: memory up to GIFLimits().MaxCodedBytes, then a
    // temporary file (gif_coded_store.h).
    const std::shared_ptr<TGIFCodedStore>& CodedStore() const { return codedStore_; }

    TGIFImageList& Images() { return images_; }
    const TGIFImageList& Images() const { return images_; }
    TGIFHeader& Header() { return *header_; }
    const TGIFHeader& Header() const { return *header_; }
    TGIFGlobalColorMap& GlobalColorMap() { return header_->ColorMap(); }

    int AnimationSpeed() const { return animationSpeed_; }
    // Clamped to 0..1000.
    void SetAnimationSpeed(int value);

    std::unique_ptr<Palette> GlobalPalette;
    // Held while painters are added, removed, stopped or given a speed, and through
    // MergeColorMaps and Optimize (which may drop cached pictures meanwhile).
    std::recursive_mutex PaintersLock;
    // The painters of this image, owned here: the running ones, and threaded ones that have
    // ended and wait to be freed.
    std::vector<std::unique_ptr<TGIFPainter>> Painters;
    // The time painters play by; null: the steady clock. Read when a painter starts.
    std::shared_ptr<TGIFPainterClock> PainterClock;
    // The painter of Draw, null when none plays.
    TGIFPainter* DrawPainter = nullptr;
    TGIFPaintOptions PaintOptions;
    TReductionMethod ReductionMethod;
    int ReductionBits;
    TDitherMethod DitherMethod;
    TGIFEncoding Encoding;
    TGIFWarning OnWarning;
    std::unique_ptr<Bitmap> CachedBitmap;
    TThreadPriority ThreadPriority;
    TColor BackgroundPaintColor;
    TGIFPaintEvent OnPaintStart, OnPaintFrame, OnAfterPaintFrame, OnPaintLoop, OnPaintEnd;

    // One table for all frames, ordered by use (gif_optimizer.cpp). keepFreeEntry limits it to
    // 255 colours, leaving room for the transparent colour merging frames needs.
    void MergeColorMaps(bool keepFreeEntry = false);
    // Sorting, clean-up, merging and cropping of the frames; "Invalid reduction method" for
    // osReduceColors with rdPalette without osCleanup. No colour reduction is done.
    void Optimize(TGIFOptimizeSteps steps, TReductionMethod reduction, TDitherMethod dither, int bits);

    // Reports progress through the graphic's progress event.
    void Progress(ProgressStage stage, int percent, bool redrawNow, const std::string& message) const;

private:
    friend class TGIFSubImage;
    friend class TGIFImageList;

    // Frees the threaded painters that have ended.
    void reapPainters();
    // The buffer reading decodes frames into that the cache has no room for, size bytes of fill.
    std::uint8_t* readBuffer(std::size_t size, std::uint8_t fill);

    // Before the frames, which tell them when they go.
    TGIFFrameCache frameCache_;
    std::shared_ptr<TGIFCodedStore> codedStore_;
    std::vector<std::uint8_t> readBuffer_;
    TGIFImageList images_;
    std::unique_ptr<TGIFHeader> header_;
    int animationSpeed_;
    bool gettingPalette_ = false;
    bool drawing_ = false;
    bool paletteModified_ = false;
};

// MIME type of the GIF bytes on the clipboard.
inline constexpr const char* GIFClipboardMimeType = "image/gif";

// Registers TGIFImage for the extension "gif" ("GIF Image"); done once per process.
void RegisterGIFFormat();

#pragma once
// TGIFSubImage: one frame of a GIF file (image descriptor, local colour table, pixel indexes
// and the extensions in front of it).

#include "gif/gif_color_map.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_frame_pixels.h"
#include "gif/gif_item.h"
#include "platform/geometry.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class Bitmap;
class Canvas;
class Graphic;
class Palette;
class TGIFCodedPixels;
class TGIFFrameCache;
class TGIFGraphicControlExtension;

class TGIFSubImage : public TGIFItem {
public:
    explicit TGIFSubImage(TGIFImage* image);
    ~TGIFSubImage() override;

    // Copies another frame: descriptor, Transparent, pixels, local table and extensions.
    void Assign(const TGIFSubImage& source);

    // fv89a with a sorted local table, else the highest version of the extensions.
    TGIFFormatVersion RequiredVersion() const override;
    void SaveToStream(Stream& stream) const override;
    void LoadFromStream(Stream& stream) override;

    void Clear();
    // No pixels, or a zero width, height or pixel count.
    bool Empty() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    // Stores the four values (each 0..65535); a new size reallocates the pixels (all 0). A frame
    // that reaches beyond the logical screen enlarges it, with warnings.
    void SetBounds(int left, int top, int width, int height);
    Rect BoundsRect() const { return boundsRect(left_, top_, width_, height_); }

    bool Interlaced() const { return (packedFields_ & 0x40) != 0; }
    void SetInterlaced(bool value);
    std::uint8_t Separator() const { return separator_; }
    std::uint8_t PackedFields() const { return packedFields_; }
    // Recomputes the packed byte from the local table (done before every write).
    void UpdatePackedFields() const;

    // Pixels ------------------------------------------------------------------------------------
    // A frame read from a stream keeps its image data coded and decodes it when its pixels are
    // needed; its image's TGIFFrameCache keeps decoded frames within a budget (see
    // gif_frame_pixels.h, gif_frame_cache.h). Reading takes a view, changing an edit; both keep
    // the pixels in memory while they live.

    // Width x Height bytes filled with 0. Throws GIFException beyond the frame size limit.
    void AllocateData();
    // Drops the pixels in every form (the frame becomes Empty).
    void FreeData();
    // Allocates when needed; throws "Image is empty" for a frame without pixels.
    void EnsureData();
    // The pixels (Width x Height indexes, top row first, no padding), decoded when needed.
    TGIFPixels ReadPixels() const;
    // The pixels to change, decoded when needed; the frame counts as changed.
    TGIFPixelEdit EditPixels();
    // Replaces the pixels (Width x Height of them, else writing fails with DataSizeMismatch).
    void AssignData(std::vector<std::uint8_t> pixels);
    // Renumbers every pixel through translation (without decoding a frame that is not in memory:
    // the translation is applied whenever its pixels are decoded).
    void RemapPixels(const std::uint8_t (&translation)[256]);
    // The frame's buffer itself, for code that holds on to it (tests, small tools): the frame
    // keeps it in memory from then on (its cache never drops it) and counts as changed. Whoever
    // replaces the buffer keeps its size Width x Height; writing a frame whose buffer has another
    // size fails. Library code reads through ReadPixels and changes through EditPixels instead.
    std::vector<std::uint8_t>& Data();
    const std::vector<std::uint8_t>& Data() const;
    // Width x Height when the frame has pixels (the buffer's size when one was handed out), else 0.
    std::int64_t DataSize() const;
    // Row y / pixel (x, y) of Data(); "Invalid pixel coordinates" outside the frame.
    std::uint8_t* Scanline(int y);
    std::uint8_t& Pixels(int x, int y);
    // Pixel (x, y) read through a view; "Invalid pixel coordinates" outside the frame.
    std::uint8_t PixelAt(int x, int y) const;
    // Whether the pixels are decoded in memory now, and whether they were changed since they were
    // last coded (or were never coded).
    bool PixelsInMemory() const;
    bool PixelsChanged() const { return changed_; }
    // What the frame holds decoded now (pixels, rendered picture, mask), in bytes.
    std::int64_t DecodedBytes() const;

    // The state of the pixels at one moment, to be read later whatever the frame does meanwhile
    // (the optimizer keeps each frame's pixels from before merging this way). Holds coded data,
    // or the decoded buffer of a frame that has no coding.
    class Snapshot {
    public:
        Snapshot() = default;
        TGIFPixels Read() const;
        bool Empty() const { return !pixels_ && !coded_; }

    private:
        friend class TGIFSubImage;
        std::shared_ptr<const TGIFPixelBuffer> pixels_;
        std::shared_ptr<const TGIFCodedPixels> coded_;
        std::shared_ptr<const std::array<std::uint8_t, 256>> remap_;
    };
    Snapshot TakeSnapshot() const;

    // The global table when the local one is empty and the global one is not, else the local.
    TGIFColorMap& ActiveColorMap();
    TGIFLocalColorMap& ColorMap() { return colorMap_; }
    const TGIFLocalColorMap& ColorMap() const { return colorMap_; }
    int BitsPerPixel() const { return colorMap_.BitsPerPixel(); }
    int ColorResolution() const { return colorMap_.BitsPerPixel() - 1; }

    TGIFExtensionList& Extensions() { return extensions_; }
    const TGIFExtensionList& Extensions() const { return extensions_; }

    // True exactly when the frame's graphic control extension has its transparency flag set.
    bool Transparent = false;
    // The first graphic control extension created or read for this frame (owned by Extensions).
    TGIFGraphicControlExtension* GraphicControl = nullptr;
    // The table index of the frame's transparent pixels, or NoTransparentIndex when it has none
    // (no graphic control extension, or one without transparency).
    static constexpr int NoTransparentIndex = -1;
    int TransparentIndex() const;

    // The rendered picture and transparency mask are kept once made, among the decoded forms the
    // image's cache may drop; the palette is kept until the table changes.
    bool MaskNeeded = true;
    void FreeBitmap();
    void FreeMask();
    // Drops the cached palette (the local table changed).
    void ResetPalette();
    bool HasBitmap() const { return bitmap_ != nullptr; }

    // Conversion from and to bitmaps (gif_bitmap_conversion.cpp) -------------------------------
    // A 1-, 4- or 8-bit bitmap becomes a frame with exactly its colours; any other format goes
    // through ReduceToPalette with the image's settings first. A bitmap marked transparent gets
    // its bottom-left colour as the frame's transparent colour (when the table has room).
    void Assign(const ::Bitmap& source);
    // Bitmaps, icons (their mask becomes transparency), GIF images (their first frame) and any
    // other graphic drawn into a 24-bit bitmap.
    void AssignGraphic(const Graphic& source);
    // The rendered frame; renders when needed; null for an Empty frame or an aborted render.
    ::Bitmap* GetBitmap();
    // FreeBitmap, then Assign from the bitmap unless it is null.
    void SetBitmap(const ::Bitmap* source);
    void AssignTo(::Bitmap& destination);
    // Monochrome mask of the frame (index 1 = transparent); null when no pixel is transparent.
    const ::Bitmap* Mask() const { return mask_.get(); }
    // Renders again when the mask is still to be made; true when a mask exists.
    bool HasMask();
    // The bitmap's palette, the cached one, the web palette while dithering, the image's palette
    // for a frame without a local table, or the local table's.
    const ::Palette* GetPalette();
    void SetPalette(std::unique_ptr<::Palette> palette);
    // Sorts the table by use, adds black and makes every pixel whose mask pixel is not 0
    // transparent (mask of the frame's size, any format), with a graphic control extension
    // that names the new entry. A full table first merges its least used colour into the
    // nearest one, so that no opaque pixel shares the transparent index.
    void ApplyMask(const ::Bitmap& mask);
    // Where the frame lands when the logical screen is drawn into rect.
    Rect ScaleRect(const Rect& rect) const;
    // Draws the frame into rect (placed by ScaleRect unless tiled); with transparent, the
    // masked pixels keep the destination.
    void Draw(Canvas& canvas, const Rect& rect, bool tile, bool transparent);

    // Optimizer (gif_optimizer.cpp) ------------------------------------------------------------
    // Makes pixels that repeat the frame below transparent.
    void MergeWith(TGIFSubImage* below);
    // Cuts transparent borders off a transparent frame (clears a frame with nothing visible).
    void Crop();
    // before: this frame's pixels in beforeBounds, before MergeWith and Crop. Takes them back
    // (inside the present rectangle, which lies within beforeBounds) when they code shorter
    // than the merged pixels.
    void keepShorterCoding(const Snapshot& before, const Rect& beforeBounds);

private:
    // The frame as SaveToStream writes it, its image data (minimum code size, sub-blocks and
    // terminator) taken from codedData when given, else coded here.
    void saveTo(Stream& stream, const std::vector<std::uint8_t>* codedData) const;
    // Codes the pixels into stream as the frame's image data. Reads only this frame and the
    // image's tables, so frames can be coded on several threads at once while nothing changes
    // them; warnings reach the image only with reportWarnings (the coders emit none today).
    void codeImageData(Stream& stream, bool reportWarnings) const;
    // The coded data the writer may copy as this frame's image data: coded here from the pixels
    // as they are, at the code size and within the colour count the writer would use now. Null
    // when the frame must be coded.
    const TGIFCodedPixels* writableCoding() const;
    friend class TGIFImageList;
    // Merges the colour least used by the pixels outside masked into its nearest colour and
    // removes its entry.
    void freeLeastUsedColor(const std::vector<std::size_t>& masked, std::uint8_t* data);
    friend class TGIFImage;
    void readPixels(Stream& stream);
    // Whether image data follows the descriptor: a byte that is no start of another block.
    static bool hasImageData(Stream& stream);
    void render();
    void renderPlain(const ::Palette& palette, const TGIFPixels& pixels);
    void renderDithered(const ::Palette& palette, const TGIFPixels& pixels);
    void importBitmap(const ::Bitmap& source, std::uint8_t* data);

    // Pixel state (gif_frame_pixel_state.cpp).
    friend class TGIFFrameCache;
    friend class TGIFPixelEdit;
    TGIFFrameCache* cache() const;
    // The decoded pixels, decoding them from coded_ when needed; installed in the frame (and the
    // cache) unless the cache defers, then the caller gets a buffer of its own.
    std::shared_ptr<const TGIFPixelBuffer> decodedPixels() const;
    std::shared_ptr<TGIFPixelBuffer> decode() const;
    // Pixels of the frame's own to change: decoded, not shared with a view or snapshot, coded_
    // dropped. Unless handed out by reference, kept from the cache by editing_.
    TGIFPixelBuffer& ownPixels();
    // Makes bytes the frame's pixels (in the handed-out buffer when there is one).
    void replacePixels(std::vector<std::uint8_t> bytes);
    void endEdit();
    // Tells the cache what the frame holds now and, with trim, lets it make room (this frame
    // kept).
    void recount(bool trim) const;
    // Drops pixels (coding changed ones first), picture and mask to make room; false when the
    // frame must stay (edited, handed out).
    bool dropDecoded();

    TGIFLocalColorMap colorMap_;
    // Decoded or changed pixels; null while not in memory.
    mutable std::shared_ptr<TGIFPixelBuffer> pixels_;
    // The image data kept coded; null while changed pixels are the only copy.
    std::shared_ptr<const TGIFCodedPixels> coded_;
    // Applied to coded_'s pixels when they are decoded; null: none.
    std::shared_ptr<const std::array<std::uint8_t, 256>> remap_;
    // pixels_ hold changes that coded_ does not.
    bool changed_ = false;
    // pixels_ were handed out by reference (Data()); they stay.
    mutable std::atomic<bool> handedOut_{false};
    // Whether the frame has pixels in any form (what Empty() reads; set by recount).
    mutable std::atomic<bool> hasPixels_{false};
    // Edits open on the frame.
    std::atomic<int> editing_{0};
    std::uint8_t separator_ = 0x2C;
    std::uint16_t left_ = 0;
    std::uint16_t top_ = 0;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    mutable std::uint8_t packedFields_ = 0;
    TGIFExtensionList extensions_;
    std::unique_ptr<::Bitmap> bitmap_;
    std::unique_ptr<::Bitmap> mask_;
    std::unique_ptr<::Palette> palette_;
};

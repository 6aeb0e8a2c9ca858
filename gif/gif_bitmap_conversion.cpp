// Frames made from bitmaps and other graphics, frames rendered back to bitmaps and masks,
// palettes, frame placement and drawing.

#include "color/color_lookup.h"
#include "color/fixed_palettes.h"
#include "color/floyd_steinberg_ditherer.h"
#include "color/reduce_to_palette.h"
#include "gif/gif_abort.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/ico_file.h"
#include "platform/palette.h"
#include "platform/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Progress is reported on rows 0, 32, 64, ...
bool progressRow(int y) { return (y & 31) == 0; }

// a * b / c rounded to the nearest integer, halves to even.
int scaled(int a, int b, int c)
{
    if (c == 0)
        return 0;
    return int(roundHalfEven(double(a) * double(b) / double(c)));
}

// The mask of a transparent bitmap: 1 where the pixel is of its transparent colour. An indexed
// bitmap is compared by palette index, so that a palette holding the transparent colour twice
// (a reduced frame keeps black for its transparent pixels beside genuine black) masks only the
// pixels of the bottom-left pixel's entry; a 24-bit bitmap is compared by colour.
Bitmap transparencyMask(const Bitmap& source)
{
    Bitmap mask(source.width(), source.height(), pf8bit);
    const int bottom = source.height() - 1;
    // Indexed bitmaps are compared by palette index against the bottom-left pixel's index, not by
    // colour, so another palette entry with the same RGB stays opaque.
    if (source.pixelFormat() == pf1bit || source.pixelFormat() == pf4bit || source.pixelFormat() == pf8bit) {
        const int key = source.pixelIndex(0, bottom);
        for (int y = 0; y < source.height(); ++y) {
            std::uint8_t* row = mask.scanLine(y);
            for (int x = 0; x < source.width(); ++x)
                row[x] = source.pixelIndex(x, y) == key ? 1 : 0;
        }
        return mask;
    }
    // Bitmaps that are not 1, 4 or 8 bit are compared by colour against the bitmap's
    // transparentColor().
    const TColor key = source.transparentColor();
    for (int y = 0; y < source.height(); ++y) {
        std::uint8_t* row = mask.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            row[x] = source.pixel(x, y) == key ? 1 : 0;
    }
    return mask;
}

Palette blackAndWhite()
{
    return Palette(std::vector<PaletteEntry>{{0, 0, 0, 0}, {255, 255, 255, 0}});
}

} // namespace

// Frames from bitmaps -------------------------------------------------------------------------

void TGIFSubImage::importBitmap(const ::Bitmap& source, std::uint8_t* data)
{
    // Writes width x height bytes into data, one byte per pixel, in the order given by
    // scanLine(y). Each row goes to data + y * width, and the colour map is rebuilt for the
    // source's format. Progress is reported every 32 rows.
    TGIFImage* image = Image();
    const int height = source.height();
    const int width = source.width();
    auto report = [&](int y) {
        if (image && progressRow(y))
            image->Progress(ProgressStage::Running, RoundedPercent(y, height), false, gifmsg::Converting);
    };
    switch (source.pixelFormat()) {
    case pf8bit:
        colorMap_.ImportDIBColors(source);
        for (int y = 0; y < height; ++y) {
            std::copy_n(source.scanLine(y), width, data + std::size_t(y) * width);
            report(y);
        }
        break;
    case pf4bit:
        colorMap_.ImportPalette(source.palette());
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = source.scanLine(y);
            std::uint8_t* out = data + std::size_t(y) * width;
            for (int x = 0; x < width; ++x)
                out[x] = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
            report(y);
        }
        break;
    case pf1bit:
        colorMap_.ImportPalette(source.palette());
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = source.scanLine(y);
            std::uint8_t* out = data + std::size_t(y) * width;
            for (int x = 0; x < width; ++x)
                out[x] = (row[x / 8] >> (7 - (x & 7))) & 1;
            report(y);
        }
        break;
    default: {
        // The last colours met, searched from the most recent one backwards before the table.
        constexpr int kRing = 8;
        TColor ringColor[kRing];
        std::uint8_t ringIndex[kRing];
        int ringCount = 0;
        int ringNext = 0;
        colorMap_.Clear();
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = source.scanLine(y);
            std::uint8_t* out = data + std::size_t(y) * width;
            for (int x = 0; x < width; ++x) {
                // Any other format is read as 3 bytes per pixel in blue, green, red order. Each
                // distinct colour gets its own entry in the rebuilt map.
                const TColor c = rgbColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                int hit = -1;
                // Searches the filled ring slots from the newest backwards, wrapping below slot 0.
                // A run of repeated colours then costs one comparison instead of a table lookup.
                for (int k = 0, slot = ringNext - 1; k < ringCount; ++k, --slot) {
                    if (slot < 0)
                        slot += kRing;
                    if (ringColor[slot] == c) {
                        hit = slot;
                        break;
                    }
                }
                if (hit >= 0) {
                    out[x] = ringIndex[hit];
                    continue;
                }
                // Only a colour not already in the map can overflow it. A bitmap with more than
                // MaxColors distinct colours throws, and any rows already written stay in data.
                if (colorMap_.IndexOf(c) < 0 && colorMap_.Count() >= TGIFColorMap::MaxColors)
                    throw GIFException(gifmsg::ColorTableOverflow);
                const int index = colorMap_.AddUnique(c);
                out[x] = std::uint8_t(index);
                ringColor[ringNext] = c;
                ringIndex[ringNext] = std::uint8_t(index);
                // The ring overwrites its oldest slot once all kRing slots are used.
                ringNext = (ringNext + 1) % kRing;
                ringCount = std::min(ringCount + 1, kRing);
            }
            report(y);
        }
        break;
    }
    }
}

void TGIFSubImage::Assign(const ::Bitmap& source)
{
    // The frame is cleared first, so an empty source leaves an empty frame.
    Clear();
    if (source.empty())
        return;
    TGIFImage* image = Image();
    std::unique_ptr<::Bitmap> picture;
    const PixelFormat format = source.pixelFormat();
    if (format == pf1bit || format == pf4bit || format == pf8bit) {
        picture = std::make_unique<::Bitmap>(source);
    } else {
        ::Bitmap work(source);
        // Non-indexed sources are reduced to a palette using the owning image's reduction
        // settings, or the defaults when the frame has no image.
        const TReductionMethod method = image ? image->ReductionMethod : DefaultReductionMethod;
        const TDitherMethod dither = image ? image->DitherMethod : DefaultDitherMethod;
        const int bits = image ? image->ReductionBits : DefaultReductionBits;
        picture = std::make_unique<::Bitmap>(ReduceToPalette(work, method, dither, bits));
        if (picture->empty())
            return; // the reduction was abandoned (unknown method)
    }
    SetBounds(0, 0, picture->width(), picture->height());
    AllocateData();
    if (image)
        image->Progress(ProgressStage::Starting, 0, false, gifmsg::Converting);
    try {
        {
            // The braces end the pixel edit before recount and ApplyMask run; ApplyMask opens its
            // own EditPixels.
            const TGIFPixelEdit pixels = EditPixels();
            importBitmap(*picture, pixels.data());
        }
        bitmap_ = std::move(picture);
        // The source's transparency is turned into a mask and applied only after the pixels and
        // colour map are in place, because ApplyMask counts and may rewrite both.
        recount(true);
        if (source.transparent())
            ApplyMask(transparencyMask(source));
    } catch (...) {
        // On failure the progress bracket opened by Starting is closed at 0 before the exception
        // is rethrown.
        if (image)
            image->Progress(ProgressStage::Ending, 0, false, gifmsg::Converting);
        throw;
    }
    if (image)
        image->Progress(ProgressStage::Ending, 100, false, gifmsg::Converting);
}

void TGIFSubImage::AssignGraphic(const Graphic& source)
{
    // Bitmaps go straight to Assign, which does its own Clear.
    if (const auto* bitmap = dynamic_cast<const ::Bitmap*>(&source)) {
        Assign(*bitmap);
        return;
    }
    Clear();
    if (source.empty())
        return;
    if (const auto* icon = dynamic_cast<const Icon*>(&source)) {
        ::Bitmap picture(icon->image());
        // The icon's image is made 24-bit and opaque. Assign then reduces it without building a
        // mask, and the icon's own mask is applied afterwards.
        picture.setPixelFormat(pf24bit);
        picture.setTransparent(false);
        Assign(picture);
        ApplyMask(icon->mask());
        return;
    }
    // No metafiles on this platform; every other graphic is drawn into a 24-bit bitmap.
    ::Bitmap picture(source.width(), source.height(), pf24bit);
    picture.canvas().draw(0, 0, source);
    Assign(picture);
}

void TGIFSubImage::SetBitmap(const ::Bitmap* source)
{
    // A null source only drops the cached bitmap; the frame's pixels and colours stay.
    FreeBitmap();
    if (source)
        Assign(*source);
}

void TGIFSubImage::AssignTo(::Bitmap& destination)
{
    // GetBitmap may render here. A frame with nothing to render gives a 0 x 0 bitmap.
    if (::Bitmap* picture = GetBitmap())
        destination = *picture;
    else
        destination = ::Bitmap(0, 0);
}

void TGIFSubImage::ApplyMask(const ::Bitmap& mask)
{
    // Returns early when the map has no colours, since there is no data to mask.
    colorMap_.Optimize();
    if (colorMap_.Count() < 1)
        return;
    // The masked area is the overlap of the frame and the mask. Positions are stored with the
    // frame's row length width_, ready to index the pixel data.
    const int width = std::min(width_ + 0, mask.width());
    const int height = std::min(height_ + 0, mask.height());
    std::vector<std::size_t> masked;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask.pixelIndex(x, y) != 0 || (mask.pixelFormat() == pf24bit && mask.pixel(x, y) != clBlack))
                masked.push_back(std::size_t(y) * width_ + x);
    if (masked.empty())
        return;
    // A full table gives up its least used colour to make room: the transparent colour must
    // have an entry of its own, or opaque pixels sharing its index would vanish with it.
    const TGIFPixelEdit pixels = EditPixels();
    if (colorMap_.Count() >= TGIFColorMap::MaxColors)
        freeLeastUsedColor(masked, pixels.data());
    // The transparent entry is a new black entry added at the end of the map. Every masked pixel
    // gets its index, whatever colour it had.
    const int index = colorMap_.Add(clBlack);
    for (std::size_t position : masked)
        pixels[position] = std::uint8_t(index);
    // A graphic control extension marking that index transparent is appended. The cached bitmap,
    // mask and palette are dropped so the next render reflects the change.
    auto control = std::make_unique<TGIFGraphicControlExtension>(this);
    TGIFGraphicControlExtension* gce = control.get();
    extensions_.Add(std::move(control));
    gce->SetTransparent(true);
    gce->SetTransparentColorIndex(index);
    FreeBitmap();
    FreeMask();
    ResetPalette();
}

void TGIFSubImage::freeLeastUsedColor(const std::vector<std::size_t>& masked, std::uint8_t* data)
{
    const int count = colorMap_.Count();
    const std::size_t size = std::size_t(width_) * height_;
    std::vector<std::uint8_t> isMasked(size, 0);
    for (std::size_t position : masked)
        isMasked[position] = 1;
    // Uses are counted over unmasked pixels only, because masked pixels are overwritten afterwards
    // and their colour no longer matters.
    std::vector<std::int64_t> uses(std::size_t(count), 0);
    for (std::size_t i = 0; i < size; ++i)
        if (!isMasked[i] && data[i] < count)
            ++uses[data[i]];
    // Among equally unused colours, the first one wins.
    const int dropped = int(std::min_element(uses.begin(), uses.end()) - uses.begin());
    const std::uint8_t* colors = colorMap_.Data();
    auto distance = [&](int a, int b) {
        const int dr = colors[3 * a] - colors[3 * b];
        const int dg = colors[3 * a + 1] - colors[3 * b + 1];
        const int db = colors[3 * a + 2] - colors[3 * b + 2];
        return dr * dr + dg * dg + db * db;
    };
    // Starts from any index other than the dropped one, then keeps the entry at the smallest
    // squared RGB distance from it.
    int nearest = dropped == 0 ? 1 : 0;
    for (int i = 0; i < count; ++i)
        if (i != dropped && distance(i, dropped) < distance(nearest, dropped))
            nearest = i;
    // Entries above the dropped one move down by one.
    std::uint8_t translation[256];
    for (int i = 0; i < 256; ++i)
        translation[i] = std::uint8_t(i > dropped ? i - 1 : i);
    // For example, with dropped = 3 and nearest = 5, indices 4 to 255 become 3 to 254, and index 3
    // becomes 4, which is where entry 5 now sits.
    translation[dropped] = std::uint8_t(nearest > dropped ? nearest - 1 : nearest);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = translation[data[i]];
    colorMap_.Delete(dropped);
}

// Rendering -----------------------------------------------------------------------------------

::Bitmap* TGIFSubImage::GetBitmap()
{
    // Rendering is lazy. A cached bitmap is returned as is, and an empty frame returns whatever
    // bitmap_ holds without rendering.
    if (bitmap_ || Empty())
        return bitmap_.get();
    render();
    return bitmap_.get();
}

void TGIFSubImage::render()
{
    TGIFImage* image = Image();
    if (image)
        image->Progress(ProgressStage::Starting, 0, false, gifmsg::Rendering);
    try {
        const ::Palette* palette = GetPalette();
        // The palette is copied because the pointer may point into bitmap_'s own palette, which
        // rendering replaces or resets.
        const ::Palette copy = palette ? *palette : ::Palette();
        const TGIFPixels pixels = ReadPixels();
        // Fewer stored pixels than width_ x height_ is an error and leaves no bitmap.
        if (pixels.size() < std::size_t(width_) * height_)
            throw GIFException(gifmsg::DataSizeMismatch);
        if (image && image->DitherNeeded())
            renderDithered(copy, pixels);
        else
            renderPlain(copy, pixels);
    } catch (const EGIFAbort&) {
        bitmap_.reset();
        if (image)
            image->Progress(ProgressStage::Ending, 0, false, gifmsg::Rendering);
        return;
    } catch (...) {
        bitmap_.reset();
        if (image)
            image->Progress(ProgressStage::Ending, 0, false, gifmsg::Rendering);
        throw;
    }
    recount(true);
    if (image) {
        // A palette change recorded by SetPalette is reported with the final progress step, then
        // cleared, and the image is notified once.
        const bool modified = image->paletteModified_;
        image->Progress(ProgressStage::Ending, 100, modified, gifmsg::Rendering);
        if (modified) {
            image->paletteModified_ = false;
            image->changed();
        }
    }
}

namespace {

struct MaskBuilder {
    int width;
    int height;
    // For example, width 20 gives ((20 + 15) / 16) * 2 = 4 bytes per row.
    int stride; // bytes of one row, a multiple of 2 (16 bits)
    std::vector<std::uint8_t> bits;
    // Set only when set() has marked a pixel. Callers use it to skip making a mask that would have
    // no transparent pixel.
    bool any = false;

    MaskBuilder(int w, int h) : width(w), height(h), stride(((w + 15) / 16) * 2), bits(std::size_t(stride) * h, 0) {}
    void set(int x, int y)
    {
        // Bits are stored most significant first: x = 9 sets bit 0x40 of row byte 1.
        bits[std::size_t(y) * stride + std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x & 7));
        any = true;
    }
    std::unique_ptr<Bitmap> make() const
    {
        auto mask = std::make_unique<Bitmap>(width, height, pf1bit);
        mask->setPalette(blackAndWhite());
        // Only the bytes covering width are copied into each row: 3 of the 4 for width 20.
        const int bytes = (width + 7) / 8;
        for (int y = 0; y < height; ++y)
            std::copy_n(bits.data() + std::size_t(y) * stride, bytes, mask->scanLine(y));
        return mask;
    }
};

} // namespace

void TGIFSubImage::renderPlain(const ::Palette& palette, const TGIFPixels& pixels)
{
    TGIFImage* image = Image();
    const int transparentIndex = TransparentIndex();
    // A mask is built only when one is owed, the frame has a transparent index, and no mask exists
    // yet. MaskNeeded is cleared after either render, so the next render does not rebuild one.
    const bool buildMask = MaskNeeded && transparentIndex != NoTransparentIndex && !mask_;
    auto picture = std::make_unique<::Bitmap>(width_, height_, pf8bit);
    picture->setPalette(palette);
    std::unique_ptr<MaskBuilder> mask = buildMask ? std::make_unique<MaskBuilder>(width_, height_) : nullptr;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = pixels.data() + std::size_t(y) * width_;
        std::copy_n(row, width_, picture->scanLine(y));
        if (mask)
            for (int x = 0; x < width_; ++x)
                if (row[x] == transparentIndex)
                    mask->set(x, y);
        if (image && progressRow(y))
            image->Progress(ProgressStage::Running, RoundedPercent(y, height_), false, gifmsg::Rendering);
    }
    MaskNeeded = false;
    if (mask && mask->any)
        mask_ = mask->make();
    bitmap_ = std::move(picture);
}

void TGIFSubImage::renderDithered(const ::Palette& palette, const TGIFPixels& pixels)
{
    TGIFImage* image = Image();
    const int transparentIndex = TransparentIndex();
    const bool buildMask = MaskNeeded && transparentIndex != NoTransparentIndex && !mask_;
    auto picture = std::make_unique<::Bitmap>(width_, height_, pf8bit);
    picture->setPalette(palette);
    std::unique_ptr<MaskBuilder> mask = buildMask ? std::make_unique<MaskBuilder>(width_, height_) : nullptr;
    // The pixels are mapped through the Floyd-Steinberg ditherer into the web palette, which
    // GetPalette gives while DitherNeeded.
    TGIFColorMap& map = ActiveColorMap();
    const int count = map.Count();
    const std::uint8_t* colors = map.Data();
    TNetscapeColorLookup lookup;
    TFloydSteinbergDitherer ditherer(width_, lookup);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = pixels.data() + std::size_t(y) * width_;
        std::uint8_t* out = picture->scanLine(y);
        std::uint8_t fill = 0;
        if (mask && count > 0) {
            const int t = std::min(transparentIndex, count - 1);
            const int r = colors[3 * t], g = colors[3 * t + 1], b = colors[3 * t + 2];
            // When a mask is built, each row is prefilled so skipped transparent pixels get one
            // index. It is 36*r/51 + 6*g/51 + b/51 + 1, with each term rounded half to even, for
            // the transparent colour, or for the last entry when the index is past the end. For
            // example, pure red (255, 0, 0) gives 180 + 0 + 0 + 1 = 181.
            fill = std::uint8_t(scaled(6, g, 51) + b / 51 + scaled(36, r, 51) + 1);
            std::fill_n(out, width_, fill);
        }
        for (int k = 0; k < width_; ++k) {
            // The column comes from the ditherer, which sets the order pixels are visited along a
            // row, so the loop counter is not the column.
            const int x = ditherer.CurrentColumn();
            const int pixel = row[x];
            if (mask && pixel == transparentIndex) {
                mask->set(x, y);
                // Skipping keeps the ditherer's position in step without spreading error from the
                // transparent pixel.
                ditherer.SkipPixel();
                continue;
            }
            std::uint8_t r = 0, g = 0, b = 0;
            // An index past the end of the colour map is dithered as black.
            if (pixel < count) {
                r = colors[3 * pixel];
                g = colors[3 * pixel + 1];
                b = colors[3 * pixel + 2];
            }
            std::uint8_t outR, outG, outB;
            out[x] = ditherer.DitherPixel(r, g, b, outR, outG, outB);
        }
        ditherer.StartNextRow();
        if (image && progressRow(y))
            image->Progress(ProgressStage::Running, RoundedPercent(y, height_), false, gifmsg::Rendering);
    }
    MaskNeeded = false;
    if (mask && mask->any)
        mask_ = mask->make();
    bitmap_ = std::move(picture);
}

bool TGIFSubImage::HasMask()
{
    // A transparent frame that still owes a mask is rendered again, because only rendering builds
    // the mask.
    if (MaskNeeded && Transparent) {
        FreeBitmap();
        GetBitmap();
    }
    return mask_ != nullptr;
}

// Palettes ------------------------------------------------------------------------------------

const ::Palette* TGIFSubImage::GetPalette()
{
    // Palettes are looked up in this order: the cached bitmap's own palette when it is indexed and
    // has one, then the cached palette_, then the web palette while dithering, then the image's
    // palette when the frame has no colours of its own, and finally a palette exported from the
    // colour map and cached.
    if (bitmap_ && bitmap_->pixelFormat() != pf24bit && !bitmap_->palette().empty())
        return &bitmap_->palette();
    if (palette_)
        return palette_.get();
    TGIFImage* image = Image();
    if (image && image->DitherNeeded()) {
        palette_ = std::make_unique<::Palette>(MakeWebPalette());
        return palette_.get();
    }
    if (colorMap_.Count() == 0)
        return image ? image->GetPalette() : nullptr;
    palette_ = colorMap_.ExportPalette();
    return palette_.get();
}

void TGIFSubImage::SetPalette(std::unique_ptr<::Palette> palette)
{
    // Passing the palette already held does nothing.
    if (palette && palette.get() == palette_.get())
        return;
    palette_ = std::move(palette);
    // A null palette or one equal to the bitmap's keeps the bitmap. A different palette drops it
    // and marks the image's palette as modified for the next render.
    if (bitmap_ && palette_ && !(bitmap_->palette() == *palette_)) {
        FreeBitmap();
        if (TGIFImage* image = Image()) {
            image->paletteModified_ = true;
            image->changed();
        }
    }
}

// Placement and drawing -----------------------------------------------------------------------

Rect TGIFSubImage::ScaleRect(const Rect& rect) const
{
    TGIFImage* image = Image();
    const int screenWidth = image ? image->GetWidth() : width_;
    const int screenHeight = image ? image->GetHeight() : height_;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    Rect r;
    // The frame's place on the logical screen is scaled into rect. Without an image, the screen is
    // the frame's own size. For example, with a screen 200 wide, rect 0..400, left_ = 50 and
    // width_ = 20, the result spans 100 to 140.
    r.left = rect.left + scaled(left_, w, screenWidth);
    r.top = rect.top + scaled(top_, h, screenHeight);
    r.right = rect.left + scaled(left_ + width_, w, screenWidth);
    r.bottom = rect.top + scaled(top_ + height_, h, screenHeight);
    return r;
}

void TGIFSubImage::Draw(Canvas& canvas, const Rect& rect, bool tile, bool transparent)
{
    ::Bitmap* picture = GetBitmap();
    if (!picture)
        return;
    // Tiling uses rect unscaled.
    const Rect target = tile ? rect : ScaleRect(rect);
    // A masked draw needs the caller to ask for it, the frame to be transparent, and a mask to
    // exist.
    const bool masked = transparent && Transparent && HasMask();
    // The first pointer may no longer be valid, because HasMask can free the bitmap and render a
    // new one.
    picture = GetBitmap(); // HasMask may have rendered again
    if (!picture)
        return;
    auto drawOne = [&](const Rect& r) {
        if (masked)
            canvas.stretchDrawMasked(r, *picture, *mask_);
        else
            canvas.copyRect(r, *picture, Rect{0, 0, picture->width(), picture->height()});
    };
    if (tile) {
        // A zero size would never advance the loops.
        if (width_ == 0 || height_ == 0)
            return;
        // Copies of the frame at its own size start offset by left_ and top_ from rect's corner.
        // They repeat every width_ and height_ until they pass rect's right and bottom edges.
        for (int y = target.top + top_; y < target.bottom; y += height_)
            for (int x = target.left + left_; x < target.right; x += width_)
                drawOne(Rect{x, y, x + width_, y + height_});
    } else {
        drawOne(target);
    }
}

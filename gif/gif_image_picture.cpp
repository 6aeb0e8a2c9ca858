// TGIFImage as a picture: its palette and the cached bitmap of the logical screen with frame 0.

#include "color/fixed_palettes.h"
#include "gif/gif_image.h"
#include "gif/gif_limits.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/palette.h"

bool TGIFImage::DitherNeeded() const
{
    // Example: poDither with poAutoDither on a full-colour display gives false; poDither alone
    // gives true.
    return (PaintOptions & paintOption(poDither)) != 0 &&
           ((PaintOptions & paintOption(poAutoDither)) == 0 || LowColorDisplay);
}

const Palette* TGIFImage::GetPalette()
{
    // Guard against reentry: a call made while one is running throws NoColorTable.
    if (gettingPalette_)
        throw GIFException(gifmsg::NoColorTable);
    gettingPalette_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{gettingPalette_};
    if (CachedBitmap && CachedBitmap->pixelFormat() != pf24bit && !CachedBitmap->palette().empty())
        return &CachedBitmap->palette();
    if (GlobalPalette)
        return GlobalPalette.get();
    // The web palette is stored as GlobalPalette, so later calls return it from the check above.
    if (DitherNeeded()) {
        GlobalPalette = std::make_unique<Palette>(MakeWebPalette());
        return GlobalPalette.get();
    }
    if (header_->ColorMap().Count() == 0)
        return images_.Count() > 0 ? images_.Items(0).GetPalette() : nullptr;
    GlobalPalette = header_->ColorMap().ExportPalette();
    return GlobalPalette.get();
}

::Bitmap* TGIFImage::NewBitmap()
{
    if (!CachedBitmap) {
        CheckScreenSize(GetWidth(), GetHeight());
        // Made 24-bit, so GetPalette's first check does not return this bitmap's palette while it
        // stays so.
        CachedBitmap = std::make_unique<::Bitmap>(GetWidth(), GetHeight(), pf24bit);
        if (const Palette* palette = GetPalette())
            CachedBitmap->setPalette(*palette);
        CachedBitmap->onChange = [this](Graphic&) { changed(); };
    }
    return CachedBitmap.get();
}

::Bitmap* TGIFImage::GetBitmap()
{
    if (images_.Count() == 0)
        return nullptr;
    // Once built, the cache is returned until FreeBitmap or StopDrawing resets it.
    if (CachedBitmap)
        return CachedBitmap.get();
    TGIFSubImage& first = images_.Items(0);
    if (first.Width() == GetWidth() && first.Height() == GetHeight() && first.Left() == 0 && first.Top() == 0) {
        ::Bitmap* picture = first.GetBitmap();
        // A frame without a bitmap leaves a 0 x 0 cached bitmap rather than none.
        CachedBitmap = picture ? std::make_unique<::Bitmap>(*picture) : std::make_unique<::Bitmap>(0, 0);
        CachedBitmap->onChange = [this](Graphic&) { changed(); };
        return CachedBitmap.get();
    }
    NewBitmap();
    // White shows where frame 0 does not cover the screen.
    CachedBitmap->fill(clWhite);
    first.Draw(CachedBitmap->canvas(), Rect{0, 0, GetWidth(), GetHeight()}, false, false);
    return CachedBitmap.get();
}

void TGIFImage::SetPalette(std::unique_ptr<Palette> palette)
{
    // Passing back the palette already held changes nothing.
    if (palette && palette.get() == GlobalPalette.get())
        return;
    GlobalPalette = std::move(palette);
    if (CachedBitmap && (!GlobalPalette || !(CachedBitmap->palette() == *GlobalPalette))) {
        FreeBitmap();
        // Set only when a cached bitmap was actually dropped.
        paletteModified_ = true;
        changed();
    }
}

void TGIFImage::AssignTo(::Bitmap& destination)
{
    // Reads through GetBitmap, so it may build the cache.
    if (::Bitmap* picture = GetBitmap())
        destination = *picture;
    else
        destination = ::Bitmap(0, 0);
}

// TGIFImage as a picture: its bitmap, palette, conversion from other graphics, drawing and the
// clipboard.

#include "color/fixed_palettes.h"
#include "gif/gif_image.h"
#include "gif/gif_limits.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/palette.h"
#include "platform/stream.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

// Text thrown by LoadFromClipboard below when the clipboard offers neither GIF bytes nor a
// non-null picture.
constexpr const char* kUnsupportedClipboardFormat = "Unsupported clipboard format";

} // namespace

// Dither only when poDither is set, and then always unless poAutoDither is also set, in which case
// only on a low-colour display.
bool TGIFImage::DitherNeeded() const
{
    return (PaintOptions & paintOption(poDither)) != 0 &&
           ((PaintOptions & paintOption(poAutoDither)) == 0 || LowColorDisplay);
}

const Palette* TGIFImage::GetPalette()
{
    // A nested call fails with NoColorTable instead of recursing; Reset clears the flag however
    // the call leaves.
    if (gettingPalette_)
        throw GIFException(gifmsg::NoColorTable);
    gettingPalette_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{gettingPalette_};
    // Sources in order: a paletted cached bitmap's own palette, the stored GlobalPalette, a web
    // palette when dithering, frame 0's palette when there is no global color map, else the
    // exported global map, kept for later calls.
    if (CachedBitmap && CachedBitmap->pixelFormat() != pf24bit && !CachedBitmap->palette().empty())
        return &CachedBitmap->palette();
    if (GlobalPalette)
        return GlobalPalette.get();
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
    // CheckScreenSize may throw before anything is allocated; the bitmap is 24-bit, of the logical
    // screen's size.
    if (!CachedBitmap) {
        CheckScreenSize(GetWidth(), GetHeight());
        CachedBitmap = std::make_unique<::Bitmap>(GetWidth(), GetHeight(), pf24bit);
        if (const Palette* palette = GetPalette())
            CachedBitmap->setPalette(*palette);
        // Edits to the cached bitmap mark the whole image changed.
        CachedBitmap->onChange = [this](Graphic&) { changed(); };
    }
    return CachedBitmap.get();
}

::Bitmap* TGIFImage::GetBitmap()
{
    if (images_.Count() == 0)
        return nullptr;
    if (CachedBitmap)
        return CachedBitmap.get();
    TGIFSubImage& first = images_.Items(0);
    // When frame 0 covers the screen exactly its bitmap is copied as is; otherwise frame 0 is
    // drawn, untiled and opaque, onto a white screen-sized bitmap.
    if (first.Width() == GetWidth() && first.Height() == GetHeight() && first.Left() == 0 && first.Top() == 0) {
        ::Bitmap* picture = first.GetBitmap();
        CachedBitmap = picture ? std::make_unique<::Bitmap>(*picture) : std::make_unique<::Bitmap>(0, 0);
        CachedBitmap->onChange = [this](Graphic&) { changed(); };
        return CachedBitmap.get();
    }
    NewBitmap();
    CachedBitmap->fill(clWhite);
    first.Draw(CachedBitmap->canvas(), Rect{0, 0, GetWidth(), GetHeight()}, false, false);
    return CachedBitmap.get();
}

void TGIFImage::SetPalette(std::unique_ptr<Palette> palette)
{
    if (palette && palette.get() == GlobalPalette.get())
        return;
    GlobalPalette = std::move(palette);
    // Only a cleared or different palette drops the cache; an equal one keeps it.
    if (CachedBitmap && (!GlobalPalette || !(CachedBitmap->palette() == *GlobalPalette))) {
        FreeBitmap();
        paletteModified_ = true;
        changed();
    }
}

int TGIFImage::Add(const Graphic& source)
{
    if (const auto* gif = dynamic_cast<const TGIFImage*>(&source)) {
        // Stays -1 when the source has no frames; otherwise the index of the last copied frame.
        int last = -1;
        for (int i = 0; i < gif->images_.Count(); ++i) {
            auto frame = std::make_unique<TGIFSubImage>(this);
            frame->Assign(gif->images_.Items(i));
            last = Add(std::move(frame));
        }
        return last;
    }
    auto frame = std::make_unique<TGIFSubImage>(this);
    frame->AssignGraphic(source);
    return Add(std::move(frame));
}

void TGIFImage::AssignGraphic(const Graphic& source)
{
    if (const auto* gif = dynamic_cast<const TGIFImage*>(&source)) {
        Assign(*gif);
        return;
    }
    // Any other graphic replaces all frames with a single frame built from it.
    Clear();
    auto frame = std::make_unique<TGIFSubImage>(this);
    frame->AssignGraphic(source);
    Add(std::move(frame));
}

// With no frames the destination becomes a 0 x 0 bitmap.
void TGIFImage::AssignTo(::Bitmap& destination)
{
    if (::Bitmap* picture = GetBitmap())
        destination = *picture;
    else
        destination = ::Bitmap(0, 0);
}

void TGIFImage::draw(Canvas& canvas, const Rect& rect) const
{
    // Drawing plays or renders frames and so fills the image's caches.
    const_cast<TGIFImage*>(this)->Draw(canvas, rect);
}

void TGIFImage::SaveToClipboard() const
{
    // An empty image returns before the clipboard is touched.
    if (GetEmpty())
        return;
    MemoryStream stream;
    SaveToStream(stream);
    auto* self = const_cast<TGIFImage*>(this);
    ::Bitmap* picture = self->GetBitmap();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // By now the GIF has been saved to memory; a missing clipboard throws ClipboardFailed.
    if (!clipboard)
        throw GIFException(gifmsg::ClipboardFailed);
    auto data = std::make_unique<QMimeData>();
    data->setData(GIFClipboardMimeType,
                  QByteArray(reinterpret_cast<const char*>(stream.memory()), qsizetype(stream.size())));
    // copy() gives the clipboard its own pixel data.
    if (picture && !picture->empty())
        data->setImageData(picture->toQImage().copy());
    clipboard->setMimeData(data.release());
}

void TGIFImage::LoadFromClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // The GIF bytes win over a picture when both are offered.
    if (data && data->hasFormat(GIFClipboardMimeType)) {
        const QByteArray bytes = data->data(GIFClipboardMimeType);
        MemoryStream stream;
        stream.write(bytes.constData(), std::int64_t(bytes.size()));
        stream.setPosition(0);
        LoadFromStream(stream);
        return;
    }
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            ::Bitmap picture = ::Bitmap::fromQImage(image);
            // A picture becomes a single-frame image through AssignGraphic.
            AssignGraphic(picture);
            return;
        }
    }
    throw GIFException(kUnsupportedClipboardFormat);
}


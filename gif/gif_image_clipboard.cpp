// TGIFImage on the clipboard: the GIF file's bytes, and a picture for other programs.

#include "gif/gif_image.h"
#include "gif/gif_messages.h"
#include "platform/bitmap.h"
#include "platform/stream.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

// Puts two formats in one QMimeData: the stream-saved GIF bytes under GIFClipboardMimeType and,
// when the rendered bitmap is non-empty, that picture as image data for programs that cannot read
// GIF.
void TGIFImage::SaveToClipboard() const
{
    // An empty image leaves the clipboard as it was.
    if (GetEmpty())
        return;
    MemoryStream stream;
    SaveToStream(stream);
    // GetBitmap may build and cache the screen bitmap, so it needs a non-const object.
    auto* self = const_cast<TGIFImage*>(this);
    ::Bitmap* picture = self->GetBitmap();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw GIFException(gifmsg::ClipboardFailed);
    // Owned here until setMimeData takes it, so a throw before that point frees it.
    auto data = std::make_unique<QMimeData>();
    data->setData(GIFClipboardMimeType,
                  QByteArray(reinterpret_cast<const char*>(stream.memory()), qsizetype(stream.size())));
    if (picture && !picture->empty())
        data->setImageData(picture->toQImage().copy());
    clipboard->setMimeData(data.release());
}

void TGIFImage::LoadFromClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data && data->hasFormat(GIFClipboardMimeType)) {
        const QByteArray bytes = data->data(GIFClipboardMimeType);
        MemoryStream stream;
        // Written, then rewound, so LoadFromStream reads from the first byte.
        stream.write(bytes.constData(), std::int64_t(bytes.size()));
        stream.setPosition(0);
        LoadFromStream(stream);
        return;
    }
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            ::Bitmap picture = ::Bitmap::fromQImage(image);
            AssignGraphic(picture);
            return;
        }
    }
    // Reached also when there is no clipboard at all, or its picture is null.
    throw GIFException(gifmsg::UnsupportedClipboardFormat);
}

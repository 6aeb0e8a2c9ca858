/*
 * Turns frame pictures into scaled QImages and caches them in a least-recently-used list with a
 * hash index, keyed by stored-picture id, size and keying. thumbnail looks up the key, and on a
 * miss scales the document's picture view with scaledFramePicture and adds the result, evicting
 * from the back while the byte budget is exceeded.
 */
#include "editor/frames/frame_thumbnails.h"

#include "editor/frames/frame_document.h"
#include "platform/bitmap.h"

QImage scaledFramePicture(const Bitmap& picture, QSize size, bool keyed)
{
    if (picture.empty() || size.isEmpty())
        return {};
    QImage image = picture.toQImage();
    if (keyed) {
        // Exactly the pixels of the bottom-left pixel's colour are left out, before scaling,
        // so that no blend of them stays.
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Read after the conversion, so the key compares in the same ARGB32 form as every row.
        const QRgb key = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (row[x] == key)
                    row[x] = 0;
        }
    }
    if (image.size() == size)
        return image.copy(); // detached from the bitmap's memory
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

FrameThumbnails::FrameThumbnails(const FrameDocument& document, std::int64_t budget)
    : document_(document), budget_(budget)
{
}

QImage FrameThumbnails::thumbnail(int index, QSize size, bool keyed)
{
    const FrameRecord* record = document_.find(index);
    if (record == nullptr || size.isEmpty())
        return {};
    // The picture id, not the frame index, is in the key, so moving or inserting frames keeps
    // their thumbnails.
    const Key key{storedPictureInfo(record->pixels).id, size.width(), size.height(), keyed};
    if (const auto found = index_.find(key); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->second;
    }
    QImage image = scaledFramePicture(*document_.pictureView(index), size, keyed);
    ++made_;
    const std::int64_t size_ = image.sizeInBytes();
    // An image larger than the whole budget is returned but not kept.
    if (size_ > budget_)
        return image;
    entries_.emplace_front(key, image);
    index_[key] = entries_.begin();
    bytes_ += size_;
    // The new entry's size is within the budget, so it is never evicted here.
    while (bytes_ > budget_ && entries_.size() > 1) {
        bytes_ -= entries_.back().second.sizeInBytes();
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
    return image;
}

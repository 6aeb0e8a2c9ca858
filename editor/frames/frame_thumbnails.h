#pragma once
// Thumbnails of the frames for the strip and the frame list: a frame's picture scaled to the
// size a view asks for, made the first time it is asked for and kept until the picture
// changes. A stored picture never changes (frame_store.h), so a thumbnail is known by its
// picture and its size: a changed frame has a new picture and gets a new thumbnail once, an
// unchanged frame is never scaled again (within the memory budget, least recently used first
// out). Views ask only for the frames they show, so a long animation costs what is in view.

#include "editor/frames/frame_store.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <list>
#include <unordered_map>

class FrameDocument;

class FrameThumbnails {
public:
    explicit FrameThumbnails(const FrameDocument& document, std::int64_t budget = std::int64_t(96) << 20);

    // Frame index's picture scaled to size (smoothly); keyed: the pixels of the bottom-left
    // pixel's colour left out (transparent), for frames with the transparency flag. A null image
    // for no frame or an empty size.
    QImage thumbnail(int index, QSize size, bool keyed = false);

    // Thumbnails made so far (not found in the cache).
    std::int64_t made() const { return made_; }
    std::int64_t bytes() const { return bytes_; }

private:
    struct Key {
        std::uint64_t picture;
        int width;
        int height;
        bool keyed;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<std::uint64_t>()(k.picture * 1000003u ^ std::uint64_t(k.width) << 40 ^
                                              std::uint64_t(k.height) << 20 ^ std::uint64_t(k.keyed));
        }
    };
    using Entries = std::list<std::pair<Key, QImage>>;

    const FrameDocument& document_;
    std::int64_t budget_;
    std::int64_t bytes_ = 0;
    std::int64_t made_ = 0;
    Entries entries_;
    std::unordered_map<Key, Entries::iterator, KeyHash> index_;
};

// A picture as a QImage scaled to size; keyed as above.
QImage scaledFramePicture(const Bitmap& picture, QSize size, bool keyed);

#pragma once
// The frame store: where the editor's frame pictures live.
//
// A 1920 x 1080 frame holds 6 MB of 24-bit pixels, so a minute of recording would need 11 GB
// as plain bitmaps. The store keeps every picture compressed instead (picture_codec.h), decodes
// it when it is asked for, and keeps the last decoded pictures in a small cache, so the strip,
// the commands and the assembly see ordinary bitmaps one or a few at a time. When the
// compressed pictures together exceed the memory budget, the least recently used ones move to a
// cache folder on disk (cache_folder.h) and are read from there when needed.
//
// A picture, once stored, never changes: a command that changes a frame stores a new picture
// and keeps the handle of the old one for undo. Handles are shared; a picture (and its file)
// goes when its last handle goes, and the store's folder goes with the store. Every function is
// safe to call from several threads.

#include "editor/frames/picture_codec.h"
#include "platform/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <memory>

struct FrameStoreOptions {
    // Compressed bytes kept in memory; beyond it pictures move to the cache folder.
    std::int64_t memoryBudget = std::int64_t(1) << 30;
    // Decoded pictures kept for the next request (about ten 1080p frames).
    std::int64_t decodedBudget = std::int64_t(64) << 20;
    FrameCodec codec = FrameCodec::Zstd;
    // Where the cache folder is made; empty: defaultFrameCacheRoot().
    std::filesystem::path cacheRoot;
};

class StoredPicture;
// A stored picture. Null for none.
using PictureHandle = std::shared_ptr<const StoredPicture>;

class FrameStore {
public:
    // Also removes the cache folders that crashed programs left under the cache root.
    explicit FrameStore(FrameStoreOptions options = {});
    ~FrameStore();
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    // Stores a copy of picture (its size, pixel format, palette, pixels and transparency mark).
    PictureHandle put(const Bitmap& picture);
    // The picture of handle, decoded (or from the cache). Throws when its data cannot be read.
    std::shared_ptr<const Bitmap> view(const PictureHandle& handle) const;
    // A copy of the picture of handle, to change.
    Bitmap get(const PictureHandle& handle) const { return *view(handle); }

    struct Statistics {
        std::int64_t pictures = 0;      // pictures held
        std::int64_t rawBytes = 0;      // their pixel bytes uncompressed
        std::int64_t memoryBytes = 0;   // compressed bytes in memory
        std::int64_t diskBytes = 0;     // compressed bytes in the cache folder
        std::int64_t decodedBytes = 0;  // decoded pictures cached
        std::int64_t decodes = 0;       // pictures decompressed so far
    };
    Statistics statistics() const;
    // The cache folder; empty until the first picture moved to disk.
    std::filesystem::path cacheFolder() const;
    const FrameStoreOptions& options() const;
    // A new memory budget; pictures move to disk at once when the store is over it.
    void setMemoryBudget(std::int64_t bytes);

    class State; // shared with the handles, so handles may outlive the store

private:
    std::shared_ptr<State> state_;
};

// Width, height and compressed size of a stored picture, without decoding it.
struct StoredPictureInfo {
    std::uint64_t id = 0; // unique among the pictures of one store; 0 for none
    int width = 0;
    int height = 0;
    std::int64_t compressedBytes = 0;
};
StoredPictureInfo storedPictureInfo(const PictureHandle& handle);

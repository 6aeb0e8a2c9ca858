/*
 * Keeps each picture as compressed bytes in a StoredPicture owned by its shared handles, with the
 * counters, the id source and two recency lists in a State shared by the store and every picture.
 * put compresses outside the lock, links the new picture at the front of the in-memory list and
 * calls spill, which writes the oldest in-memory pictures to numbered files in a cache folder
 * until the memory budget holds. view returns a cached decoded bitmap when there is one; otherwise
 * it reads or copies the bytes, decodes them without the lock and enters the result into the
 * decoded cache. A picture's destructor takes the lock and undoes its counts, its cache entry and
 * its file or list place.
 */
#include "editor/frames/frame_store.h"

#include "editor/frames/cache_folder.h"
#include "platform/exceptions.h"

#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

// The compressed bytes plus enough of the bitmap's description to rebuild it; the const fields
// never change, and only bytes, onDisk and recent change, under the state's mutex.
class StoredPicture {
public:
    // Takes the geometry, palette and transparency mark at once, so view can rebuild an equal
    // Bitmap from the bytes alone.
    StoredPicture(std::shared_ptr<FrameStore::State> state, std::uint64_t id, const Bitmap& picture, FrameCodec codec,
                  std::vector<std::uint8_t> compressed)
        : state(std::move(state)), id(id), width(picture.width()), height(picture.height()),
          format(picture.pixelFormat()), transparent(picture.transparent()), palette(picture.palette()),
          rawSize(picture.imageSize()), codec(codec), compressedSize(std::int64_t(compressed.size())),
          bytes(std::move(compressed))
    {
    }
    // Runs when the last handle goes and locks the State it holds, so it may run after the
    // FrameStore itself is gone.
    ~StoredPicture();
    StoredPicture(const StoredPicture&) = delete;
    StoredPicture& operator=(const StoredPicture&) = delete;

    // Keeps the State alive as long as any handle lives.
    const std::shared_ptr<FrameStore::State> state;
    // Taken from nextId, so it is never 0 for a stored picture; it names both the picture's file
    // and its decoded-cache entry.
    const std::uint64_t id;
    const int width;
    const int height;
    const PixelFormat format;
    const bool transparent;
    const Palette palette;
    // The bitmap's imageSize() when stored; view checks the rebuilt bitmap against it.
    const std::size_t rawSize;
    // The codec the bytes were made with, not the current option, so changing the option later
    // still decodes old pictures.
    const FrameCodec codec;
    // Kept after bytes are freed: it is the file's exact length for reading back and the amount
    // taken off memoryBytes or diskBytes.
    const std::int64_t compressedSize;
    // Guarded by the state's mutex: the compressed bytes while in memory, or the place on disk.
    std::vector<std::uint8_t> bytes;
    // Set once by spill and never cleared; reading back from disk leaves the file where it is.
    bool onDisk = false;
    // Position in State::recent while in memory; spill sets it to recent.end() when the picture
    // leaves the list.
    std::list<StoredPicture*>::iterator recent;
};

// The state shared by the store and its pictures; mutex guards the counters, the lists, the folder
// and the pictures' changing fields.
class FrameStore::State {
public:
    explicit State(FrameStoreOptions options) : options(std::move(options))
    {
        // Filled in here so the FrameStore constructor clears dead folders under the same root
        // that spill will use.
        if (this->options.cacheRoot.empty())
            this->options.cacheRoot = defaultFrameCacheRoot();
    }

    // The file is the decimal id inside the folder; the folder exists for any picture with onDisk
    // set, since spill makes it first.
    std::filesystem::path fileOf(std::uint64_t id) const { return folder->path() / std::to_string(id); }

    // Moves the least recently used pictures to disk until the memory budget holds. Lock held.
    void spill()
    {
        // Example: with a budget of 100, an existing 60-byte picture and a new 50-byte one,
        // memoryBytes is 110, so the older picture is written out and 50 stays in memory.
        while (stats.memoryBytes > options.memoryBudget && !recent.empty()) {
            // The back is the least recently used, since put and view move pictures to the front.
            StoredPicture* oldest = recent.back();
            // The folder is made on the first spill only, so a store that stays within budget
            // never touches the disk.
            if (!folder)
                folder = std::make_unique<FrameCacheFolder>(options.cacheRoot);
            const std::filesystem::path file = fileOf(oldest->id);
            std::FILE* out = std::fopen(file.c_str(), "wb");
            // A short write counts as a failure.
            const bool written = out != nullptr &&
                                 std::fwrite(oldest->bytes.data(), 1, oldest->bytes.size(), out) == oldest->bytes.size();
            // fclose is part of the check because buffered bytes can fail to reach the file only
            // when it is closed.
            const bool closed = out != nullptr && std::fclose(out) == 0;
            if (!written || !closed) {
                // A full disk keeps the picture in memory rather than losing it.
                std::remove(file.c_str());
                // The store stays over budget; the next put or setMemoryBudget tries again,
                // starting with the same picture.
                return;
            }
            // Only once the file is complete is the picture taken off the list and its bytes
            // counted as disk.
            recent.pop_back();
            oldest->recent = recent.end();
            stats.memoryBytes -= oldest->compressedSize;
            stats.diskBytes += oldest->compressedSize;
            // Swapping with an empty vector releases the capacity, which clear() would keep.
            std::vector<std::uint8_t>().swap(oldest->bytes);
            oldest->onDisk = true;
        }
    }

    // Drops the decoded copy of id and its size from decodedBytes; an id not in the cache does
    // nothing, and bitmaps already returned by view live on through their own pointers.
    void forgetDecoded(std::uint64_t id)
    {
        const auto found = decodedIndex.find(id);
        if (found == decodedIndex.end())
            return;
        // found->second is the list node, and its second is the bitmap.
        stats.decodedBytes -= std::int64_t(found->second->second->imageSize());
        decoded.erase(found->second);
        decodedIndex.erase(found);
    }

    void rememberDecoded(std::uint64_t id, std::shared_ptr<const Bitmap> picture)
    {
        // Two threads may decode the same picture while the lock is released; the first to get
        // here keeps the entry and the second result is only returned.
        if (decodedIndex.count(id) != 0)
            return;
        const auto size = std::int64_t(picture->imageSize());
        // A picture larger than the whole budget is not cached rather than pushing out everything
        // else.
        if (size > options.decodedBudget)
            return;
        decoded.emplace_front(id, std::move(picture));
        decodedIndex[id] = decoded.begin();
        stats.decodedBytes += size;
        // The new entry is at the front and its size is within the budget, so the loop always
        // stops before evicting it.
        while (stats.decodedBytes > options.decodedBudget && !decoded.empty())
            forgetDecoded(decoded.back().first);
    }

    // Mutable so the const view and statistics can lock it.
    mutable std::mutex mutex;
    FrameStoreOptions options;
    std::unique_ptr<FrameCacheFolder> folder;
    // Starts at 1 so 0 stays free for StoredPictureInfo's none.
    std::uint64_t nextId = 1;
    Statistics stats;
    // In-memory pictures, most recently used first.
    std::list<StoredPicture*> recent;
    using Decoded = std::list<std::pair<std::uint64_t, std::shared_ptr<const Bitmap>>>;
    // Decoded pictures, most recently used first; decodedIndex maps an id to its node so lookups
    // and moves to the front need no search.
    Decoded decoded;
    std::unordered_map<std::uint64_t, Decoded::iterator> decodedIndex;
};

StoredPicture::~StoredPicture()
{
    const std::lock_guard lock(state->mutex);
    // The cached decoded copy goes with the picture, freeing its share of the decoded budget.
    state->forgetDecoded(id);
    state->stats.pictures -= 1;
    state->stats.rawBytes -= std::int64_t(rawSize);
    // onDisk tells which counter held compressedSize; the file removal ignores errors.
    if (onDisk) {
        state->stats.diskBytes -= compressedSize;
        std::error_code error;
        std::filesystem::remove(state->fileOf(id), error);
    } else {
        state->stats.memoryBytes -= compressedSize;
        // Unlinks the node so the list never points at a destroyed picture.
        if (recent != state->recent.end())
            state->recent.erase(recent);
    }
}

// The State is shared rather than owned, so handles keep it alive after the store.
FrameStore::FrameStore(FrameStoreOptions options) : state_(std::make_shared<State>(std::move(options)))
{
    removeDeadFrameCacheFolders(state_->options.cacheRoot);
}

// Releases only the store's share of the State; the folder object lives in the State as long as
// any handle does.
FrameStore::~FrameStore() = default;

PictureHandle FrameStore::put(const Bitmap& picture)
{
    const FrameCodec codec = options().codec;
    std::vector<std::uint8_t> compressed;
    // An empty picture stores no bytes, and view then skips decompression.
    if (picture.imageSize() > 0)
        compressed = compressFrameBytes(codec, picture.bits(), picture.imageSize());
    std::uint64_t id = 0;
    {
        const std::lock_guard lock(state_->mutex);
        // Ids are taken under the lock so concurrent puts never share one.
        id = state_->nextId++;
    }
    auto stored = std::make_shared<StoredPicture>(state_, id, picture, codec, std::move(compressed));
    const std::lock_guard lock(state_->mutex);
    // A new picture is the most recently used.
    state_->recent.push_front(stored.get());
    stored->recent = state_->recent.begin();
    state_->stats.pictures += 1;
    state_->stats.rawBytes += std::int64_t(stored->rawSize);
    state_->stats.memoryBytes += stored->compressedSize;
    // If the new picture alone exceeds the budget, spill moves it out at once.
    state_->spill();
    return stored;
}

std::shared_ptr<const Bitmap> FrameStore::view(const PictureHandle& handle) const
{
    // A null handle gives an empty bitmap, not an error.
    if (!handle)
        return std::make_shared<const Bitmap>();
    // The picture's own State, which need not be this store's.
    State& state = *handle->state;
    std::vector<std::uint8_t> fromDisk;
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::unique_lock lock(state.mutex);
    // A hit moves the entry to the front and shares the cached bitmap without decoding or counting
    // a decode.
    if (const auto found = state.decodedIndex.find(handle->id); found != state.decodedIndex.end()) {
        state.decoded.splice(state.decoded.begin(), state.decoded, found->second);
        return found->second->second;
    }
    // Once onDisk is true it never changes back, so the file can be read after unlocking.
    if (handle->onDisk) {
        const std::filesystem::path file = state.fileOf(handle->id);
        // Unlocked so other threads are not held up by the file read.
        lock.unlock();
        fromDisk.resize(std::size_t(handle->compressedSize));
        std::FILE* in = std::fopen(file.c_str(), "rb");
        const bool read = in != nullptr && std::fread(fromDisk.data(), 1, fromDisk.size(), in) == fromDisk.size();
        if (in != nullptr)
            std::fclose(in);
        if (!read)
            throw EStreamError("A frame could not be read back from " + quotedFileName(file));
        bytes = &fromDisk;
    } else {
        // Now the most recently used: the last to move to disk. spill() may take the bytes
        // away once the lock is released, so they are copied under it.
        state.recent.splice(state.recent.begin(), state.recent, const_cast<StoredPicture&>(*handle).recent);
        fromDisk = handle->bytes;
        bytes = &fromDisk;
        lock.unlock();
    }
    // Rebuilt from the stored description; requiring its imageSize to equal rawSize keeps
    // decompression inside the bitmap's buffer.
    auto picture = std::make_shared<Bitmap>(handle->width, handle->height, handle->format);
    picture->setPalette(handle->palette);
    if (picture->imageSize() != handle->rawSize)
        throw Exception("A stored frame does not match its size");
    if (handle->rawSize > 0)
        decompressFrameBytes(handle->codec, bytes->data(), bytes->size(), picture->bits(), handle->rawSize);
    picture->setTransparent(handle->transparent);
    std::shared_ptr<const Bitmap> result = std::move(picture);
    // Retaken only for the counter and the cache; decodes counts every decompression, including
    // one a racing thread also made.
    lock.lock();
    state.stats.decodes += 1;
    state.rememberDecoded(handle->id, result);
    return result;
}

FrameStore::Statistics FrameStore::statistics() const
{
    // Copied under the lock, so the fields agree with one another.
    const std::lock_guard lock(state_->mutex);
    return state_->stats;
}

std::filesystem::path FrameStore::cacheFolder() const
{
    const std::lock_guard lock(state_->mutex);
    // Empty until spill has made the folder.
    return state_->folder ? state_->folder->path() : std::filesystem::path();
}

const FrameStoreOptions& FrameStore::options() const { return state_->options; }

// Lowering the budget spills at once; raising it brings nothing back, since pictures on disk stay
// there until dropped.
void FrameStore::setMemoryBudget(std::int64_t bytes)
{
    const std::lock_guard lock(state_->mutex);
    state_->options.memoryBudget = bytes;
    state_->spill();
}

// Reads only const fields, so no lock is taken; a null handle gives id 0 and zero sizes.
StoredPictureInfo storedPictureInfo(const PictureHandle& handle)
{
    if (!handle)
        return {};
    return StoredPictureInfo{handle->id, handle->width, handle->height, handle->compressedSize};
}

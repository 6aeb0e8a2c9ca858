/*
 * Keeps a least-recently-used record of the frames holding decoded forms, with their byte counts,
 * and trims the record to a budget. Frames report their sizes through Update, which moves them to
 * the back of the order and adds to the running total and peak. Trim walks the order from the
 * front and asks each frame to drop its decoded forms. The mutex guards the records but is
 * released around each drop, because the drop reports back through Update, which takes the same
 * lock.
 */
#include "gif/gif_frame_cache.h"

#include "gif/gif_frame_pixels.h"
#include "gif/gif_sub_image.h"

#include <algorithm>
#include <vector>

// A negative budget is stored as 0, so any held bytes then exceed it.
TGIFFrameCache::TGIFFrameCache(std::int64_t budget) : budget_(std::max<std::int64_t>(0, budget)) {}

TGIFFrameCache::~TGIFFrameCache() = default;

void TGIFFrameCache::SetBudget(std::int64_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        budget_ = std::max<std::int64_t>(0, bytes);
    }
    // Trim runs after the lock is released, since it takes the same lock itself.
    Trim(nullptr);
}

std::int64_t TGIFFrameCache::HeldBytes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

std::int64_t TGIFFrameCache::PeakHeldBytes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
}

void TGIFFrameCache::ResetPeak()
{
    std::lock_guard<std::mutex> lock(mutex_);
    peak_ = held_;
}

int TGIFFrameCache::FrameCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(entries_.size());
}

bool TGIFFrameCache::HasRoom(std::int64_t bytes) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Example: with 90 held and a budget of 100, 10 more bytes fit and 11 do not.
    return held_ + bytes <= budget_;
}

void TGIFFrameCache::Update(const TGIFSubImage& frame, std::int64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(&frame);
    if (found != entries_.end()) {
        const std::list<Entry>::iterator entry = found->second;
        // The old size comes off first, so a resize counts only the new size: 100 held with this
        // frame at 40, updated to 60, gives 120.
        held_ -= entry->bytes;
        if (bytes <= 0) {
            order_.erase(entry);
            entries_.erase(found);
            return;
        }
        entry->bytes = bytes;
        order_.splice(order_.end(), order_, entry); // used last
    } else {
        if (bytes <= 0)
            return;
        order_.push_back(Entry{&frame, bytes});
        entries_.emplace(&frame, std::prev(order_.end()));
    }
    held_ += bytes;
    peak_ = std::max(peak_, held_);
}

void TGIFFrameCache::Trim(const TGIFSubImage* keep)
{
    if (deferrals_ > 0 || trimming_)
        return;
    // Dropping a changed frame codes it, which may report to the image; it never trims again.
    trimming_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{trimming_};
    std::vector<const TGIFSubImage*> candidates;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_ <= budget_)
            return;
        // The order is copied so that frames can be dropped without holding the lock.
        candidates.reserve(order_.size());
        for (const Entry& e : order_)
            if (e.frame != keep)
                candidates.push_back(e.frame);
    }
    for (const TGIFSubImage* frame : candidates) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Each drop lowers held_ through Update, so the loop stops as soon as the total fits.
            if (held_ <= budget_)
                return;
            if (entries_.find(frame) == entries_.end())
                continue; // left meanwhile
        }
        // dropDecoded reports back through Update, which takes the lock, so it runs unlocked. A
        // frame being edited keeps its forms and is not counted as evicted.
        if (const_cast<TGIFSubImage*>(frame)->dropDecoded())
            gifmemory::countEviction();
    }
}

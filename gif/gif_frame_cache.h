#pragma once
// TGIFFrameCache: the frames of one image that hold decoded forms (pixel indexes, rendered
// pictures and masks) in memory, and the budget they share.
//
// Why: a frame keeps its image data coded and decodes it when it is needed (gif_coded_pixels.h);
// decoded frames are kept for the next use, but only as many as the budget allows. When a frame
// brings the bytes held above the budget, the frames used longest ago give up their decoded
// forms: a frame that is unchanged simply drops them (its coded data stays), a changed frame is
// coded first (and writing then copies that coding). The budget is the image's
// GIFLimits().MaxImagePixels, one byte a pixel, when the image is made.
//
// Never dropped: the frame being used (the one that asked for room), frames being edited, and
// frames whose buffer was handed out by reference (TGIFSubImage::Data()); they still count.
//
// Threads: the cache's own records are locked, so worker threads may decode and change frames
// of their own at the same time. Dropping frames changes other frames, so it happens only on the
// image's own thread outside a Deferral: while one lives (a parallel section that changes frames
// of its own), nothing is dropped, and its end trims the cache to the budget.

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>

class TGIFSubImage;

class TGIFFrameCache {
public:
    explicit TGIFFrameCache(std::int64_t budget);
    ~TGIFFrameCache();
    TGIFFrameCache(const TGIFFrameCache&) = delete;
    TGIFFrameCache& operator=(const TGIFFrameCache&) = delete;

    // Bytes of decoded forms the image keeps at most (beyond the frames that cannot be dropped).
    std::int64_t Budget() const { return budget_; }
    // Stores the budget (at least 0) and trims to it.
    void SetBudget(std::int64_t bytes);
    // What the frames hold now, the most they held at once since the last ResetPeak, and how
    // many frames hold decoded forms.
    std::int64_t HeldBytes() const;
    std::int64_t PeakHeldBytes() const;
    void ResetPeak();
    int FrameCount() const;
    // Whether bytes more stay within the budget.
    bool HasRoom(std::int64_t bytes) const;

    // The frame holds bytes of decoded forms now (0: none, it leaves the cache) and becomes the
    // frame used last.
    void Update(const TGIFSubImage& frame, std::int64_t bytes);
    // Drops decoded forms of the frames used longest ago until the held bytes fit the budget;
    // keep is never dropped. Nothing happens while a Deferral lives.
    void Trim(const TGIFSubImage* keep);
    bool Deferring() const { return deferrals_ > 0; }

    class Deferral {
    public:
        explicit Deferral(TGIFFrameCache& cache) : cache_(cache) { ++cache_.deferrals_; }
        ~Deferral()
        {
            if (--cache_.deferrals_ != 0)
                return;
            try {
                cache_.Trim(nullptr);
            } catch (...) {
                // Out of memory while coding a frame to drop it: the frames stay until the
                // next trim.
            }
        }
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;

    private:
        TGIFFrameCache& cache_;
    };

private:
    struct Entry {
        const TGIFSubImage* frame;
        std::int64_t bytes;
    };

    mutable std::mutex mutex_;
    std::int64_t budget_;
    std::int64_t held_ = 0;
    std::int64_t peak_ = 0;
    // Least recently used first.
    std::list<Entry> order_;
    std::unordered_map<const TGIFSubImage*, std::list<Entry>::iterator> entries_;
    std::atomic<int> deferrals_{0};
    bool trimming_ = false;
};

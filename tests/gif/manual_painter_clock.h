#pragma once
// A painter clock that only moves when told: a painter's timed wait ends when the test moves
// the clock past its end (or, with AutoAdvance, moves the clock there itself at once), and an
// unthreaded painter's sleep moves the clock by the time slept. Nothing waits for real time.

#include "gif/gif_painter_clock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class TManualPainterClock final : public TGIFPainterClock {
public:
    explicit TManualPainterClock(bool autoAdvance = false) : autoAdvance_(autoAdvance) {}

    std::int64_t Now() override { return now_; }

    bool Wait(TGIFWakeUpEvent& event, std::int64_t milliseconds) override
    {
        if (autoAdvance_ && milliseconds >= 0) {
            Advance(milliseconds);
            return event.WaitFor(std::chrono::milliseconds(0));
        }
        Waiter waiter{&event, milliseconds < 0 ? -1 : now_ + milliseconds};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            waiters_.push_back(&waiter);
        }
        const bool woken =
            event.WaitUntil([&] { return waiter.deadline >= 0 && now_.load() >= waiter.deadline; });
        std::lock_guard<std::mutex> lock(mutex_);
        waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &waiter));
        return woken;
    }

    void Sleep(std::int64_t milliseconds) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            longestSleep_ = std::max(longestSleep_, milliseconds);
        }
        Advance(milliseconds);
    }

    void Advance(std::int64_t milliseconds)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ += milliseconds;
        for (Waiter* w : waiters_)
            w->event->Recheck();
    }

    // Moves the clock to the earliest end of a timed wait in progress; false when no painter
    // waits with a time limit.
    bool AdvanceToNextDeadline()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::int64_t next = -1;
        for (const Waiter* w : waiters_)
            if (w->deadline >= 0 && (next < 0 || w->deadline < next))
                next = w->deadline;
        if (next < 0)
            return false;
        now_ = std::max(now_.load(), next);
        for (Waiter* w : waiters_)
            w->event->Recheck();
        return true;
    }

    // Waits in progress, timed or without a limit.
    int Waiting()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return int(waiters_.size());
    }

    // The longest single Sleep so far.
    std::int64_t LongestSleep()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return longestSleep_;
    }

private:
    struct Waiter {
        TGIFWakeUpEvent* event;
        std::int64_t deadline; // -1: without a limit
    };

    const bool autoAdvance_;
    std::atomic<std::int64_t> now_{1000};
    std::mutex mutex_;
    std::vector<Waiter*> waiters_;
    std::int64_t longestSleep_ = 0;
};

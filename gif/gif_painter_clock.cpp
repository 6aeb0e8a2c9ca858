/*
 * Implements the auto-reset wake-up event (one mutex, one condition variable, one flag) and the
 * steady painter clock. A wait that Set ends returns true and clears the flag. Wait turns a
 * negative limit into WaitUntil with a done() that never holds, so only Set ends that wait.
 */
#include "gif/gif_painter_clock.h"

#include <thread>

void TGIFWakeUpEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

bool TGIFWakeUpEvent::WaitUntil(const std::function<bool()>& done)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate runs under the lock before the first sleep and at each wake-up, so a Set made
    // before the wait began ends it at once.
    changed_.wait(lock, [&] { return set_ || done(); });
    const bool woken = set_;
    set_ = false;
    return woken;
}

bool TGIFWakeUpEvent::WaitFor(std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const bool woken = changed_.wait_for(lock, time, [&] { return set_; });
    set_ = false;
    return woken;
}

void TGIFWakeUpEvent::Recheck()
{
    // Taking the lock orders this after a waiter's last look at done().
    { std::lock_guard<std::mutex> lock(mutex_); }
    changed_.notify_all();
}

namespace {

class SteadyPainterClock final : public TGIFPainterClock {
public:
    std::int64_t Now() override
    {
        // Milliseconds since the steady clock's epoch; only differences between two readings mean
        // anything.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    bool Wait(TGIFWakeUpEvent& event, std::int64_t milliseconds) override
    {
        if (milliseconds < 0)
            return event.WaitUntil([] { return false; });
        return event.WaitFor(std::chrono::milliseconds(milliseconds));
    }

    void Sleep(std::int64_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

} // namespace

std::shared_ptr<TGIFPainterClock> TGIFPainterClock::Steady()
{
    // A function-local static is built once, thread-safely, and every caller gets the same
    // instance.
    static const std::shared_ptr<TGIFPainterClock> clock = std::make_shared<SteadyPainterClock>();
    return clock;
}

#pragma once
// The time an animation painter plays by: its clock, and the wake-up event a stop or a speed
// change sets to end a painter's wait at once.
//
// Painters never read the system clock or sleep on their own; they ask a TGIFPainterClock.
// The program uses the steady clock of the machine. Tests give an image a clock they move by
// hand, so the waits of a painter end exactly when the test says and frame timing can be
// checked to the millisecond on a busy machine without any real waiting.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// An auto-reset event: Set wakes the one painter waiting on it, and the wait that sees it
// clears it again.
class TGIFWakeUpEvent {
public:
    void Set();
    // Waits until the event is set (true, and the event is cleared) or until done() holds
    // (false). done() is evaluated under the event's lock; whoever changes what it reads calls
    // Recheck() afterwards.
    bool WaitUntil(const std::function<bool()>& done);
    // Waits until the event is set (true, cleared) or the time has passed (false).
    bool WaitFor(std::chrono::milliseconds time);
    // Makes a waiter evaluate its done() again.
    void Recheck();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

class TGIFPainterClock {
public:
    virtual ~TGIFPainterClock() = default;

    // Milliseconds since a fixed moment of this clock; never goes back.
    virtual std::int64_t Now() = 0;
    // Waits on event for the given milliseconds of this clock (negative: without a limit).
    // True when the event ended the wait.
    virtual bool Wait(TGIFWakeUpEvent& event, std::int64_t milliseconds) = 0;
    // Lets the given milliseconds pass (an unthreaded painter's wait between window messages).
    virtual void Sleep(std::int64_t milliseconds) = 0;

    // The machine's steady clock, shared by every image that is not given another one.
    static std::shared_ptr<TGIFPainterClock> Steady();
};

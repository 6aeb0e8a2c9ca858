#pragma once
// TGIFPainter: plays the frames of a TGIFImage onto a canvas rectangle with their delays,
// disposals and the loop count, on a thread of its own (poThreaded) or inside the call that
// starts it. A threaded painter does every paint and raises every event on the user-interface
// thread through TGIFSynchronizer.
//
// Ownership: the image's Painters list owns every painter. A painter never frees itself: a
// threaded painter's thread ends and the painter stays listed, Ended(), until the image next
// starts or stops painters on the user-interface thread, which joins its thread and frees it.
// So a painter pointer obtained from StartPainter or a reference stays valid on the
// user-interface thread until then, whatever the painter's thread does meanwhile. Stop is a
// request (a stop token plus the wake-up event), never a kill.
//
// Errors: whatever an event handler or the painting throws ends that painter only and is kept
// as its stored error; an unthreaded painter's error is thrown again to the caller of
// StartPainter, a threaded painter's stays readable on the ended painter.
//
// Time comes from the image's PainterClock (gif_painter_clock.h).

#include "gif/gif_painter_clock.h"
#include "gif/gif_types.h"
#include "platform/geometry.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

class Canvas;
class TGIFFrameCompositor;
class TGIFImage;
class TGIFPainter;

using TGIFPainterEvent = std::function<void(TGIFPainter& sender)>;

class TGIFPainter {
public:
    // Delay units are hundredths of a second: a frame without a delay counts 10, shorter
    // delays than 3 count 3, and one unit lasts 10 ms at speed 100.
    static constexpr int kDefaultDelay = 10;
    static constexpr int kMinimumDelay = 3;
    static constexpr int kUnitMilliseconds = 10;
    // The delay in units the painter waits after a frame with this graphic control delay
    // (negative: the frame has none).
    static int DelayUnits(int delay, bool threaded);

    TGIFPainter(TGIFImage& image, Canvas& canvas, const Rect& rect, TGIFPaintOptions options, TGIFPainter** reference);
    // Stops the painter and joins its thread. The owner waits for a threaded painter to end
    // (serving its calls) before it frees it.
    ~TGIFPainter();
    TGIFPainter(const TGIFPainter&) = delete;
    TGIFPainter& operator=(const TGIFPainter&) = delete;

    // Starts a threaded painter's thread once; nothing for an unthreaded one.
    void Resume();
    // Requests the stop and wakes the painter; does not wait.
    void Stop();
    bool Terminated() const { return stop_.stop_requested(); }
    bool Threaded() const { return threaded_; }
    bool Started() const { return started_; }
    // The thread has been started and has not ended yet.
    bool Running() const { return running_; }
    // The run is over: nothing of the painter runs any more and it may be freed.
    bool Ended() const { return ended_; }
    // Whoever stopped the painter need wait no longer: it is unthreaded, it has ended, or its
    // call (an event handler or a paint) is running further down the calling thread's stack
    // (the user-interface thread), so it cannot end before that call returns.
    bool WaitIsOver() const;

    int ActiveFrame() const { return activeFrame_; }
    void SetActiveFrame(int value) { activeFrame_ = value; }
    int AnimationSpeed() const { return speed_; }
    // Stores the speed and wakes a waiting painter, or makes a painter without a wake-up event
    // start over.
    void SetAnimationSpeed(int value);
    TGIFPaintOptions Options() const { return options_; }
    Canvas* PaintCanvas() const { return canvas_; }
    const Rect& PaintRect() const { return rect_; }
    TGIFImage* Image() const { return image_; }
    // Text of the error that ended the painter, empty if none; read it once the painter has
    // Ended().
    const std::string& StoredError() const { return storedError_; }
    // The error itself (null if none), to be thrown again with its own type.
    std::exception_ptr StoredException() const { return storedException_; }

    TGIFPainterEvent OnPaintStart, OnPaintFrame, OnAfterPaintFrame, OnPaintLoop, OnPaintEnd;

    // The run: the thread's body, or the direct call for an unthreaded painter. Catches every
    // error into the stored error and ends with the painter detached (Ended()).
    void Execute();

private:
    bool has(TGIFPaintOption o) const { return (options_ & paintOption(o)) != 0; }
    bool stopping() const { return Terminated() || restart_; }
    void terminate() { stop_.request_stop(); }
    void event(const TGIFPainterEvent& handler);
    void synchronized(const std::function<void()>& fn);
    void play();
    void waitBeforeFrame(int units);
    void paintFrame();
    void detach();

    TGIFImage* image_;
    Canvas* canvas_;
    Rect rect_;
    TGIFPaintOptions options_;
    bool threaded_;
    std::atomic<int> speed_;
    std::atomic<int> activeFrame_{-1};
    int disposal_ = 0;
    int previousDisposal_ = 1; // dmLeaveInPlace
    std::unique_ptr<TGIFFrameCompositor> compositor_;
    std::stop_source stop_;
    std::atomic<bool> restart_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> inCall_{false}; // set on the user-interface thread while it runs a call
    bool resumed_ = false;
    bool hasWakeUp_ = false;
    TGIFWakeUpEvent wakeUp_;
    TGIFPainter** reference_;
    std::string storedError_;
    std::exception_ptr storedException_;
    std::shared_ptr<TGIFPainterClock> clock_;
    std::int64_t lastTime_ = 0;
    std::int64_t lag_ = 0;
    // Last member: joined first when the painter is freed, while everything it uses lives.
    std::jthread thread_;
};

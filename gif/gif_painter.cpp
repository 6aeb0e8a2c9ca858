/*
 * Plays an image's frames onto a canvas: Resume starts a thread that runs Execute, while an
 * unthreaded painter's Execute is called directly by whoever starts it. Execute runs play, turns
 * any error into the stored error, and then detaches. play walks the frames, reading each frame's
 * loop and graphic control extensions, and paints through the compositor, waiting each frame's
 * delay in waitBeforeFrame. For a threaded painter, every paint and event handler goes through
 * synchronized, which runs it on the user-interface thread. Stop and SetAnimationSpeed reach the
 * running loop through the stop source, the restart flag and the wake-up event, which the loop
 * checks between its steps.
 */
#include "gif/gif_painter.h"

#include "gif/gif_application_extension.h"
#include "gif/gif_frame_compositor.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_synchronizer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/rounding.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <thread>

// Worked values: a delay of 0 or -1 gives 10 units, 2 gives 3, and 5000 gives 1000 unthreaded but
// 5000 threaded.
int TGIFPainter::DelayUnits(int delay, bool threaded)
{
    if (delay <= 0)
        return kDefaultDelay;
    if (delay < kMinimumDelay)
        return kMinimumDelay;
    if (!threaded && delay > 1000)
        return 1000;
    return delay;
}

TGIFPainter::TGIFPainter(TGIFImage& image, Canvas& canvas, const Rect& rect, TGIFPaintOptions options,
                         TGIFPainter** reference)
    : image_(&image), canvas_(&canvas), rect_(rect), options_(options), threaded_(has(poThreaded)),
      speed_(image.AnimationSpeed()), reference_(reference),
      clock_(image.PainterClock ? image.PainterClock : TGIFPainterClock::Steady())
{
    // Only a threaded, animating painter of more than one frame at a non-negative speed waits on
    // wakeUp_; SetAnimationSpeed chooses between waking and restarting by this flag.
    hasWakeUp_ = threaded_ && has(poAnimate) && image.Images().Count() > 1 && speed_ >= 0;
    compositor_ = std::make_unique<TGIFFrameCompositor>(image, canvas, rect, options);
    OnPaintStart = image.OnPaintStart;
    OnPaintFrame = image.OnPaintFrame;
    OnAfterPaintFrame = image.OnAfterPaintFrame;
    OnPaintLoop = image.OnPaintLoop;
    OnPaintEnd = image.OnPaintEnd;
}

TGIFPainter::~TGIFPainter()
{
    // thread_, the last member, is joined first.
    Stop();
}

void TGIFPainter::Resume()
{
    // resumed_ lets the thread start only once; running_ is set before the thread exists, so
    // Running() is true from this call on.
    if (!threaded_ || resumed_)
        return;
    resumed_ = true;
    running_ = true;
    thread_ = std::jthread([this] { Execute(); });
}

void TGIFPainter::Stop()
{
    // The stop is requested before the wake-up, so a painter woken from its wait already sees
    // Terminated().
    terminate();
    wakeUp_.Set();
}

void TGIFPainter::SetAnimationSpeed(int value)
{
    // For example, 1500 is stored as 1000; restart_ makes stopping() true, so play starts over
    // from frame 0 at the new speed.
    speed_ = std::clamp(value, 0, 1000);
    if (hasWakeUp_)
        wakeUp_.Set();
    else
        restart_ = true;
}

void TGIFPainter::synchronized(const std::function<void()>& fn)
{
    // A call that reaches the user-interface thread after a stop is skipped; Leave clears inCall_
    // even when fn throws.
    if (threaded_)
        TGIFSynchronizer::Instance().Synchronize([&] {
            if (Terminated())
                return;
            inCall_ = true;
            struct Leave {
                std::atomic<bool>& flag;
                ~Leave() { flag = false; }
            } leave{inCall_};
            fn();
        });
    else
        fn();
}

bool TGIFPainter::WaitIsOver() const
{
    return !threaded_ || ended_ || (inCall_ && TGIFSynchronizer::Instance().OnMainThread());
}

void TGIFPainter::event(const TGIFPainterEvent& handler)
{
    if (!handler || Terminated())
        return;
    synchronized([&] { handler(*this); });
}

namespace {

// The wait when the computed one is out of range, and an unthreaded painter's wait at speed 0.
constexpr std::int64_t kFallbackWaitMilliseconds = 12000;
// An unthreaded painter handles window messages at least this often while it waits.
constexpr std::int64_t kMessageStepMilliseconds = 100;

} // namespace

void TGIFPainter::waitBeforeFrame(int units)
{
    // The next frame's bitmap is made before the clock is read, so its cost falls inside the time
    // that elapsed reduces the wait by.
    const int frame = activeFrame_;
    synchronized([&] {
        if (frame >= 0 && frame < image_->Images().Count())
            image_->Images().Items(frame).GetBitmap();
    });
    const std::int64_t now = clock_->Now();
    const int speed = speed_;
    std::int64_t wait = 0; // milliseconds; negative: without end
    if (speed > 0) {
        // Worked example at speed 100 with 10 units: previous wait 100 (lag_) and 140 ms since
        // lastTime_ give elapsed 20, so the wait is 80; at speed 50 it is 160.
        const std::int64_t elapsed = (now - lastTime_ - lag_) / 2;
        const double w = roundHalfEven(double(std::int64_t(units) * kUnitMilliseconds - elapsed) * 100.0 / speed);
        if (!std::isfinite(w) || std::fabs(w) > 1e9) {
            wait = kFallbackWaitMilliseconds;
            lag_ = 0;
        } else {
            wait = std::int64_t(w);
            lag_ = wait;
        }
    } else {
        // At speed 0 a threaded painter waits without end until woken; an unthreaded one waits the
        // fallback time.
        wait = threaded_ ? -1 : kFallbackWaitMilliseconds;
    }
    lastTime_ = now;
    if (threaded_) {
        // A speed of 0 passes -1 as the wait; when Wait returns true, the next delay is measured
        // from now without any lag.
        if ((wait > 0 || speed == 0) && clock_->Wait(wakeUp_, wait)) {
            lag_ = 0;
            lastTime_ = clock_->Now();
        }
        return;
    }
    // At least 1 ms, so the loop below runs once and window messages are handled even when no wait
    // is left.
    if (wait <= 0)
        wait = 1;
    // Sleeps in steps of at most 100 ms, subtracting the time that really passed, so a stop or
    // restart ends the wait within one step.
    while (wait > 0 && !stopping()) {
        const std::int64_t before = clock_->Now();
        clock_->Sleep(std::min(wait, kMessageStepMilliseconds));
        wait -= clock_->Now() - before;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
}

void TGIFPainter::paintFrame()
{
    synchronized([&] {
        // With poCheckCanvas, an empty canvas target ends the painter instead of painting.
        if (has(poCheckCanvas) && canvas_->target().empty()) {
            terminate();
            return;
        }
        compositor_->PaintFrame(activeFrame_, disposal_, previousDisposal_);
        started_ = true;
    });
}

void TGIFPainter::play()
{
    // Set so the loop below runs at least once; a later restart_ request runs it again from frame
    // 0.
    restart_ = true;
    while (restart_ && !Terminated()) {
        activeFrame_ = 0;
        event(OnPaintStart);
        started_ = false;
        restart_ = false;
        int loopsLeft = 1;
        int loopStart = 0;
        bool loopSeen = false;
        // A threaded painter shows its first frame without waiting (it only yields); an unthreaded
        // one waits one unit first.
        int waitUnits = threaded_ ? 0 : 1;
        previousDisposal_ = dmLeaveInPlace;
        lastTime_ = clock_->Now();
        lag_ = 0;
        while ((loopsLeft != 0 || has(poLoopForever)) && !stopping()) {
            activeFrame_ = loopStart;
            if (started_)
                event(OnPaintLoop);
            for (;;) {
                // Stopped first, before the frames are looked at: a handler that stopped the
                // painters may have changed them.
                if (stopping())
                    break;
                const int count = image_->Images().Count();
                const int frameIndex = activeFrame_;
                if (!has(poAnimate) && started_)
                    break;
                if (frameIndex < 0 || frameIndex >= count)
                    break;
                // A frame without pixels (a zero-sized image, or image data missing) paints
                // nothing and leaves the screen as it is; its delay still counts.
                const bool empty = image_->Images().Items(frameIndex).Empty();
                if (waitUnits > 0)
                    waitBeforeFrame(waitUnits);
                else
                    std::this_thread::yield();
                if (!empty)
                    event(OnPaintFrame);
                if (Terminated())
                    break;
                if (activeFrame_ < 0 || activeFrame_ >= image_->Images().Count())
                    break;
                TGIFSubImage& shown = image_->Images().Items(activeFrame_);
                disposal_ = dmLeaveInPlace;
                int delay = -1;
                for (int k = 0; k < shown.Extensions().Count(); ++k) {
                    TGIFExtension& e = shown.Extensions().Items(k);
                    if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(&e); loop && !loopSeen) {
                        loopSeen = true;
                        // Only the first loop extension of a run counts: Loops 0, or poLoopForever
                        // on a threaded painter, means endless (-1), and later loops start at this
                        // frame.
                        loopsLeft = (loop->Loops == 0 || (has(poLoopForever) && threaded_)) ? -1 : loop->Loops;
                        loopStart = activeFrame_;
                    } else if (auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(&e)) {
                        disposal_ = gce->Disposal();
                        delay = gce->Delay();
                    }
                }
                if (!threaded_ && loopsLeft < 0 && !has(poLoopForever))
                    loopsLeft = 1; // an unthreaded painter plays an endless loop once
                if (!empty) {
                    paintFrame();
                    previousDisposal_ = disposal_;
                }
                if (Terminated())
                    break;
                // delay is that of the last graphic control extension of the frame, or -1 without
                // one.
                waitUnits = DelayUnits(delay, threaded_);
                const int before = activeFrame_;
                event(OnAfterPaintFrame);
                if (Terminated())
                    break;
                // A handler may have moved activeFrame_; only when it has not does the painter
                // step to the next frame.
                if (activeFrame_ == before)
                    activeFrame_ = before + 1;
                if (!has(poAnimate))
                    break;
            }
            // An endless count (-1) is never decreased.
            if (loopsLeft > 0)
                --loopsLeft;
            // Without both poAnimate and poLoop, the frames play once.
            if (!(has(poAnimate) && has(poLoop)))
                break;
        }
    }
    activeFrame_ = -1;
    event(OnPaintEnd);
}

void TGIFPainter::Execute()
{
    try {
        play();
    } catch (...) {
        // Whatever a handler throws ends this painter only; on a painter's own thread nothing
        // may escape.
        terminate();
        // The exception is rethrown here only to read its text; the pointer stays for the caller
        // to rethrow with its own type.
        storedException_ = std::current_exception();
        try {
            std::rethrow_exception(storedException_);
        } catch (const std::exception& e) {
            storedError_ = e.what();
        } catch (...) {
            storedError_ = gifmsg::PainterFailed;
        }
    }
    // Reached after success and after an error alike, so every run ends detached.
    detach();
}

void TGIFPainter::detach()
{
    {
        // The owner's reference is cleared only while it still points to this painter, under the
        // lock the image's painter list uses.
        std::lock_guard<std::recursive_mutex> lock(image_->PaintersLock);
        if (reference_ && *reference_ == this)
            *reference_ = nullptr;
        compositor_.reset();
    }
    running_ = false;
    // From here on the owner may join and free the painter.
    ended_ = true;
    // Tells the synchronizer that a painter has ended.
    TGIFSynchronizer::Instance().Changed();
}

// The animation painter: frame timing, loops, events, stopping, ownership and errors, and the
// compositing of disposals onto the canvas. Every painter plays by a manual clock, so timing is
// checked exactly and nothing waits for real time.

#include "gif/gif_application_extension.h"
#include "gif/gif_frame_compositor.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_messages.h"
#include "gif/gif_painter.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_synchronizer.h"
#include "manual_painter_clock.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr TGIFPaintOptions kThreaded = paintOption(poThreaded) | paintOption(poAnimate) | paintOption(poLoop);
constexpr TGIFPaintOptions kUnthreaded = paintOption(poAnimate) | paintOption(poLoop);

// A frame of one colour over the given area, with a graphic control extension.
TGIFSubImage& addFrame(TGIFImage& image, Rect r, TColor color, int delay, int disposal = 1)
{
    auto frame = std::make_unique<TGIFSubImage>(&image);
    frame->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    frame->ColorMap().Add(color);
    frame->ColorMap().Add(clBlack);
    TGIFSubImage& f = image.Images().Items(image.Add(std::move(frame)));
    auto gce = std::make_unique<TGIFGraphicControlExtension>(&f);
    gce->SetDelay(std::uint16_t(delay));
    gce->SetDisposal(disposal);
    f.Extensions().Add(std::move(gce));
    return f;
}

void addLoop(TGIFSubImage& frame, int loops)
{
    auto loop = std::make_unique<TGIFAppExtNSLoop>(&frame);
    loop->Loops = std::uint16_t(loops);
    frame.Extensions().Insert(0, std::move(loop));
}

// An image whose painters play by a manual clock.
struct ClockedImage {
    std::shared_ptr<TManualPainterClock> clock;
    TGIFImage image;
    explicit ClockedImage(bool autoAdvance = false) : clock(std::make_shared<TManualPainterClock>(autoAdvance))
    {
        image.PainterClock = clock;
    }
};

bool anyRunning(TGIFImage& image)
{
    std::lock_guard<std::recursive_mutex> lock(image.PaintersLock);
    for (const auto& p : image.Painters)
        if (p->Threaded() && !p->Ended())
            return true;
    return false;
}

// Plays the image's threaded painters until done() holds or every one has ended: serves their
// calls and, when advance is set, moves the clock to the end of every timed wait. False if that
// does not happen within a long real-time limit (a hang guard only, never a measurement).
template <class Done>
bool play(TGIFImage& image, TManualPainterClock& clock, Done done, bool advance = true)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (anyRunning(image) && !done()) {
        if (TGIFSynchronizer::Instance().ServePending() == 0 && !(advance && clock.AdvanceToNextDeadline()))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (std::chrono::steady_clock::now() > limit)
            return false;
    }
    return true;
}

bool playToTheEnd(TGIFImage& image, TManualPainterClock& clock)
{
    return play(image, clock, [] { return false; });
}

// Serves the painters without moving the clock until a painter waits on it.
bool untilAPainterWaits(TGIFImage& image, TManualPainterClock& clock)
{
    return play(image, clock, [&] { return clock.Waiting() > 0; }, false);
}

// Runs onTimeout on a thread of its own if the test has not ended after a long real time, so
// that a wait that should have ended cannot hang the test.
class Deadline {
public:
    Deadline(std::chrono::seconds limit, std::function<void()> onTimeout)
        : thread_([this, limit, onTimeout = std::move(onTimeout)] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; }))
                  onTimeout();
          })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::jthread thread_;
};

// Moves the clock far ahead if the test has not ended after a long real time, so that a wait a
// stop or a speed change failed to end cannot hang the test; the test then sees the clock
// moved.
class HangGuard : public Deadline {
public:
    explicit HangGuard(TManualPainterClock& clock)
        : Deadline(std::chrono::seconds(20), [&clock] { clock.Advance(std::int64_t(1) << 40); })
    {
    }
};

struct Recorder {
    std::vector<int> frames;
    std::vector<std::int64_t> times;
    int loops = 0;
    int ends = 0;
    void attach(ClockedImage& clocked)
    {
        TGIFImage& image = clocked.image;
        TManualPainterClock* clock = clocked.clock.get();
        image.OnPaintFrame = [this, clock](TGIFPainter& p) {
            frames.push_back(p.ActiveFrame());
            times.push_back(clock->Now());
        };
        image.OnPaintLoop = [this](TGIFPainter&) { ++loops; };
        image.OnPaintEnd = [this](TGIFPainter&) { ++ends; };
    }
    std::vector<std::int64_t> intervals() const
    {
        std::vector<std::int64_t> result;
        for (std::size_t i = 1; i < times.size(); ++i)
            result.push_back(times[i] - times[i - 1]);
        return result;
    }
};

// Starts the image's draw painter straight onto target (threaded, poDirect) with r recording,
// and serves it until it has shown its first frame.
bool drawDirectlyUntilTheFirstFrame(ClockedImage& clocked, Recorder& r, Bitmap& target)
{
    TGIFImage& image = clocked.image;
    r.attach(clocked);
    image.SetPaintOptions(TGIFPaintOptions(kThreaded | paintOption(poDirect)));
    image.Draw(target.canvas(), Rect{0, 0, target.width(), target.height()});
    return image.DrawPainter != nullptr && play(image, *clocked.clock, [&] { return !r.frames.empty(); }, false);
}

// Two 2x2 frames, red then blue, with the given delay.
void addTwoFrames(TGIFImage& image, int delay = 3)
{
    addFrame(image, {0, 0, 2, 2}, clRed, delay);
    addFrame(image, {0, 0, 2, 2}, clBlue, delay);
}

// Starts a threaded painter of the whole 2x2 target, resumes it and plays it to its end.
// Returns the painter, ended and still listed (null when it did not start or end).
TGIFPainter* playThreadedToTheEnd(ClockedImage& clocked, Bitmap& target, TGIFPainter** reference)
{
    TGIFPainter* painter = clocked.image.StartPainter(reference, target.canvas(), kThreaded, Rect{0, 0, 2, 2});
    if (!painter)
        return nullptr;
    painter->Resume();
    return playToTheEnd(clocked.image, *clocked.clock) ? painter : nullptr;
}

} // namespace

TEST(Painter, DelayUnits)
{
    struct Case {
        int delay;
        bool threaded;
        int units;
    };
    for (const Case c : {Case{-1, true, 10}, Case{0, true, 10}, Case{1, true, 3}, Case{2, false, 3}, Case{3, true, 3},
                         Case{50, false, 50}, Case{2000, false, 1000}, Case{2000, true, 2000}})
        EXPECT_EQ(TGIFPainter::DelayUnits(c.delay, c.threaded), c.units) << c.delay << " " << c.threaded;
}

TEST(Painter, FramesShowForTheirDelaysAtTheSpeed)
{
    // Delays 5 and 50 are hundredths of a second: 50 ms and 500 ms at speed 100, scaled by
    // 100 / speed. An unthreaded painter also waits one unit before its first frame and
    // handles window messages at least every 100 ms.
    struct Case {
        int speed;
        TGIFPaintOptions options;
        std::vector<std::int64_t> intervals;
    };
    for (const Case& c : {Case{100, kThreaded, {50, 500, 50}}, Case{200, kThreaded, {25, 250, 25}},
                          Case{50, kThreaded, {100, 1000, 100}}, Case{100, kUnthreaded, {50, 500, 50}}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " options " << c.options);
        ClockedImage clocked;
        TGIFImage& image = clocked.image;
        TGIFSubImage& first = addFrame(image, {0, 0, 4, 4}, clRed, 5);
        addFrame(image, {0, 0, 4, 4}, clBlue, 50);
        addLoop(first, 2);
        image.SetAnimationSpeed(c.speed);
        Recorder r;
        r.attach(clocked);
        Bitmap target(4, 4);
        const std::int64_t start = clocked.clock->Now();
        TGIFPainter* painter = image.StartPainter(nullptr, target.canvas(), c.options, Rect{0, 0, 4, 4});
        if (c.options & paintOption(poThreaded)) {
            ASSERT_NE(painter, nullptr);
            painter->Resume();
            ASSERT_TRUE(playToTheEnd(image, *clocked.clock));
            EXPECT_EQ(r.times.front(), start);
        } else {
            EXPECT_EQ(r.times.front(), start + TGIFPainter::kUnitMilliseconds);
            EXPECT_EQ(clocked.clock->LongestSleep(), 100);
        }
        ASSERT_EQ(r.frames, (std::vector<int>{0, 1, 0, 1}));
        EXPECT_EQ(r.intervals(), c.intervals);
        EXPECT_EQ(r.loops, 1);
        EXPECT_EQ(r.ends, 1);
        EXPECT_EQ(target.pixel(0, 0), clBlue);
    }
}

// A frame without pixels (a zero-sized image, as the reader makes of one that other viewers
// pass over) paints nothing, keeps the screen and still waits its delay; playing goes on after it.
TEST(Painter, AFrameWithoutPixelsIsWaitedForAndPlayingGoesOn)
{
    for (const TGIFPaintOptions options : {kThreaded, kUnthreaded}) {
        SCOPED_TRACE(testing::Message() << "options " << options);
        ClockedImage clocked;
        TGIFImage& image = clocked.image;
        addFrame(image, {0, 0, 2, 2}, clRed, 3);
        TGIFSubImage& empty = addFrame(image, {0, 0, 0, 0}, clLime, 5);
        ASSERT_TRUE(empty.Empty());
        addFrame(image, {0, 0, 2, 1}, clBlue, 3);
        Recorder r;
        r.attach(clocked);
        Bitmap target(2, 2);
        TGIFPainter* painter = image.StartPainter(nullptr, target.canvas(), options, Rect{0, 0, 2, 2});
        if (options & paintOption(poThreaded)) {
            ASSERT_NE(painter, nullptr);
            painter->Resume();
            ASSERT_TRUE(playToTheEnd(image, *clocked.clock));
        }
        EXPECT_EQ(r.frames, (std::vector<int>{0, 2}));
        EXPECT_EQ(r.intervals(), (std::vector<std::int64_t>{80})); // 30 ms, then the empty frame's 50
        EXPECT_EQ(r.ends, 1);
        EXPECT_EQ(target.pixel(0, 0), clBlue);
        EXPECT_EQ(target.pixel(0, 1), clRed); // the last frame covers the top row only
    }
}

TEST(Painter, LoopCounts)
{
    struct Case {
        int loops; // -1: no loop extension
        TGIFPaintOptions options;
        int expectedPaints; // 0: endless, stopped by the test
    };
    for (const Case c : {Case{3, kThreaded, 6}, Case{3, kUnthreaded, 6}, Case{0, kUnthreaded, 2}, Case{0, kThreaded, 0},
                         Case{-1, kThreaded, 2}, Case{-1, TGIFPaintOptions(kThreaded | paintOption(poLoopForever)), 0}}) {
        SCOPED_TRACE(testing::Message() << c.loops << " options " << c.options);
        ClockedImage clocked;
        TGIFImage& image = clocked.image;
        image.SetAnimationSpeed(1000);
        TGIFSubImage& first = addFrame(image, {0, 0, 2, 2}, clRed, 3);
        addFrame(image, {0, 0, 2, 2}, clBlue, 3);
        if (c.loops >= 0)
            addLoop(first, c.loops);
        Recorder r;
        r.attach(clocked);
        Bitmap target(2, 2);
        TGIFPainter* painter = image.StartPainter(nullptr, target.canvas(), c.options, Rect{0, 0, 2, 2});
        if (c.options & paintOption(poThreaded)) {
            ASSERT_NE(painter, nullptr);
            painter->Resume();
            if (c.expectedPaints == 0) {
                ASSERT_TRUE(play(image, *clocked.clock, [&] { return r.frames.size() >= 9; }));
                EXPECT_GE(r.frames.size(), 9u); // still playing after four loops
                image.StopPainters();
                EXPECT_EQ(r.ends, 0); // no end event for a stopped painter
                continue;
            }
            ASSERT_TRUE(playToTheEnd(image, *clocked.clock));
        } else {
            EXPECT_EQ(painter, nullptr);
        }
        EXPECT_EQ(int(r.frames.size()), c.expectedPaints);
        EXPECT_EQ(r.ends, 1);
    }
}

TEST(Painter, LoopExtensionOnTheThirdFrameRepeatsFromThere)
{
    ClockedImage clocked;
    TGIFImage& image = clocked.image;
    image.SetAnimationSpeed(1000);
    for (TColor c : {clRed, clLime, clBlue, clYellow})
        addFrame(image, {0, 0, 2, 2}, c, 3);
    addLoop(image.Images().Items(2), 3);
    Recorder r;
    r.attach(clocked);
    Bitmap target(2, 2);
    image.StartPainter(nullptr, target.canvas(), kUnthreaded, Rect{0, 0, 2, 2});
    EXPECT_EQ(r.frames, (std::vector<int>{0, 1, 2, 3, 2, 3, 2, 3}));
}

TEST(Painter, AfterPaintFrameHandlerChoosesTheNextFrame)
{
    ClockedImage clocked;
    TGIFImage& image = clocked.image;
    image.SetAnimationSpeed(1000);
    addTwoFrames(image);
    Recorder r;
    r.attach(clocked);
    image.OnAfterPaintFrame = [&](TGIFPainter& p) {
        if (r.frames.size() < 5)
            p.SetActiveFrame(0);
    };
    Bitmap target(2, 2);
    TGIFPainter* painter = image.StartPainter(nullptr, target.canvas(), kThreaded, Rect{0, 0, 2, 2});
    ASSERT_NE(painter, nullptr);
    painter->Resume();
    ASSERT_TRUE(playToTheEnd(image, *clocked.clock));
    // Setting frame 0 while frame 0 is shown leaves it unchanged, so the painter moves on; from
    // frame 1 the handler sends it back. Once the handler lets go, the animation ends.
    EXPECT_EQ(r.frames, (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

TEST(Painter, SingleFramePaintsOnceEvenWhenThreadedIsAsked)
{
    TGIFImage image;
    addFrame(image, {0, 0, 2, 2}, clRed, 100);
    std::vector<int> frames;
    image.OnPaintFrame = [&](TGIFPainter& p) { frames.push_back(p.ActiveFrame()); };
    Bitmap target(2, 2);
    target.fill(clWhite);
    EXPECT_EQ(image.StartPainter(nullptr, target.canvas(), kThreaded, Rect{0, 0, 2, 2}), nullptr);
    EXPECT_EQ(frames, (std::vector<int>{0}));
    EXPECT_EQ(target.pixel(1, 1), clRed);
    EXPECT_TRUE(image.Painters.empty());
    // An empty rectangle starts nothing.
    TGIFPainter* reference = reinterpret_cast<TGIFPainter*>(&image);
    EXPECT_EQ(image.StartPainter(&reference, target.canvas(), kThreaded, Rect{1, 1, 1, 3}), nullptr);
    EXPECT_EQ(reference, nullptr);
}

TEST(Painter, StoppingDuringALongDelayEndsAtOnce)
{
    ClockedImage clocked;
    TGIFImage& image = clocked.image;
    addFrame(image, {0, 0, 2, 2}, clRed, 60000); // ten minutes
    addFrame(image, {0, 0, 2, 2}, clBlue, 3);
    Recorder r;
    r.attach(clocked);
    Bitmap target(2, 2);
    TGIFPainter* reference = nullptr;
    TGIFPainter* painter = image.StartPainter(&reference, target.canvas(), kThreaded, Rect{0, 0, 2, 2});
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(reference, painter);
    painter->Resume();
    ASSERT_TRUE(untilAPainterWaits(image, *clocked.clock));
    const std::int64_t before = clocked.clock->Now();
    {
        HangGuard guard(*clocked.clock);
        image.StopPainters();
    }
    EXPECT_EQ(clocked.clock->Now(), before) << "the stop did not end the wait";
    EXPECT_TRUE(image.Painters.empty());
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(r.frames, (std::vector<int>{0}));
}

TEST(Painter, SpeedChangeWakesTheDrawPainter)
{
    ClockedImage clocked;
    TGIFImage& image = clocked.image;
    image.SetAnimationSpeed(1);
    addFrame(image, {0, 0, 2, 2}, clRed, 50); // 50 units at speed 1: 50 s
    addFrame(image, {0, 0, 2, 2}, clBlue, 3);
    Recorder r;
    Bitmap target(2, 2);
    ASSERT_TRUE(drawDirectlyUntilTheFirstFrame(clocked, r, target));
    ASSERT_TRUE(untilAPainterWaits(image, *clocked.clock));
    const std::int64_t before = clocked.clock->Now();
    {
        HangGuard guard(*clocked.clock);
        image.SetAnimationSpeed(1000);
        ASSERT_TRUE(play(image, *clocked.clock, [&] { return r.frames.size() >= 2; }, false));
    }
    EXPECT_EQ(clocked.clock->Now(), before) << "the speed change did not end the wait";
    image.StopPainters();
    EXPECT_EQ(image.DrawPainter, nullptr);
}

TEST(FrameCompositor, DisposalsRestoreBackgroundAndPreviousState)
{
    // f0 red over all (leave), f1 green at 1..3 (restore to background), f2 blue at 3
    // (restore to previous), f3 yellow at 0 (leave).
    for (bool transparentOption : {false, true}) {
        SCOPED_TRACE(transparentOption);
        TGIFImage image;
        image.BackgroundPaintColor = clLime;
        addFrame(image, {0, 0, 4, 1}, clRed, 0, 1);
        addFrame(image, {1, 0, 3, 1}, clGreen, 0, 2);
        addFrame(image, {3, 0, 4, 1}, clBlue, 0, 3);
        addFrame(image, {0, 0, 1, 1}, clYellow, 0, 1);
        Bitmap target(4, 1);
        target.fill(clAqua);
        const TGIFPaintOptions options = transparentOption ? paintOption(poTransparent) : 0;
        TGIFFrameCompositor compositor(image, target.canvas(), Rect{0, 0, 4, 1}, options);
        ASSERT_TRUE(compositor.UsesBuffers());
        const TColor bg = transparentOption ? clAqua : clLime; // captured canvas, or the colour
        const std::vector<std::vector<TColor>> expected = {
            {clRed, clRed, clRed, clRed},
            {clRed, clGreen, clGreen, clRed},
            {clRed, bg, bg, clBlue},
            {clYellow, bg, bg, clRed},
        };
        int previous = 1;
        for (int i = 0; i < 4; ++i) {
            const int disposal = image.Images().Items(i).GraphicControl->Disposal();
            compositor.PaintFrame(i, disposal, previous);
            previous = disposal;
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(target.pixel(x, 0), expected[std::size_t(i)][std::size_t(x)]) << "frame " << i << " x " << x;
        }
    }
}

TEST(FrameCompositor, TransparentPixelsShowWhatIsBelow)
{
    TGIFImage image;
    addFrame(image, {0, 0, 2, 1}, clRed, 0, 1);
    TGIFSubImage& top = addFrame(image, {0, 0, 2, 1}, clBlue, 0, 1);
    top.Data() = {0, 1};
    top.GraphicControl->SetTransparent(true);
    top.GraphicControl->SetTransparentColorIndex(1);
    Bitmap target(2, 1);
    TGIFFrameCompositor compositor(image, target.canvas(), Rect{0, 0, 2, 1}, paintOption(poTransparent));
    compositor.PaintFrame(0, 1, 1);
    compositor.PaintFrame(1, 1, 1);
    EXPECT_EQ(target.pixel(0, 0), clBlue);
    EXPECT_EQ(target.pixel(1, 0), clRed);
}

TEST(Painter, SpeedZeroHoldsTheFrameUntilTheSpeedChanges)
{
    ClockedImage clocked;
    TGIFImage& image = clocked.image;
    addTwoFrames(image);
    image.SetAnimationSpeed(0);
    Recorder r;
    Bitmap target(2, 2);
    ASSERT_TRUE(drawDirectlyUntilTheFirstFrame(clocked, r, target));
    ASSERT_TRUE(untilAPainterWaits(image, *clocked.clock));
    clocked.clock->Advance(std::int64_t(1) << 32); // any time at all
    TGIFSynchronizer::Instance().ServePending();
    EXPECT_EQ(clocked.clock->Waiting(), 1);
    EXPECT_EQ(r.frames, (std::vector<int>{0}));
    EXPECT_EQ(target.pixel(0, 0), clRed);
    image.SetAnimationSpeed(1000);
    ASSERT_TRUE(play(image, *clocked.clock, [&] { return r.frames.size() >= 2; }));
    EXPECT_EQ(r.frames[1], 1);
    image.StopPainters();
}

TEST(FrameCompositor, ClearOnLoopClearsTheFirstFrameAreaWhenTheAnimationStartsOver)
{
    // Frame 0 shows the canvas through its right pixel; frame 1 paints that pixel red. When
    // frame 0 comes round again, the red stays unless the loop clears frame 0's area first
    // (back to the canvas as it was, with poTransparent).
    for (bool clearOnLoop : {false, true}) {
        SCOPED_TRACE(clearOnLoop);
        TGIFImage image;
        TGIFSubImage& first = addFrame(image, {0, 0, 2, 1}, clBlue, 0, 1);
        first.Data() = {0, 1};
        first.GraphicControl->SetTransparent(true);
        first.GraphicControl->SetTransparentColorIndex(1);
        addFrame(image, {1, 0, 2, 1}, clRed, 0, 1);
        Bitmap target(2, 1);
        target.fill(clAqua);
        const TGIFPaintOptions options =
            TGIFPaintOptions(paintOption(poTransparent) | (clearOnLoop ? paintOption(poClearOnLoop) : 0));
        TGIFFrameCompositor compositor(image, target.canvas(), Rect{0, 0, 2, 1}, options);
        compositor.PaintFrame(0, 1, 1);
        EXPECT_EQ(target.pixel(1, 0), clAqua);
        compositor.PaintFrame(1, 1, 1);
        EXPECT_EQ(target.pixel(1, 0), clRed);
        compositor.PaintFrame(0, 1, 1);
        EXPECT_EQ(target.pixel(0, 0), clBlue);
        EXPECT_EQ(target.pixel(1, 0), clearOnLoop ? clAqua : clRed);
    }
}

TEST(Painter, DrawTilesOrStretchesAStillImage)
{
    // A 2x1 picture (red, blue) drawn into a 6x2 rectangle.
    for (bool tile : {false, true}) {
        SCOPED_TRACE(tile);
        TGIFImage image;
        image.Header().ScreenWidth = 2;
        image.Header().ScreenHeight = 1;
        TGIFSubImage& frame = addFrame(image, {0, 0, 2, 1}, clRed, 0);
        frame.ColorMap().Add(clBlue);
        frame.Data() = {0, 2};
        image.SetPaintOptions(tile ? paintOption(poTile) : TGIFPaintOptions(0));
        Bitmap target(6, 2);
        target.fill(clWhite);
        image.Draw(target.canvas(), Rect{0, 0, 6, 2});
        const std::vector<TColor> row = tile ? std::vector<TColor>{clRed, clBlue, clRed, clBlue, clRed, clBlue}
                                             : std::vector<TColor>{clRed, clRed, clRed, clBlue, clBlue, clBlue};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(target.pixel(x, y), row[std::size_t(x)]) << x << "," << y;
    }
}

TEST(Painter, DrawWithoutDirectPaintsThroughTheImageBitmap)
{
    // Without poDirect the painter plays into the image's own bitmap; each Draw copies the
    // frame shown last into the rectangle (stretched from 2x2 to 4x4).
    ClockedImage clocked;
    TGIFImage& image = clocked.image;
    image.Header().ScreenWidth = 2;
    image.Header().ScreenHeight = 2;
    addTwoFrames(image);
    std::vector<int> painted;
    image.OnAfterPaintFrame = [&](TGIFPainter& p) { painted.push_back(p.ActiveFrame()); };
    image.SetPaintOptions(kThreaded);
    Bitmap target(4, 4);
    target.fill(clWhite);
    const auto everyPixelIs = [&](TColor c) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (target.pixel(x, y) != c)
                    return false;
        return true;
    };
    image.Draw(target.canvas(), Rect{0, 0, 4, 4});
    ASSERT_NE(image.DrawPainter, nullptr);
    EXPECT_NE(image.DrawPainter->PaintCanvas(), &target.canvas());
    EXPECT_TRUE(everyPixelIs(clRed));

    ASSERT_TRUE(play(image, *clocked.clock, [&] { return !painted.empty() && painted.back() == 1; }));
    EXPECT_TRUE(everyPixelIs(clRed)) << "the canvas changes only when drawn";
    image.Draw(target.canvas(), Rect{0, 0, 4, 4});
    EXPECT_TRUE(everyPixelIs(clBlue));
    image.StopPainters();
    EXPECT_EQ(image.DrawPainter, nullptr);
}

TEST(PainterOwnership, DrawsStartedAndStoppedInALoopStayMemorySafe)
{
    // Painters end by themselves (one pass, no waiting on the running clock) while the image
    // stops them: the image must never touch a painter that its thread has freed. Run under
    // AddressSanitizer.
    for (const TGIFPaintOptions options :
         {TGIFPaintOptions(paintOption(poThreaded) | paintOption(poAnimate) | paintOption(poDirect)),
          TGIFPaintOptions(paintOption(poThreaded) | paintOption(poAnimate)), kThreaded}) {
        SCOPED_TRACE(options);
        ClockedImage clocked(true);
        TGIFImage& image = clocked.image;
        image.Header().ScreenWidth = 2;
        image.Header().ScreenHeight = 2;
        addTwoFrames(image);
        image.SetPaintOptions(options);
        Bitmap target(2, 2);
        for (int i = 0; i < 300; ++i) {
            image.Draw(target.canvas(), Rect{0, 0, 2, 2});
            for (int k = 0; k < i % 4; ++k) {
                TGIFSynchronizer::Instance().ServePending();
                std::this_thread::yield();
            }
            if (i % 7 == 0)
                image.SetAnimationSpeed(100 + i);
            image.StopDrawing();
            ASSERT_EQ(image.DrawPainter, nullptr);
        }
        EXPECT_TRUE(image.Painters.empty());
        // Painters started and never resumed, or left running, go with the image.
        image.StartPainter(nullptr, target.canvas(), kThreaded, Rect{0, 0, 2, 2});
        image.StartPainter(nullptr, target.canvas(), kThreaded, Rect{0, 0, 2, 2})->Resume();
    }
}

TEST(PainterOwnership, StopDrawingSurvivesAHandlerThatFreesTheEndedDrawPainter)
{
    // While StopDrawing waits for the draw painter, it serves another painter's OnPaintStart,
    // whose handler waits for the draw painter to end and then starts a painter (which frees
    // ended painters). StopDrawing must not look at the freed draw painter afterwards.
    ClockedImage clocked;
    TGIFImage& image = clocked.image;
    addTwoFrames(image);
    Recorder r;
    Bitmap drawTarget(2, 2), otherTarget(2, 2);
    ASSERT_TRUE(drawDirectlyUntilTheFirstFrame(clocked, r, drawTarget));
    ASSERT_TRUE(untilAPainterWaits(image, *clocked.clock));
    TGIFPainter* drawPainter = image.DrawPainter;
    bool handled = false;
    image.OnPaintStart = [&](TGIFPainter&) {
        if (std::exchange(handled, true))
            return;
        while (!drawPainter->Ended())
            std::this_thread::yield();
        image.StartPainter(nullptr, otherTarget.canvas(), kThreaded, Rect{0, 0, 0, 0});
    };
    TGIFPainter* other = image.StartPainter(nullptr, otherTarget.canvas(), kThreaded, Rect{0, 0, 2, 2});
    ASSERT_NE(other, nullptr);
    other->Resume();
    while (TGIFSynchronizer::Instance().Pending() == 0)
        std::this_thread::yield();
    image.StopDrawing();
    EXPECT_TRUE(handled);
    EXPECT_EQ(image.DrawPainter, nullptr);
    EXPECT_EQ(image.Painters.size(), 1u) << "the other painter plays on";
    image.StopPainters();
    EXPECT_TRUE(image.Painters.empty());
}

TEST(PainterOwnership, AnEndedThreadedPainterStaysListedUntilTheImageStopsPainters)
{
    ClockedImage clocked;
    TGIFImage& image = clocked.image;
    addTwoFrames(image);
    Bitmap target(2, 2);
    TGIFPainter* reference = nullptr;
    TGIFPainter* painter = playThreadedToTheEnd(clocked, target, &reference);
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(reference, nullptr);
    ASSERT_EQ(image.Painters.size(), 1u);
    EXPECT_EQ(image.Painters.front().get(), painter);
    EXPECT_TRUE(painter->Ended());
    EXPECT_FALSE(painter->Running());
    EXPECT_EQ(painter->ActiveFrame(), -1);
    image.StopPainters();
    EXPECT_TRUE(image.Painters.empty());
}

namespace {

// What a paint event handler throws.
enum class Thrown { RuntimeError, GIFError, NotAnException };

[[noreturn]] void raise(Thrown what)
{
    switch (what) {
    case Thrown::RuntimeError:
        throw std::runtime_error("handler failed");
    case Thrown::GIFError:
        throw GIFException("handler failed");
    case Thrown::NotAnException:
        throw 42;
    }
    throw 0;
}

} // namespace

TEST(PainterErrors, WhatAHandlerThrowsEndsAThreadedPainterOnlyAndIsStored)
{
    struct Case {
        const char* name;
        Thrown thrown;
        TGIFPainterEvent TGIFImage::*event;
        const char* stored;
    };
    for (const Case& c : {Case{"runtime_error in OnPaintFrame", Thrown::RuntimeError, &TGIFImage::OnPaintFrame, "handler failed"},
                          Case{"runtime_error in OnPaintStart", Thrown::RuntimeError, &TGIFImage::OnPaintStart, "handler failed"},
                          Case{"GIFException in OnAfterPaintFrame", Thrown::GIFError, &TGIFImage::OnAfterPaintFrame,
                               "handler failed"},
                          Case{"an int in OnPaintFrame", Thrown::NotAnException, &TGIFImage::OnPaintFrame, gifmsg::PainterFailed}}) {
        SCOPED_TRACE(c.name);
        ClockedImage clocked;
        TGIFImage& image = clocked.image;
        addTwoFrames(image);
        int paints = 0, ends = 0;
        image.OnPaintFrame = [&](TGIFPainter&) { ++paints; };
        image.OnPaintEnd = [&](TGIFPainter&) { ++ends; };
        image.*c.event = [&](TGIFPainter&) { raise(c.thrown); };
        Bitmap target(2, 2);
        TGIFPainter* reference = nullptr;
        TGIFPainter* painter = playThreadedToTheEnd(clocked, target, &reference);
        ASSERT_NE(painter, nullptr);
        EXPECT_TRUE(painter->Ended());
        EXPECT_TRUE(painter->Terminated());
        EXPECT_EQ(painter->StoredError(), c.stored);
        ASSERT_TRUE(painter->StoredException());
        if (c.thrown == Thrown::RuntimeError) {
            EXPECT_THROW(std::rethrow_exception(painter->StoredException()), std::runtime_error);
        }
        EXPECT_LE(paints, 1);
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(reference, nullptr);
        image.StopPainters();
        EXPECT_TRUE(image.Painters.empty());
    }
}

TEST(PainterErrors, WhatAHandlerThrowsInAnUnthreadedPainterReachesTheCallerWithNothingLeftListed)
{
    for (TGIFPainterEvent TGIFImage::*event : {&TGIFImage::OnPaintStart, &TGIFImage::OnPaintFrame,
                                                     &TGIFImage::OnAfterPaintFrame, &TGIFImage::OnPaintEnd}) {
        ClockedImage clocked;
        TGIFImage& image = clocked.image;
        addTwoFrames(image);
        int afterThrow = 0;
        bool thrown = false;
        const auto counting = [&](TGIFPainter&) { afterThrow += thrown ? 1 : 0; };
        image.OnPaintStart = image.OnPaintFrame = image.OnAfterPaintFrame = image.OnPaintLoop = image.OnPaintEnd = counting;
        image.*event = [&](TGIFPainter&) {
            thrown = true;
            throw std::runtime_error("handler failed");
        };
        Bitmap target(2, 2);
        TGIFPainter* reference = nullptr;
        try {
            image.StartPainter(&reference, target.canvas(), kUnthreaded, Rect{0, 0, 2, 2});
            ADD_FAILURE() << "the handler's error did not reach the caller";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "handler failed");
        }
        EXPECT_EQ(afterThrow, 0) << "an event after the error";
        EXPECT_EQ(reference, nullptr);
        EXPECT_TRUE(image.Painters.empty());
        // The image goes on: stopping and another painter find nothing freed in the list.
        image.StopPainters();
        image.OnPaintEnd = image.OnPaintStart = image.OnPaintFrame = image.OnAfterPaintFrame = nullptr;
        EXPECT_EQ(image.StartPainter(nullptr, target.canvas(), kUnthreaded, Rect{0, 0, 2, 2}), nullptr);
        EXPECT_TRUE(image.Painters.empty());
    }
}

TEST(PainterOwnership, AHandlerMayStopThePaintersOfItsOwnPainter)
{
    // A handler of a threaded painter stops every painter and drops a frame, as a window does
    // that closes the animation from its paint events. Its own painter cannot end while the
    // handler runs: StopPainters returns without waiting for it, and the painter ends once the
    // handler returns, without looking at the frames again.
    struct Case {
        const char* name;
        TGIFImage::TGIFPaintEvent TGIFImage::*handler;
    };
    for (const Case c : {Case{"OnPaintFrame", &TGIFImage::OnPaintFrame},
                         Case{"OnAfterPaintFrame", &TGIFImage::OnAfterPaintFrame},
                         Case{"OnPaintLoop", &TGIFImage::OnPaintLoop}}) {
        SCOPED_TRACE(c.name);
        // A deadlock cannot be broken from outside: a failing test beats a hanging one.
        const Deadline guard(std::chrono::seconds(30), [] {
            std::fprintf(stderr, "stuck: StopPainters from a handler of its own painter\n");
            std::abort();
        });
        ClockedImage clocked;
        TGIFImage& image = clocked.image;
        addTwoFrames(image);
        addLoop(image.Images().Items(0), 0);
        int calls = 0;
        bool stoppedInside = false;
        image.*c.handler = [&](TGIFPainter& sender) {
            if (++calls != 2)
                return;
            image.StopPainters();
            stoppedInside = sender.Terminated() && !sender.Ended();
            image.Images().Delete(1);
        };
        Bitmap target(2, 2);
        TGIFPainter* painter = image.StartPainter(nullptr, target.canvas(), kThreaded, Rect{0, 0, 2, 2});
        ASSERT_NE(painter, nullptr);
        painter->Resume();
        ASSERT_TRUE(playToTheEnd(image, *clocked.clock));
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(stoppedInside);
        EXPECT_TRUE(painter->Ended());
        EXPECT_EQ(painter->StoredError(), "");
        EXPECT_EQ(image.Images().Count(), 1);
        image.StopPainters();
        EXPECT_TRUE(image.Painters.empty());
    }
}

/*
 * Builds new bitmaps, delays and frame runs from their inputs. Bad sizes, crop rectangles and
 * speed factors are reported as exceptions.
 */
#include "editor/frame_operations/animation_operations.h"

#include "effects/paint_fx.h"
#include "effects/resample_filters.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/rounding.h"

#include <algorithm>
#include <cmath>

Bitmap resizedFrame(const Bitmap& frame, int width, int height)
{
    // The pixel product is computed in 64 bits so that two large sides cannot wrap around before
    // the limit check.
    if (width < 1 || height < 1 || width > Bitmap::kMaxDimension || height > Bitmap::kMaxDimension ||
        std::int64_t(width) * height > Bitmap::kMaxPixels)
        throw EOutOfMemory("The frame size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is not possible");
    Bitmap source = frame;
    source.setTransparent(false);
    source.setPixelFormat(pf24bit);
    Bitmap resized(width, height, pf24bit);
    // When the size is unchanged, the 24-bit, non-transparent source is returned without
    // resampling.
    if (source.width() == width && source.height() == height)
        return source;
    const TResampleFilter* filter = findResampleFilter("Mitchell");
    TvelPaintFX().Resample(source, resized, *filter, float(filter->support));
    return resized;
}

Rect clippedCropRect(const Rect& rect, int width, int height)
{
    // Example: rect {-5, 10, 120, 200} on a 100 x 150 frame clips to {0, 10, 100, 150}.
    Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width), std::min(rect.bottom, height)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return Rect{0, 0, 0, 0};
    return clipped;
}

Bitmap croppedFrame(const Bitmap& frame, const Rect& rect)
{
    const Rect clipped = clippedCropRect(rect, frame.width(), frame.height());
    if (clipped.width() <= 0 || clipped.height() <= 0)
        throw Exception("The crop rectangle lies outside the frames");
    Bitmap source = frame;
    source.setTransparent(false);
    Bitmap cropped(clipped.width(), clipped.height(), pf24bit);
    cropped.canvas().copyRect(Rect{0, 0, clipped.width(), clipped.height()}, source, clipped);
    return cropped;
}

int scaledDelay(int delay, double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        throw Exception("The speed factor must be a number above 0");
    // Halves go to even: 25 * 0.5 = 12.5 becomes 12, but 15 * 0.5 = 7.5 becomes 8.
    const double scaled = roundHalfEven(double(delay) * factor);
    // This also catches NaN and negative delays, which become 0.
    if (!(scaled >= 0))
        return 0;
    return scaled > kMaxAnimationDelay ? kMaxAnimationDelay : int(scaled);
}

std::vector<FrameRun> neighbourRuns(std::size_t count, const std::function<bool(std::size_t a)>& sameAsNext)
{
    std::vector<FrameRun> runs;
    for (std::size_t i = 0; i < count;) {
        FrameRun run{i, 1};
        // Trace with count 3, where frames 0 and 1 are the same and 1 and 2 are not: the runs are
        // {0, 2} and {2, 1}. A count of 0 gives no runs.
        while (i + run.count < count && sameAsNext(i + run.count - 1))
            ++run.count;
        runs.push_back(run);
        i += run.count;
    }
    return runs;
}

int runDelay(const std::vector<int>& delays)
{
    // Negative delays count as 0. The sum is 64-bit so that many large delays cannot overflow
    // before the clamp.
    std::int64_t sum = 0;
    for (int delay : delays)
        sum += std::max(delay, 0);
    return int(std::min<std::int64_t>(sum, kMaxAnimationDelay));
}

bool sameFramePixels(const Bitmap& a, const Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    if (a.pixelFormat() == b.pixelFormat())
        return a.samePixels(b);
    // When the formats differ, both frames are converted to 24 bits, so two pictures with the same
    // colours compare equal whatever their formats.
    Bitmap a24 = a;
    Bitmap b24 = b;
    a24.setPixelFormat(pf24bit);
    b24.setPixelFormat(pf24bit);
    return a24.samePixels(b24);
}

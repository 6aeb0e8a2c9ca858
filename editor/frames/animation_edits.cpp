/*
 * Each whole-animation edit copies the document's snapshot, changes the copy, and hands it to
 * document.apply with the step's name. The document therefore changes once or not at all. Picture
 * changes go through changeEveryPicture, which reads each frame from the store, transforms it,
 * stores the result and reports progress. Calls that may refuse their arguments are first made on
 * a throwaway bitmap, before any frame is read.
 */
#include "editor/frames/animation_edits.h"

#include "editor/frame_operations/animation_operations.h"
#include "editor/frames/frame_document.h"
#include "platform/bitmap.h"

#include <algorithm>

namespace {

// Replaces every frame's picture by change(picture) in one step; the frame size becomes size.
bool changeEveryPicture(FrameDocument& document, const QString& text, int width, int height,
                        const std::function<Bitmap(const Bitmap&)>& change, const EditProgress& progress)
{
    // The snapshot is a copy; the document keeps its frames until apply.
    FrameListState state = document.snapshot();
    const int total = int(state.frames.size());
    for (int i = 0; i < total; ++i) {
        FrameRecord& record = state.frames[std::size_t(i)];
        // put stores the new picture, and the record takes the id put returns.
        record.pixels = document.store().put(change(*document.store().view(record.pixels)));
        // For 3 frames progress is told (1,3), (2,3), (3,3). Returning false leaves before apply,
        // so the document is unchanged.
        if (progress && !progress(i + 1, total))
            return false;
    }
    // The new size is set only after every frame has been converted.
    state.frameWidth = width;
    state.frameHeight = height;
    document.apply(text, std::move(state));
    return true;
}

} // namespace

bool resizeAnimation(FrameDocument& document, int width, int height, const EditProgress& progress)
{
    // Checks the size before any frame is made.
    (void)resizedFrame(Bitmap(1, 1), width, height);
    // The lambda captures by reference, which holds because it only runs inside this call.
    return changeEveryPicture(
        document, animationedit::Resize, width, height,
        [&](const Bitmap& picture) { return resizedFrame(picture, width, height); }, progress);
}

bool cropAnimation(FrameDocument& document, const Rect& rect, const EditProgress& progress)
{
    const QSize size = document.frameSize();
    const Rect clipped = clippedCropRect(rect, size.width(), size.height());
    if (clipped.width() <= 0 || clipped.height() <= 0)
        (void)croppedFrame(Bitmap(), clipped); // throws with the crop's message
    // The clipped rect's size becomes the new frame size.
    return changeEveryPicture(
        document, animationedit::Crop, clipped.width(), clipped.height(),
        [&](const Bitmap& picture) { return croppedFrame(picture, clipped); }, progress);
}

void reverseAnimation(FrameDocument& document)
{
    FrameListState state = document.snapshot();
    // Only the record order changes; no picture is read or stored.
    std::reverse(state.frames.begin(), state.frames.end());
    document.apply(animationedit::Reverse, std::move(state));
}

void changeAnimationSpeed(FrameDocument& document, double factor)
{
    (void)scaledDelay(0, factor); // refuses the factor before anything changes
    FrameListState state = document.snapshot();
    for (int i = 0; i < int(state.frames.size()); ++i)
        state.frames[std::size_t(i)].delayText = QString::number(scaledDelay(document.delay(i), factor));
    document.apply(animationedit::Speed, std::move(state));
}

int removeDuplicateFrames(FrameDocument& document, const EditProgress& progress)
{
    FrameListState state = document.snapshot();
    const int total = int(state.frames.size());
    bool stopped = false;
    // The predicate compares frame a with frame a + 1 and tells progress a + 1 for that pair.
    const std::vector<FrameRun> runs = neighbourRuns(std::size_t(total), [&](std::size_t a) {
        const FrameRecord& first = state.frames[a];
        const FrameRecord& second = state.frames[a + 1];
        // Once stopped, every later comparison answers false without asking progress again.
        if (stopped || (progress && !progress(int(a) + 1, total))) {
            stopped = true;
            return false;
        }
        // Frames that differ in transparency never merge, even when their pixels are equal.
        if (first.transparent != second.transparent)
            return false;
        // One picture is the same as itself (duplicates share theirs).
        return first.pixels == second.pixels ||
               sameFramePixels(*document.store().view(first.pixels), *document.store().view(second.pixels));
    });
    // A cancelled pass returns -1 and applies nothing.
    if (stopped)
        return -1;
    std::vector<FrameRecord> kept;
    for (const FrameRun& run : runs) {
        // A run keeps its first record, with that record's pixels, flag and name.
        FrameRecord record = state.frames[run.first];
        if (run.count > 1) {
            std::vector<int> delays;
            for (std::size_t i = run.first; i < run.first + run.count; ++i)
                delays.push_back(document.delay(int(i)));
            record.delayText = QString::number(runDelay(delays));
        }
        kept.push_back(std::move(record));
    }
    const int removed = total - int(kept.size());
    // With no duplicates there is no undo step.
    if (removed == 0)
        return 0;
    state.frames = std::move(kept);
    document.apply(animationedit::RemoveDuplicates, std::move(state));
    return removed;
}

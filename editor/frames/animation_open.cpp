/*
 * Builds a fresh frame list from the document's snapshot, with frames, selection and current frame
 * cleared and the name counter back at 1. readAnimationFramesEach delivers one frame at a time;
 * each is fitted to the first frame's size and turned into a record at once. The document itself
 * is never changed here.
 */
#include "editor/frames/animation_open.h"

std::optional<FrameListState> readAnimationIntoState(FrameDocument& document, const std::filesystem::path& path,
                                                     const AnimationOpenOptions& options,
                                                     const FileWarningSink& warning, const OpenProgress& progress)
{
    FrameListState state = document.snapshot();
    state.frames.clear();
    state.frameCounter = 1;
    state.selected.clear();
    state.current = 0;
    const bool completed =
        readAnimationFramesEach(path, warning, [&](SourceFrame&& frame, std::size_t index, std::size_t count) {
            // The first frame fixes the size that every frame is fitted to.
            if (index == 0) {
                state.frameWidth = frame.picture.width();
                state.frameHeight = frame.picture.height();
            }
            fitToFrame(frame.picture, state.frameWidth, state.frameHeight);
            // A negative delay means the image has none of its own.
            const int delay = frame.delay < 0 ? options.defaultDelay : frame.delay;
            state.frames.push_back(document.makeRecord(state, frame.picture, QString::number(delay), options.transparent));
            // Returning false stops the reading, which makes completed false.
            return !progress || progress(index + 1, count);
        });
    if (!completed)
        return std::nullopt;
    return state;
}

#pragma once
// Opening an animated GIF into a frame document, frame by frame.
//
// A minute of 1080p recording is 11 GB as 24-bit screens, so the screens are never gathered:
// each is composed, stored compressed in the document's frame store at once and dropped, and
// only the small frame records are collected. They replace the document's frames in one step
// (document.apply) only when the caller applies them, so a file that cannot be read, or an
// open the person cancels, leaves the frames (and their history) as they were. This is the one
// place the editor, zoetra-cli edit and the benchmark read an animation into frames.

#include "editor/assembly/frame_source.h"
#include "editor/frames/frame_document.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

// Told (frames done, frames in all) after each frame; returns false to cancel.
using OpenProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct AnimationOpenOptions {
    int defaultDelay = 10;   // for images without a delay of their own
    bool transparent = false; // every frame's transparency flag
};

// The frame list after opening the GIF at path in place of document's frames: every picture
// the animation shows (readAnimationFramesEach), the frame size its first frame's, names from
// Frame1, nothing selected. Empty when progress cancelled (the pictures stored are dropped
// with the records). Errors are raised with texts naming the file.
std::optional<FrameListState> readAnimationIntoState(FrameDocument& document, const std::filesystem::path& path,
                                                     const AnimationOpenOptions& options,
                                                     const FileWarningSink& warning = {},
                                                     const OpenProgress& progress = {});

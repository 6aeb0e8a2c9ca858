#pragma once
// The frames an animation shows, written as PNG files the moment each is rendered.
//
// An animation of a thousand frames of 640 x 480 is 900 MB of screens; a few kilobytes of GIF
// can declare that many. Each screen is therefore encoded and written before the next frame is
// rendered, so the memory needed is that of one screen whatever the number of frames.

#include "gif/gif_animation_render.h"
#include "platform/color.h"

#include <filesystem>
#include <functional>

class TGIFImage;

// Receives each frame after its file is written, with the file's number (0, 1, ...).
using TRenderedFrameWritten = std::function<void(const TGIFRenderedFrame& frame, int number)>;

// Plays image once as RenderAnimation does onto a screen filled with background (clNone: the
// colour the player chooses) and writes the screen after each frame shown as DIR/NNN.png (NNN
// from 000; DIR made when missing). Returns the loop figures (no frames). Errors name the file
// they concern.
TGIFAnimationRender writeRenderedFrames(TGIFImage& image, TColor background, const std::filesystem::path& dir,
                                        const TRenderedFrameWritten& written = {});

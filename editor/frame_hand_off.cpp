// Handing one frame to a tool window shown modally and taking the window's picture back into
// the frame when the user confirms.

#include "editor/main_window.h"

#include "color/window/painter_reduce_window.h"
#include "editor/frame_list_box.h"
#include "editor/frame_picture.h"
#include "platform/bitmap.h"

#include <QListWidget>

#include <optional>

void TZoetraF::Optimize1Click()
{
    // The colour reduction window: its palette and dithering become the choice of every later
    // assembly, and the frame takes its picture reduced that way. Cancel changes nothing.
    TFramePicture* frame = framepopFrame();
    if (frame == nullptr || !reduceWindow_)
        return;
    std::optional<Bitmap> reduced = reduceWindow_->optimizePicture(frame->picture(), hooks_.showModal);
    if (!reduced)
        return;
    // Frames keep true-colour pixels, whatever palette the reduction used.
    reduced->setPixelFormat(pf24bit);
    frame->setPicture(std::move(*reduced));
    List->viewport()->update();
}

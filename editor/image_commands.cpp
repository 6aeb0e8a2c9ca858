// The single-frame commands of the main window: the Image submenu of the Frame menu and the
// frame-effects drop-down frameeffectpop with its tool button. The pixel work is done by the
// frame operations library on a copy of the current frame; the copy then replaces the frame's
// picture. Invert (Frame menu), the rotation angle (Options menu) and Save As of one frame (frame
// popup menu) are built with their menus.

#include "editor/main_window.h"

#include "editor/frame_operations/frame_operations.h"
#include "editor/frames/frame_document.h"
#include "editor/menu_items.h"
#include "platform/bitmap.h"
#include "widgets/busy_cursor.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

// Builds the Image submenu under mnuFrame, which must already exist; each item is connected to a
// handler that runs one frame operation.
void TZoetraF::buildImageMenu()
{
    Image1 = addSubMenu(mnuFrame, "Image1", "&Image");
    Blur2 = addItem(Image1, "Blur2", "&Blur", QKeySequence(Qt::Key_F9));
    FlipLeftRight2 = addItem(Image1, "FlipLeftRight2", "Flip Left Right", QKeySequence(Qt::Key_F10));
    FlipLeftRight2->setIcon(toolIcon(ToolImage::FlipLeftRight));
    FlipTopDown1 = addItem(Image1, "FlipTopDown1", "Flip Top Down", QKeySequence(Qt::SHIFT | Qt::Key_F10));
    FlipTopDown1->setIcon(toolIcon(ToolImage::FlipUpDown));
    Mirror1 = addSubMenu(Image1, "Mirror1", "Mirror");
    Right8 = addItem(Mirror1, "Right8", "Right");
    Down3 = addItem(Mirror1, "Down3", "Down");
    Scroll1 = addSubMenu(Image1, "Scroll1", "&Scroll");
    // The scroll items use Ctrl+Alt with the direction's initial.
    Up1 = addItem(Scroll1, "Up1", "&Up", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
    Down1 = addItem(Scroll1, "Down1", "&Down", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    Left1 = addItem(Scroll1, "Left1", "&Left", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    Right1 = addItem(Scroll1, "Right1", "&Right", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    connect(Blur2, &QAction::triggered, this, &TZoetraF::Blur2Click);
    connect(FlipLeftRight2, &QAction::triggered, this, &TZoetraF::FlipLeftRight2Click);
    connect(FlipTopDown1, &QAction::triggered, this, &TZoetraF::FlipTopDown1Click);
    connect(Right8, &QAction::triggered, this, &TZoetraF::Right8Click);
    connect(Down3, &QAction::triggered, this, &TZoetraF::Down3Click);
    connect(Up1, &QAction::triggered, this, &TZoetraF::Up1Click);
    connect(Down1, &QAction::triggered, this, &TZoetraF::Down1Click);
    connect(Left1, &QAction::triggered, this, &TZoetraF::Left1Click);
    connect(Right1, &QAction::triggered, this, &TZoetraF::Right1Click);
}

// Builds the drop-down menu before buildFrameEffectsButton, which needs it to attach to the
// button.
void TZoetraF::buildFrameEffectsMenu()
{
    frameeffectpop = new QMenu(this);
    frameeffectpop->setObjectName("frameeffectpop");
    // These flips run the same operations as the Image submenu's but store their changes under
    // their own names.
    FlipLeftRight1 = addItem(frameeffectpop, "FlipLeftRight1", "Flip Left-Right");
    FlipLeftRight1->setIcon(toolIcon(ToolImage::FlipLeftRight));
    FlipUpDown1 = addItem(frameeffectpop, "FlipUpDown1", "Flip Up-Down");
    FlipUpDown1->setIcon(toolIcon(ToolImage::FlipUpDown));
    Rotate1 = addItem(frameeffectpop, "Rotate1", "Rotate");
    Rotate1->setIcon(toolIcon(ToolImage::Rotate));
    Trace2 = addItem(frameeffectpop, "Trace2", "Trace");
    Trace2->setIcon(toolIcon(ToolImage::Trace));
    Shadow2 = addSubMenu(frameeffectpop, "Shadow2", "Shadow");
    UpLeft2 = addItem(Shadow2, "UpLeft2", "Up Left");
    UpRight1 = addItem(Shadow2, "UpRight1", "Up Right");
    DownLeft2 = addItem(Shadow2, "DownLeft2", "Down Left");
    DownRight2 = addItem(Shadow2, "DownRight2", "Down Right");
    Overlay1 = addSubMenu(frameeffectpop, "Overlay1", "Overlay");
    N50Opaque1 = addItem(Overlay1, "N50Opaque1", "50% Opaque");
    N25Opaque1 = addItem(Overlay1, "N25Opaque1", "25% Opaque");
    connect(FlipLeftRight1, &QAction::triggered, this, &TZoetraF::FlipLeftRight1Click);
    connect(FlipUpDown1, &QAction::triggered, this, &TZoetraF::FlipUpDown1Click);
    connect(Rotate1, &QAction::triggered, this, &TZoetraF::Rotate1Click);
    connect(Trace2, &QAction::triggered, this, &TZoetraF::Trace2Click);
    connect(UpLeft2, &QAction::triggered, this, &TZoetraF::UpLeft2Click);
    connect(UpRight1, &QAction::triggered, this, &TZoetraF::UpRight1Click);
    connect(DownLeft2, &QAction::triggered, this, &TZoetraF::DownLeft2Click);
    connect(DownRight2, &QAction::triggered, this, &TZoetraF::DownRight2Click);
    connect(N50Opaque1, &QAction::triggered, this, &TZoetraF::N50Opaque1Click);
    connect(N25Opaque1, &QAction::triggered, this, &TZoetraF::N25Opaque1Click);
}

void TZoetraF::buildFrameEffectsButton()
{
    ToolButton10 = makeDropDownButton("ToolButton10", QString(), ToolImage::FrameEffects, frameeffectpop);
}

// Negative when no frame is current; the commands test for it.
int TZoetraF::currentFrame() const { return document_->currentIndex(); }

// Runs change on a work copy of the current frame and stores the result as the frame's new
// picture, named what.
void TZoetraF::changeCurrentFrame(const QString& what, const std::function<void(Bitmap& work)>& change)
{
    const int frame = currentFrame();
    // Nothing happens without a current frame or while the wizard is running.
    if (frame < 0 || wizardRunning_)
        return;
    // The busy cursor lasts through the copy, the operation and the store, all inside guarded.
    guarded([&] {
        const BusyCursor busy;
        // The copy is made from the stored picture with FrameWidth and FrameHeight; the stored
        // picture itself never changes.
        Bitmap work = frameWorkCopy(document_->picture(frame), FrameWidth, FrameHeight);
        change(work);
        // The edited copy goes back under the name what, so each command's change carries its own
        // label.
        document_->setPicture(frame, work, what);
    });
}

namespace {

// Binds the operation and an angle into a change function; every operation receives the angle, 90
// unless given.
std::function<void(Bitmap&)> operation(FrameOperation op, int angle = 90)
{
    return [op, angle](Bitmap& work) { applyFrameOperation(op, work, angle); };
}

} // namespace

void TZoetraF::Blur2Click() { changeCurrentFrame("Blur", operation(FrameOperation::Blur)); }
void TZoetraF::FlipLeftRight2Click() { changeCurrentFrame("Flip Left Right", operation(FrameOperation::FlipLeftRight)); }
void TZoetraF::FlipLeftRight1Click() { changeCurrentFrame("Flip Left-Right", operation(FrameOperation::FlipLeftRight)); }
void TZoetraF::FlipTopDown1Click() { changeCurrentFrame("Flip Top Down", operation(FrameOperation::FlipTopDown)); }
void TZoetraF::FlipUpDown1Click() { changeCurrentFrame("Flip Up-Down", operation(FrameOperation::FlipTopDown)); }
void TZoetraF::Right8Click() { changeCurrentFrame("Mirror Right", operation(FrameOperation::MirrorRight)); }
void TZoetraF::Down3Click() { changeCurrentFrame("Mirror Down", operation(FrameOperation::MirrorDown)); }
void TZoetraF::Up1Click() { changeCurrentFrame("Scroll Up", operation(FrameOperation::ScrollUp)); }
void TZoetraF::Down1Click() { changeCurrentFrame("Scroll Down", operation(FrameOperation::ScrollDown)); }
void TZoetraF::Left1Click() { changeCurrentFrame("Scroll Left", operation(FrameOperation::ScrollLeft)); }
void TZoetraF::Right1Click() { changeCurrentFrame("Scroll Right", operation(FrameOperation::ScrollRight)); }
void TZoetraF::Trace2Click() { changeCurrentFrame("Trace", operation(FrameOperation::Trace)); }
void TZoetraF::UpLeft2Click() { changeCurrentFrame("Shadow Up Left", operation(FrameOperation::ShadowUpLeft)); }
void TZoetraF::UpRight1Click() { changeCurrentFrame("Shadow Up Right", operation(FrameOperation::ShadowUpRight)); }
void TZoetraF::DownLeft2Click() { changeCurrentFrame("Shadow Down Left", operation(FrameOperation::ShadowDownLeft)); }
void TZoetraF::DownRight2Click() { changeCurrentFrame("Shadow Down Right", operation(FrameOperation::ShadowDownRight)); }
// Only Rotate passes an angle, RotationAngle as it is at the click.
void TZoetraF::Rotate1Click() { changeCurrentFrame("Rotate", operation(FrameOperation::Rotate, RotationAngle)); }

// Blends the next frame over the current one at half or quarter opacity.
void TZoetraF::overlayNextFrame(bool half)
{
    const int current = currentFrame();
    // With 5 frames and current 4, 4 >= 4 returns; an empty document has no current frame and is
    // already caught by current < 0.
    if (current < 0 || current >= document_->count() - 1)
        return; // the last frame has no next one
    // The next frame is copied first, so the blend reads a bitmap of its own rather than the
    // stored picture.
    const Bitmap over = frameWorkCopy(document_->picture(current + 1), FrameWidth, FrameHeight);
    // half picks both the change's name and the opacity.
    changeCurrentFrame(half ? "Overlay 50%" : "Overlay 25%", [&](Bitmap& work) {
        overlayFrame(work, over, half ? OverlayOpacity::Half : OverlayOpacity::Quarter);
    });
}

void TZoetraF::N50Opaque1Click() { overlayNextFrame(true); }
void TZoetraF::N25Opaque1Click() { overlayNextFrame(false); }

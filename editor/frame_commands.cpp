// The single-frame commands of the main window: the Image menu, the frame-effects drop-down,
// the rotation angle and "Save As..." of one frame. The pixel work is done by the frame
// operations library on a copy of the frame; the copy then replaces the frame's picture.

#include "editor/main_window.h"

#include "editor/busy_cursor.h"
#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_operations/frame_operations.h"
#include "editor/frame_picture.h"
#include "editor/prompt_answer.h"
#include "platform/bitmap.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

TFramePicture* TZoetraF::currentFrame() const { return FrameImage(List->currentRow()); }

void TZoetraF::changeCurrentFrame(const std::function<void(Bitmap& work)>& change)
{
    TFramePicture* frame = currentFrame();
    if (frame == nullptr || wizardRunning_)
        return;
    guarded([&] {
        const BusyCursor busy;
        Bitmap work = frameWorkCopy(frame->picture(), FrameWidth, FrameHeight);
        change(work);
        frame->setPicture(std::move(work));
        List->viewport()->update();
    });
}

namespace {

std::function<void(Bitmap&)> operation(FrameOperation op, int angle = 90)
{
    return [op, angle](Bitmap& work) { applyFrameOperation(op, work, angle); };
}

} // namespace

void TZoetraF::Blur2Click() { changeCurrentFrame(operation(FrameOperation::Blur)); }
void TZoetraF::FlipLeftRight2Click() { changeCurrentFrame(operation(FrameOperation::FlipLeftRight)); }
void TZoetraF::FlipLeftRight1Click() { changeCurrentFrame(operation(FrameOperation::FlipLeftRight)); }
void TZoetraF::FlipTopDown1Click() { changeCurrentFrame(operation(FrameOperation::FlipTopDown)); }
void TZoetraF::FlipUpDown1Click() { changeCurrentFrame(operation(FrameOperation::FlipTopDown)); }
void TZoetraF::Right8Click() { changeCurrentFrame(operation(FrameOperation::MirrorRight)); }
void TZoetraF::Down3Click() { changeCurrentFrame(operation(FrameOperation::MirrorDown)); }
void TZoetraF::Up1Click() { changeCurrentFrame(operation(FrameOperation::ScrollUp)); }
void TZoetraF::Down1Click() { changeCurrentFrame(operation(FrameOperation::ScrollDown)); }
void TZoetraF::Left1Click() { changeCurrentFrame(operation(FrameOperation::ScrollLeft)); }
void TZoetraF::Right1Click() { changeCurrentFrame(operation(FrameOperation::ScrollRight)); }
void TZoetraF::Invert1Click() { changeCurrentFrame(operation(FrameOperation::Invert)); }
void TZoetraF::Trace2Click() { changeCurrentFrame(operation(FrameOperation::Trace)); }
void TZoetraF::UpLeft2Click() { changeCurrentFrame(operation(FrameOperation::ShadowUpLeft)); }
void TZoetraF::UpRight1Click() { changeCurrentFrame(operation(FrameOperation::ShadowUpRight)); }
void TZoetraF::DownLeft2Click() { changeCurrentFrame(operation(FrameOperation::ShadowDownLeft)); }
void TZoetraF::DownRight2Click() { changeCurrentFrame(operation(FrameOperation::ShadowDownRight)); }
void TZoetraF::Rotate1Click() { changeCurrentFrame(operation(FrameOperation::Rotate, RotationAngle)); }

void TZoetraF::RotationAngle1Click()
{
    const QString answer = askInput("Zoetra Frame Rotation", "Enter Angle", QString::number(RotationAngle));
    RotationAngle = integerOr(answer, 90);
}

void TZoetraF::overlayNextFrame(bool half)
{
    const int current = List->currentRow();
    if (current < 0 || current >= List->count() - 1)
        return; // the last frame has no next one
    const TFramePicture* next = FrameImage(current + 1);
    if (next == nullptr)
        return;
    const Bitmap over = frameWorkCopy(next->picture(), FrameWidth, FrameHeight);
    changeCurrentFrame(
        [&](Bitmap& work) { overlayFrame(work, over, half ? OverlayOpacity::Half : OverlayOpacity::Quarter); });
}

void TZoetraF::N50Opaque1Click() { overlayNextFrame(true); }
void TZoetraF::N25Opaque1Click() { overlayNextFrame(false); }

void TZoetraF::SaveAs2Click()
{
    const TFramePicture* frame = framepopFrame();
    if (frame == nullptr)
        return;
    // The dialog adds ".bmp" to a name without it, so its overwrite question is about the file
    // that is written.
    SaveDialog1->setDefaultSuffix("bmp");
    const QString chosen = hooks_.chooseFile(SaveDialog1);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    const QString file = info.dir().filePath(info.completeBaseName() + ".bmp");
    SaveDialog1InitialDir = info.absolutePath();
    SaveDialog1->setDirectory(SaveDialog1InitialDir);
    try {
        const BusyCursor busy;
        // Written to a temporary file renamed over the target, so a failed write keeps it.
        frame->picture().saveToFile(std::filesystem::path(file.toStdString()));
    } catch (const std::exception& e) {
        reportFileError(editormsg::SaveFailed, file, QString::fromUtf8(e.what()));
    }
}

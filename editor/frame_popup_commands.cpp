// The frame popup menu framepop, opened on a frame picture or on List: Optimize (the frame handed
// to the colour reduction window), Transparent, Backgrounds and Effects (the frame handed to the
// QuickBack and Painter Effects windows), Mark Position for the text wizards, and Save As of the
// one frame. Every item works on the frame the menu opened on; opened on List, on
// the current line's frame.

#include "editor/main_window.h"

#include "color/window/color_reduction_window.h"
#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_picture.h"
#include "editor/menu_items.h"
#include "effects/window/painter_effects_window.h"
#include "effects/window/quick_back_window.h"
#include "platform/bitmap.h"
#include "widgets/busy_cursor.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>

#include <optional>

void TZoetraF::buildFramePopup()
{
    framepop = new QMenu(this);
    framepop->setObjectName("framepop");
    Optimize1 = addItem(framepop, "Optimize1", "&Optimize");
    framepop->addSeparator();
    Transparent1 = addItem(framepop, "Transparent1", "Transparent");
    Transparent1->setCheckable(true);
    Backgrounds1 = addItem(framepop, "Backgrounds1", "Backgrounds...");
    Effect1 = addItem(framepop, "Effect1", "&Effects...");
    framepop->addSeparator();
    MarkTextPosition1 = addItem(framepop, "MarkTextPosition1", "Mark Position");
    framepop->addSeparator();
    SaveAs2 = addItem(framepop, "SaveAs2", "Save As...");
    connect(Optimize1, &QAction::triggered, this, &TZoetraF::Optimize1Click);
    connect(Transparent1, &QAction::triggered, this, &TZoetraF::Transparent1Click);
    connect(Backgrounds1, &QAction::triggered, this, &TZoetraF::Backgrounds1Click);
    connect(Effect1, &QAction::triggered, this, &TZoetraF::Effect1Click);
    connect(MarkTextPosition1, &QAction::triggered, this, &TZoetraF::MarkTextPosition1Click);
    connect(SaveAs2, &QAction::triggered, this, &TZoetraF::SaveAs2Click);
}

void TZoetraF::popupFramepop(QWidget* source, const QPoint& globalPos)
{
    PopupPoint = Point{globalPos.x(), globalPos.y()};
    framepopSource_ = source;
    // The check shows the flag of the frame the menu works on (unchecked without one).
    const TFramePicture* frame = framepopFrame();
    Transparent1->setChecked(frame != nullptr && frame->isTransparent());
    framepop->popup(globalPos);
}

TFramePicture* TZoetraF::framepopFrame() const
{
    if (framepopSource_ == List)
        return FrameImage(List->currentRow());
    return qobject_cast<TFramePicture*>(framepopSource_.data());
}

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

void TZoetraF::Transparent1Click()
{
    TFramePicture* frame = framepopFrame();
    if (frame == nullptr)
        return;
    // The action has toggled its check already.
    frame->setTransparent(Transparent1->isChecked());
    List->viewport()->update();
}

void TZoetraF::setEffectWindows(TPainterEffectsF* effectsWindow, TPainterQBF* quickBackWindow)
{
    effectsWindow_ = effectsWindow;
    quickBackWindow_ = quickBackWindow;
    if (!effectsWindow_)
        return;
    // "Add" and the step runs of the Painter Effects window append frames here.
    TPainterEffectsF::Hooks hooks;
    hooks.append = [this](const Bitmap& picture) { Append(picture); };
    hooks.frameCount = [this] { return WizardFrameCount; };
    hooks.message = [this](const QString& text) { reportError(text); };
    effectsWindow_->setHooks(std::move(hooks));
}

TFramePicture* TZoetraF::handOffFrame()
{
    TFramePicture* frame = framepopFrame();
    if (frame == nullptr)
        return nullptr;
    // A frame without pixels has nothing to hand over.
    if (frame->picture().width() == 0 || frame->picture().height() == 0) {
        hooks_.message("Zoetra", editormsg::EmptyBitmap);
        return nullptr;
    }
    return frame;
}

void TZoetraF::Backgrounds1Click()
{
    // The QuickBack window renders a backdrop of the frame's size; on "Use" it replaces the
    // frame's picture. Cancel changes nothing.
    if (!quickBackWindow_)
        return;
    TFramePicture* frame = handOffFrame();
    if (frame == nullptr)
        return;
    std::optional<Bitmap> backdrop = quickBackWindow_->editPicture(frame->picture(), hooks_.showModal);
    if (!backdrop)
        return;
    frame->setPicture(std::move(*backdrop));
    List->viewport()->update();
}

void TZoetraF::Effect1Click()
{
    // The Painter Effects window shows an effect of the frame; on "Use" the picture replaces the
    // frame's. Its "Add" and step runs append frames while it is open; Cancel leaves the frame.
    if (!effectsWindow_)
        return;
    TFramePicture* frame = handOffFrame();
    if (frame == nullptr)
        return;
    // The frame is held by its pointer: frames appended meanwhile do not move it.
    const QPointer<TFramePicture> target = frame;
    std::optional<Bitmap> picture = effectsWindow_->editPicture(frame->picture(), hooks_.showModal);
    if (!picture || !target)
        return;
    target->setPicture(std::move(*picture));
    List->viewport()->update();
}

void TZoetraF::MarkTextPosition1Click()
{
    // Only a frame picture gives a position; the menu opened on List does nothing.
    const auto* picture = qobject_cast<TFramePicture*>(framepopSource_.data());
    if (picture == nullptr)
        return;
    const QPoint p = picture->mapFromGlobal(QPoint(PopupPoint.x, PopupPoint.y));
    MarkPosition = Point{p.x(), p.y()};
}

void TZoetraF::SaveAs2Click()
{
    const TFramePicture* frame = framepopFrame();
    if (frame == nullptr)
        return;
    // The dialog adds ".bmp" to a name without it, so its overwrite question is about the file
    // that is written.
    SaveDialog1->setDefaultSuffix("bmp");
    showLastSaveFolder(SaveDialog1);
    const QString chosen = hooks_.chooseFile(SaveDialog1);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    const QString file = info.dir().filePath(info.completeBaseName() + ".bmp");
    rememberSaveFolder(file);
    try {
        const BusyCursor busy;
        // Written to a temporary file renamed over the target, so a failed write keeps it.
        frame->picture().saveToFile(std::filesystem::path(file.toStdString()));
    } catch (const std::exception& e) {
        reportFileError(editormsg::SaveFailed, file, QString::fromUtf8(e.what()));
    }
}

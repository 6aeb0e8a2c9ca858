// The frame popup menu framepop, opened on a frame picture or on List: Optimize (the frame handed
// to the colour reduction window), Transparent, Backgrounds and Effects (the frame handed to the
// QuickBack and Painter Effects windows), Mark Position for the text wizards, and Save As of the
// one frame. Every item works on the frame the menu opened on; opened on List, on
// the current line's frame.

#include "editor/main_window.h"

#include "color/window/color_reduction_window.h"
#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/menu_items.h"
#include "effects/window/painter_effects_window.h"
#include "effects/window/quick_back_window.h"
#include "platform/bitmap.h"
#include "widgets/busy_cursor.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

void TZoetraF::popupFramepop(int index, bool fromList, const QPoint& globalPos)
{
    PopupPoint = Point{globalPos.x(), globalPos.y()};
    const FrameRecord* frame = document_->find(index);
    framepopFrame_ = frame ? frame->id : 0;
    framepopFromList_ = fromList;
    framepopPoint_ = FrameStrip->mapFromGlobal(globalPos);
    // The check shows the flag of the frame the menu works on (unchecked without one).
    Transparent1->setChecked(frame != nullptr && frame->transparent);
    framepop->popup(globalPos);
}

int TZoetraF::framepopFrame() const { return document_->indexOf(framepopFrame_); }

void TZoetraF::Optimize1Click()
{
    // The colour reduction window: its palette and dithering become the choice of every later
    // assembly, and the frame takes its picture reduced that way. Cancel changes nothing.
    const FrameId frame = framepopFrame_;
    if (framepopFrame() < 0 || !reduceWindow_)
        return;
    std::optional<Bitmap> reduced = reduceWindow_->optimizePicture(framePicture(frame), hooks_.showModal);
    if (!reduced)
        return;
    // Frames keep true-colour pixels, whatever palette the reduction used.
    reduced->setPixelFormat(pf24bit);
    takeFramePicture(frame, *reduced, "Optimize");
}

void TZoetraF::Transparent1Click()
{
    const int frame = framepopFrame();
    if (frame < 0)
        return;
    // The action has toggled its check already. A frame among the selected ones takes them all
    // along.
    std::vector<int> targets{frame};
    if (document_->isSelected(frame))
        targets = document_->selectedIndexes();
    document_->setTransparent(targets, Transparent1->isChecked(), "Transparent");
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

FrameId TZoetraF::handOffFrame()
{
    const int index = framepopFrame();
    if (index < 0)
        return 0;
    // A frame without pixels has nothing to hand over.
    const Bitmap picture = document_->picture(index);
    if (picture.width() == 0 || picture.height() == 0) {
        hooks_.message("Zoetra", editormsg::EmptyBitmap);
        return 0;
    }
    return framepopFrame_;
}

void TZoetraF::Backgrounds1Click()
{
    // The QuickBack window renders a backdrop of the frame's size; on "Use" it replaces the
    // frame's picture. Cancel changes nothing.
    if (!quickBackWindow_)
        return;
    const FrameId frame = handOffFrame();
    if (frame == 0)
        return;
    std::optional<Bitmap> backdrop = quickBackWindow_->editPicture(framePicture(frame), hooks_.showModal);
    if (!backdrop)
        return;
    takeFramePicture(frame, *backdrop, "Backgrounds");
}

void TZoetraF::Effect1Click()
{
    // The Painter Effects window shows an effect of the frame; on "Use" the picture replaces the
    // frame's. Its "Add" and step runs append frames while it is open; Cancel leaves the frame.
    if (!effectsWindow_)
        return;
    const FrameId frame = handOffFrame();
    if (frame == 0)
        return;
    // The frame is held by its id: frames appended meanwhile do not move it, and a frame gone
    // meanwhile takes nothing.
    std::optional<Bitmap> picture = effectsWindow_->editPicture(framePicture(frame), hooks_.showModal);
    if (!picture)
        return;
    takeFramePicture(frame, *picture, "Effects");
}

void TZoetraF::MarkTextPosition1Click()
{
    // Only a frame of the strip gives a position; the menu opened on List does nothing. The
    // point is taken in the frame's own pixels, whatever the strip's zoom.
    const int frame = framepopFrame();
    if (frame < 0 || framepopFromList_)
        return;
    const QRect shown = ScrollBoxSource->frameRect(frame);
    if (shown.isEmpty())
        return;
    const QPoint p = framepopPoint_ - shown.topLeft();
    MarkPosition = Point{int(std::int64_t(p.x()) * FrameWidth / shown.width()),
                         int(std::int64_t(p.y()) * FrameHeight / shown.height())};
}

void TZoetraF::SaveAs2Click()
{
    const int frame = framepopFrame();
    if (frame < 0)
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
        document_->picture(frame).saveToFile(std::filesystem::path(file.toStdString()));
    } catch (const std::exception& e) {
        reportFileError(editormsg::SaveFailed, file, QString::fromUtf8(e.what()));
    }
}

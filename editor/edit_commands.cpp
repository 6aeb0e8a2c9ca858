// The Edit menu: undo and redo of every change of the frames (the frame document keeps the
// history), selecting all frames, the Delete key over the strip and List, and the strip's zoom.

#include "editor/main_window.h"

#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/menu_items.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// The zoom choices of the strip: its own size, then percent of the strip's height.
constexpr std::pair<int, const char*> kZoomChoices[] = {
    {TFrameStrip::kOwnSize, "&Own Size"}, {25, "&25 %"}, {50, "&50 %"}, {75, "&75 %"}, {100, "&100 %"},
};

} // namespace

void TZoetraF::buildEditMenu(QMenuBar* bar)
{
    mnuEdit = addMenuBarMenu(bar, "mnuEdit", "&Edit");
    Undo1 = addItem(mnuEdit, "Undo1", "&Undo");
    Undo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    Redo1 = addItem(mnuEdit, "Redo1", "&Redo");
    Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mnuEdit->addSeparator();
    SelectAll1 = addItem(mnuEdit, "SelectAll1", "Select &All Frames", QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEdit->addSeparator();
    // The order of calls sets the order of the items: the animation items come after the second
    // separator, then the zoom submenu.
    buildAnimationEditMenu(); // animation_edit_commands.cpp
    buildStripZoomMenu();
    connect(Undo1, &QAction::triggered, this, &TZoetraF::Undo1Click);
    connect(Redo1, &QAction::triggered, this, &TZoetraF::Redo1Click);
    connect(SelectAll1, &QAction::triggered, this, &TZoetraF::SelectAll1Click);

    // Delete over the frames asks, then deletes the selected frames (Ctrl+F3 deletes at once).
    DeleteKey1 = new QAction("Delete Frames", this);
    DeleteKey1->setObjectName("DeleteKey1");
    DeleteKey1->setShortcut(QKeySequence(Qt::Key_Delete));
    // DeleteKey1 is added to no menu here; with this context, Delete fires only while focus is
    // inside a widget the action has been added to.
    DeleteKey1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(DeleteKey1, &QAction::triggered, this, &TZoetraF::DeleteKeyPressed);
    // Sets the captions and enabled state of Undo and Redo from the document once both actions
    // exist.
    updateUndoActions();
}

void TZoetraF::buildStripZoomMenu()
{
    StripZoom1 = addSubMenu(mnuEdit, "StripZoom1", "Strip &Zoom");
    // The group is exclusive, so checking one zoom item unchecks the others.
    auto* group = new QActionGroup(StripZoom1);
    for (const auto& [zoom, caption] : kZoomChoices) {
        // Each percent item is first given the name StripZoom and then renamed, for example to
        // StripZoom25; the own-size item keeps StripZoomOwn.
        QAction* item = addItem(StripZoom1, zoom == TFrameStrip::kOwnSize ? "StripZoomOwn" : "StripZoom", caption);
        if (zoom != TFrameStrip::kOwnSize)
            item->setObjectName(QStringLiteral("StripZoom%1").arg(zoom));
        item->setCheckable(true);
        item->setData(zoom);
        group->addAction(item);
        // zoom is captured by value, so each item sets its own choice on the strip.
        connect(item, &QAction::triggered, this, [this, zoom] { ScrollBoxSource->setZoom(zoom); });
    }
}

void TZoetraF::updateUndoActions()
{
    // May be called before buildEditMenu has made the actions; it then does nothing.
    if (Undo1 == nullptr)
        return;
    const auto caption = [](const char* verb, const QString& what) {
        // An undoText of "Delete Frames" gives "&Undo Delete Frames", and an empty text gives
        // "&Undo" alone.
        return what.isEmpty() ? QString::fromLatin1(verb) : QStringLiteral("%1 %2").arg(QString::fromLatin1(verb), what);
    };
    Undo1->setEnabled(document_->canUndo());
    Undo1->setText(caption("&Undo", document_->undoText()));
    Redo1->setEnabled(document_->canRedo());
    Redo1->setText(caption("&Redo", document_->redoText()));
}

void TZoetraF::Undo1Click()
{
    // Undo and redo are ignored while a wizard runs.
    if (wizardRunning_)
        return;
    document_->undo();
}

void TZoetraF::Redo1Click()
{
    if (wizardRunning_)
        return;
    document_->redo();
}

void TZoetraF::SelectAll1Click() { document_->selectAll(); }

void TZoetraF::DeleteKeyPressed()
{
    const std::size_t selected = document_->selectedIndexes().size();
    // Nothing is asked when no frame is selected or while a wizard runs.
    if (selected == 0 || wizardRunning_)
        return;
    // With 3 frames selected, the question reads "Do you want to delete the 3 selected Frame(s)?";
    // Delete1Click runs only when the user confirms.
    if (hooks_.confirm("Confirm", QString::fromLatin1(editormsg::DeleteFramesQuestion).arg(selected)))
        Delete1Click();
}

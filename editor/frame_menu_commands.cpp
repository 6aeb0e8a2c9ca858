// The Frame menu and the frame buttons of the tool bar: new, duplicated and deleted frames, their
// order, a frame's delay, Invert, and Edit in the Draw window (also by a double-click on a frame
// picture or on List). The Image submenu is built with
// its handlers in image_commands.cpp; the frames themselves are kept by the frame list
// (frame_list.cpp).

#include "editor/main_window.h"

#include "draw/window/draw_window.h"
#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_operations/frame_operations.h"
#include "editor/frame_picture.h"
#include "editor/menu_items.h"
#include "editor/prompt_answer.h"
#include "platform/bitmap.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <optional>

void TZoetraF::buildFrameMenu(QMenuBar* bar)
{
    mnuFrame = addMenuBarMenu(bar, "mnuFrame", "&Frame");
    Delete2 = addItem(mnuFrame, "Delete2", "&Delete", QKeySequence(Qt::CTRL | Qt::Key_F3));
    Delete2->setIcon(toolIcon(ToolImage::DeleteFrames));
    Edit1 = addItem(mnuFrame, "Edit1", "&Edit", QKeySequence(Qt::Key_F4));
    Edit1->setIcon(toolIcon(ToolImage::EditFrame));
    New1 = addItem(mnuFrame, "New1", "&New", QKeySequence(Qt::Key_F3));
    New1->setIcon(toolIcon(ToolImage::NewFrame));
    mnuFrame->addSeparator();
    Arrange1 = addItem(mnuFrame, "Arrange1", "&Arrange", QKeySequence(Qt::Key_F5));
    buildImageMenu(); // image_commands.cpp
    Duplicate1 = addItem(mnuFrame, "Duplicate1", "&Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D));
    Duplicate1->setIcon(toolIcon(ToolImage::DuplicateFrame));
    Invert1 = addItem(mnuFrame, "Invert1", "&Invert", QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(Delete2, &QAction::triggered, this, &TZoetraF::Delete2Click);
    connect(Edit1, &QAction::triggered, this, &TZoetraF::Edit1Click);
    connect(New1, &QAction::triggered, this, &TZoetraF::goNewClick);
    connect(Arrange1, &QAction::triggered, this, &TZoetraF::Arrange1Click);
    connect(Duplicate1, &QAction::triggered, this, &TZoetraF::DuplicateFrame);
    connect(Invert1, &QAction::triggered, this, &TZoetraF::Invert1Click);
}

void TZoetraF::buildFrameButtons()
{
    btnnewframe = makeToolButton("btnnewframe", "New Frame", ToolImage::NewFrame);
    btnedit = makeToolButton("btnedit", "Edit Frame", ToolImage::EditFrame);
    btnduplicate = makeToolButton("btnduplicate", "Duplicate Frame", ToolImage::DuplicateFrame);
    btndeleteframe = makeToolButton("btndeleteframe", "Delete Frame(s)", ToolImage::DeleteFrames);
    btndelay = makeToolButton("btndelay", "Frame Delay", ToolImage::FrameDelay);
    connect(btnnewframe, &QToolButton::clicked, this, &TZoetraF::goNewClick);
    connect(btnedit, &QToolButton::clicked, Edit1, &QAction::trigger);
    connect(btnduplicate, &QToolButton::clicked, this, &TZoetraF::DuplicateFrame);
    connect(btndeleteframe, &QToolButton::clicked, this, &TZoetraF::Delete1Click);
    connect(btndelay, &QToolButton::clicked, this, &TZoetraF::Delay1Click);
}

void TZoetraF::Delete2Click() { Delete1Click(); }

void TZoetraF::setDrawWindow(TDrawF* drawWindow) { drawWindow_ = drawWindow; }

void TZoetraF::Edit1Click() { IFrameDblClick(FrameImage(List->currentRow())); }

void TZoetraF::ListDblClick() { Edit1Click(); }

void TZoetraF::IFrameDblClick(TFramePicture* picture)
{
    if (picture == nullptr || !drawWindow_ || wizardRunning_)
        return;
    IFrameMouseDown(picture); // its line becomes the current one
    // The Draw window works on a copy; Cancel leaves the frame as it was.
    std::optional<Bitmap> edited = drawWindow_->editFrame(picture->picture(), FrameWidth, FrameHeight, hooks_.showModal);
    if (!edited)
        return;
    picture->setPicture(std::move(*edited));
    List->viewport()->update();
}

void TZoetraF::goNewClick()
{
    if (List->count() == 0) {
        // A size that is no integer, not positive or beyond the bitmap limits ends the command.
        const auto acceptable = [](const QString& answer, int& value) {
            bool ok = false;
            value = answer.toInt(&ok);
            return ok && value > 0 && value <= Bitmap::kMaxDimension;
        };
        int width = 0;
        if (!acceptable(askInput("Zoetra Frames", "Enter Width", QString::number(NewFrameWidth)), width))
            return;
        FrameWidth = width;
        int height = 0;
        if (!acceptable(askInput("Zoetra Frames", "Enter Height", QString::number(NewFrameHeight)), height))
            return;
        if (std::int64_t(width) * height > Bitmap::kMaxPixels)
            return;
        FrameHeight = height;
    }
    NewFrameWidth = FrameWidth;
    NewFrameHeight = FrameHeight;
    guarded([&] {
        ClearWorkBitmap();
        const int current = List->currentRow();
        const int row = (List->count() > 0 && current >= 0) ? current + 1 : List->count();
        TFramePicture* picture = createFramePicture();
        QListWidgetItem* item = insertFrameLine(row, picture);
        // The new frame is the current one and what the frame commands (Delete) work on.
        List->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        PutWorkBitmap(row);
        ArrangeFrames();
    });
}

void TZoetraF::DuplicateFrame()
{
    const int current = List->currentRow();
    if (current < 0)
        return;
    guarded([&] {
        GetWorkBitmap(current);
        TFramePicture* picture = createFramePicture();
        insertFrameLine(current + 1, picture);
        PutWorkBitmap(current + 1);
        ArrangeFrames();
    });
}

void TZoetraF::Delete1Click()
{
    for (;;) {
        const QList<QListWidgetItem*> selected = List->selectedItems();
        if (selected.isEmpty())
            break;
        int first = List->count();
        for (QListWidgetItem* item : selected)
            first = std::min(first, List->row(item));
        delete FrameImage(first);
        delete List->takeItem(first);
    }
    // The frame now current is the next one Delete takes, as the pointer shows it.
    if (QListWidgetItem* current = List->currentItem())
        List->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
    ArrangeFrames();
    updateStripExtent();
}

void TZoetraF::Arrange1Click() { ArrangeFrames(); }

void TZoetraF::Delay1Click()
{
    const int current = List->currentRow();
    if (current < 0)
        return;
    QListWidgetItem* item = List->item(current);
    const QString text = item->text();
    const int equals = text.indexOf('=');
    const QString name = equals < 0 ? text : text.left(equals);
    const QString value = equals < 0 ? QString() : text.mid(equals + 1);
    const QString answer = askInput("Zoetra Frame Delays", "Enter Delay (10..255)", value);
    if (answer != value) { // not cancelled
        // Kept as typed ("050" stays "050"), without the blanks around it.
        if (wholeNumberIn(answer, 10, 255))
            item->setText(name + '=' + answer.trimmed());
        else
            hooks_.warning("Zoetra Frame Delays", editormsg::DelayRefused);
    }
    ListClick();
}

void TZoetraF::Invert1Click()
{
    changeCurrentFrame([](Bitmap& work) { applyFrameOperation(FrameOperation::Invert, work); });
}

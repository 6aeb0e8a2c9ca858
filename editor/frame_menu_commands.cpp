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
#include "editor/frames/frame_document.h"
#include "editor/menu_items.h"
#include "editor/prompt_answer.h"
#include "platform/bitmap.h"

#include <QAction>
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

void TZoetraF::Edit1Click() { IFrameDblClick(document_->currentIndex()); }

void TZoetraF::ListDblClick() { Edit1Click(); }

void TZoetraF::IFrameDblClick(int index)
{
    const FrameRecord* record = FrameImage(index);
    if (record == nullptr || !drawWindow_ || wizardRunning_)
        return;
    const FrameId frame = record->id;
    IFrameMouseDown(index); // its line becomes the current one
    // The Draw window works on a copy; Cancel leaves the frame as it was, and Update Frame is
    // one step that Undo takes back.
    std::optional<Bitmap> edited = drawWindow_->editFrame(framePicture(frame), FrameWidth, FrameHeight, hooks_.showModal);
    if (!edited)
        return;
    takeFramePicture(frame, *edited, "Edit");
}

void TZoetraF::goNewClick()
{
    if (document_->count() == 0) {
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
        const int current = document_->currentIndex();
        const int row = (document_->count() > 0 && current >= 0) ? current + 1 : document_->count();
        std::vector<NewFrame> added;
        added.push_back(NewFrame{*WorkBitmap, QString::number(DefaultDelay), DefTrans->isChecked()});
        // The new frame is the current one and what the frame commands (Delete) work on.
        document_->insertFrames(row, std::move(added), "New Frame", FrameDocument::InsertSelection::FirstCurrentOnly);
    });
}

void TZoetraF::DuplicateFrame()
{
    // The selected frames (or the current one) are copied with their delay and transparency,
    // after the last of them; the current frame stays.
    const std::vector<int> targets = document_->targetIndexes();
    if (targets.empty())
        return;
    guarded([&] {
        if (document_->currentIndex() >= 0)
            GetWorkBitmap(document_->currentIndex());
        document_->duplicateFrames(targets, "Duplicate");
    });
}

void TZoetraF::Delete1Click()
{
    const std::vector<int> selected = document_->selectedIndexes();
    if (selected.empty())
        return;
    document_->removeFrames(selected, "Delete");
}

void TZoetraF::Arrange1Click() { ArrangeFrames(); }

void TZoetraF::Delay1Click()
{
    // The prompt shows the current frame's delay; the answer goes to every selected frame (the
    // current one when none is selected).
    const int current = document_->currentIndex();
    if (current < 0)
        return;
    const QString value = document_->frame(current).delayText;
    const QString answer = askInput("Zoetra Frame Delays", "Enter Delay (10..255)", value);
    if (answer != value) { // not cancelled
        // Kept as typed ("050" stays "050"), without the blanks around it.
        if (wholeNumberIn(answer, 10, 255))
            document_->setDelayText(document_->targetIndexes(), answer.trimmed(), "Frame Delay");
        else
            hooks_.warning("Zoetra Frame Delays", editormsg::DelayRefused);
    }
    ListClick();
}

void TZoetraF::Invert1Click()
{
    changeCurrentFrame("Invert", [](Bitmap& work) { applyFrameOperation(FrameOperation::Invert, work); });
}

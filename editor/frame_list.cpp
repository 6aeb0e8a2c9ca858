// The frame list of the main window: the strip and List as views of the frame document, adding,
// clearing, ordering and selecting frames, the frame pointer, and the moves of pixels between a
// frame and the work bitmap. Every change goes through the document as one undoable step. The
// commands that change the list are built with their menus: frame_menu_commands.cpp (the Frame
// menu), files_page.cpp (Add), frame_popup_commands.cpp, edit_commands.cpp (Undo, Redo).

#include "editor/main_window.h"

#include "editor/assembly/frame_source.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/frames/frame_thumbnails.h"
#include "editor/prompt_answer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <QAction>
#include <QMenu>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

void TZoetraF::buildFrameViews()
{
    ScrollBoxSource = new TFrameStrip(*document_, *thumbnails_);
    ScrollBoxSource->setObjectName("ScrollBoxSource");
    FrameStrip = ScrollBoxSource->viewport();
    FrameStrip->setObjectName("FrameStrip");
    ScrollBoxSource->setMinimumHeight(3);
    ScrollBoxSource->viewport()->setMouseTracking(true);
    ScrollBoxSource->viewport()->installEventFilter(this);
    connect(ScrollBoxSource, &TFrameStrip::frameDoubleClicked, this, [this](int index) {
        IFrameMouseDown(index);
        Edit1Click();
    });
    connect(ScrollBoxSource, &TFrameStrip::frameContextMenu, this,
            [this](int index, const QPoint& globalPos) { popupFramepop(index, false, globalPos); });
    connect(ScrollBoxSource, &TFrameStrip::framesDropped, this, &TZoetraF::ListDragDrop);
    connect(ScrollBoxSource, &TFrameStrip::framesMovedOnScreen, this, &TZoetraF::followCurrentFrame);

    List = new TFrameListBox(*document_, *thumbnails_);
    List->setObjectName("List");
    connect(List, &TFrameListBox::linesDropped, this, &TZoetraF::ListDragDrop);
    connect(List, &QListView::clicked, this, [this] { ListClick(); });
    connect(List, &QListView::doubleClicked, this, [this] { Edit1Click(); });
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popupFramepop(List->currentRow(), true, List->viewport()->mapToGlobal(pos));
    });

    // The yellow pointer stays on the current frame, however it became current (clicks, new
    // and duplicated frames, deletes, drags, undo, a GIF opened as frames).
    connect(document_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { followCurrentFrame(); });
    connect(document_.get(), &FrameDocument::framesChanged, this, &TZoetraF::followCurrentFrame);
    connect(document_.get(), &FrameDocument::modifiedChanged, this, &TZoetraF::framesChangedSinceSaved);
    connect(document_.get(), &FrameDocument::historyChanged, this, &TZoetraF::updateUndoActions);

    ScrollBoxSource->addAction(DeleteKey1);
    List->addAction(DeleteKey1);
    for (QAction* zoom : StripZoom1->actions())
        zoom->setChecked(zoom->data().toInt() == ScrollBoxSource->zoom());
}

int TZoetraF::frameCount() const { return document_->count(); }

QString TZoetraF::frameName(int index) const
{
    const FrameRecord* record = document_->find(index);
    return record ? record->name : QString();
}

const FrameRecord* TZoetraF::FrameImage(int index) const { return document_->find(index); }

int TZoetraF::GetFrameDelay(int index) const { return document_->delay(index); }

bool TZoetraF::framesChanged() const { return document_->isModified(); }

void TZoetraF::markFramesSaved() { document_->markSaved(); }

Bitmap TZoetraF::framePicture(FrameId frame) const { return document_->picture(document_->indexOf(frame)); }

bool TZoetraF::takeFramePicture(FrameId frame, const Bitmap& picture, const QString& what)
{
    const int index = document_->indexOf(frame);
    if (index < 0)
        return false;
    document_->setPicture(index, picture, what);
    return true;
}

QString TZoetraF::AddImageFile(const QString& path)
{
    FileWarnings warnings;
    std::optional<std::vector<SourceFrame>> loaded =
        loadFrameImages(std::filesystem::path(path.toStdString()), warnings.sink());
    if (!loaded)
        return {};
    appendFrames(std::move(*loaded), "Add Picture");
    return warnings.empty() ? QString() : QString::fromStdString(warnings.report(path.toStdString()));
}

void TZoetraF::appendFrames(std::vector<SourceFrame> frames, const QString& what)
{
    if (frames.empty())
        return;
    const bool first = document_->count() == 0;
    const int frameWidth = first ? frames.front().picture.width() : FrameWidth;
    const int frameHeight = first ? frames.front().picture.height() : FrameHeight;
    for (SourceFrame& frame : frames)
        fitToFrame(frame.picture, frameWidth, frameHeight);
    // Nothing has changed until the pictures are ready.
    *WorkBitmap = frames.back().picture;
    std::vector<NewFrame> added;
    added.reserve(frames.size());
    for (SourceFrame& frame : frames) {
        added.push_back(NewFrame{std::move(frame.picture), QString::number(frame.delay < 0 ? DefaultDelay : frame.delay),
                                 DefTrans->isChecked()});
    }
    document_->insertFrames(document_->count(), std::move(added), what);
}

void TZoetraF::Append(const Bitmap& bitmap)
{
    // The picture keeps its own size; the new frame is the current one and what the frame
    // commands work on.
    std::vector<NewFrame> added;
    added.push_back(NewFrame{bitmap, QString::number(DefaultDelay), DefTrans->isChecked()});
    document_->insertFrames(document_->count(), std::move(added), "Add Frame",
                            FrameDocument::InsertSelection::FirstCurrentOnly);
}

void TZoetraF::InsertWorkFrame()
{
    const int current = document_->currentIndex();
    if (current < 0)
        return;
    std::vector<NewFrame> added;
    added.push_back(NewFrame{*WorkBitmap, QString::number(DefaultDelay), DefTrans->isChecked()});
    document_->insertFrames(current + 1, std::move(added), "Insert Frame",
                            FrameDocument::InsertSelection::NewSelectedLastCurrent);
}

void TZoetraF::ClearFrames()
{
    document_->clear("New Animation");
    // Wizard frames belong to these frames (and their size): they go with them.
    ResetWizardList();
    followCurrentFrame(); // no frame: the pointer shows nothing, at 40,80
    ScrollBoxSource->horizontalScrollBar()->setValue(0);
}

void TZoetraF::ArrangeFrames()
{
    // The strip lays out its frames itself; the current frame may have moved.
    ScrollBoxSource->doItemsLayout();
    followCurrentFrame();
}

void TZoetraF::followCurrentFrame()
{
    if (document_->currentIndex() >= 0) {
        ListClick();
        return;
    }
    FramePointer->clear();
    FramePointer->resize(0, FramePointer->height());
    FramePointer->move(40, 80);
}

void TZoetraF::ListClick()
{
    const int current = document_->currentIndex();
    if (current < 0)
        return;
    FramePointer->setText(document_->lineText(current));
    FramePointer->adjustSize();
    const QRect frame = ScrollBoxSource->frameRect(current);
    FramePointer->move(frame.left() + frame.width() / 2 - FramePointer->width() / 2, 80);
    FramePointer->raise();
    FramePointer->show();
}

void TZoetraF::IFrameMouseDown(int index)
{
    if (index < 0 || index >= document_->count())
        return;
    document_->setCurrentIndex(index, true);
    ScrollBoxSource->scrollTo(document_->index(index));
    ListClick();
}

void TZoetraF::DeselectAll() { document_->clearSelection(); }

void TZoetraF::ListDragDrop(int row)
{
    // The current frame moves, with the other selected frames when it is one of them.
    const int current = document_->currentIndex();
    if (current < 0 || row < 0 || row >= document_->count())
        return;
    const std::vector<int> moved = document_->isSelected(current) ? document_->selectedIndexes() : std::vector<int>{current};
    document_->moveFrames(moved, row, "Move Frames");
}

void TZoetraF::GetWorkBitmap(int index)
{
    if (document_->find(index) == nullptr)
        return;
    Bitmap work(FrameWidth, FrameHeight, pf24bit);
    work.fill(clWhite);
    Bitmap source = document_->picture(index);
    source.setTransparent(false);
    const Rect rect{0, 0, FrameWidth, FrameHeight};
    work.canvas().copyRect(rect, source, rect);
    *WorkBitmap = std::move(work);
}

void TZoetraF::PutWorkBitmap(int index)
{
    if (document_->find(index) == nullptr)
        return;
    Bitmap frame = document_->picture(index);
    frame.setTransparent(false);
    frame.setSize(FrameWidth, FrameHeight);
    Bitmap source = *WorkBitmap;
    source.setTransparent(false);
    const Rect rect{0, 0, FrameWidth, FrameHeight};
    frame.canvas().copyRect(rect, source, rect);
    document_->setPicture(index, frame, "Change Frame");
}

void TZoetraF::ClearWorkBitmap()
{
    Bitmap work(FrameWidth, FrameHeight, pf24bit);
    work.fill(clWhite);
    *WorkBitmap = std::move(work);
}

// The frame list of the main window: the frame pictures in the strip and their lines in List,
// adding, clearing, ordering and selecting frames, the frame pointer, and the moves of pixels
// between a frame and the work bitmap. The commands that change the list are built with their
// menus: frame_menu_commands.cpp (the Frame menu), files_page.cpp (Add), frame_popup_commands.cpp.

#include "editor/main_window.h"

#include "editor/assembly/frame_source.h"
#include "editor/frame_list_box.h"
#include "editor/frame_picture.h"
#include "editor/prompt_answer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

int TZoetraF::frameCount() const { return List->count(); }

QString TZoetraF::frameName(int index) const
{
    if (index < 0 || index >= List->count())
        return {};
    const QString text = List->item(index)->text();
    const int equals = text.indexOf('=');
    return equals < 0 ? text : text.left(equals);
}

TFramePicture* TZoetraF::FrameImage(int index) const
{
    const QString name = frameName(index);
    if (name.isEmpty())
        return nullptr;
    return FrameStrip->findChild<TFramePicture*>(name, Qt::FindDirectChildrenOnly);
}

int TZoetraF::GetFrameDelay(int index) const
{
    if (index < 0 || index >= List->count())
        return 30;
    const QString text = List->item(index)->text();
    const int equals = text.indexOf('=');
    return equals < 0 ? 30 : integerOr(text.mid(equals + 1), 30);
}

TFramePicture* TZoetraF::createFramePicture()
{
    const QString name = QStringLiteral("Frame%1").arg(FrameCounter);
    ++FrameCounter;
    auto* picture = new TFramePicture(name, FrameStrip);
    picture->setGeometry(0, 0, FrameWidth, FrameHeight);
    picture->setTransparent(DefTrans->isChecked());
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
    connect(picture, &TFramePicture::mouseDown, this, &TZoetraF::IFrameMouseDown);
    connect(picture, &TFramePicture::doubleClicked, this, &TZoetraF::IFrameDblClick);
    connect(picture, &TFramePicture::contextMenu, this,
            [this](TFramePicture* p, const QPoint& globalPos) { popupFramepop(p, globalPos); });
    picture->show();
    return picture;
}

QListWidgetItem* TZoetraF::insertFrameLine(int row, TFramePicture* picture, int delay)
{
    auto* item = new QListWidgetItem(picture->objectName() + '=' + QString::number(delay < 0 ? DefaultDelay : delay));
    List->insertItem(row, item);
    updateStripExtent();
    return item;
}

void TZoetraF::updateStripExtent()
{
    int right = FramePointer->x() + FramePointer->width();
    for (const TFramePicture* picture : FrameStrip->findChildren<TFramePicture*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, picture->x() + picture->width());
    FrameStrip->setMinimumWidth(right);
}

QString TZoetraF::AddImageFile(const QString& path)
{
    FileWarnings warnings;
    std::optional<std::vector<SourceFrame>> loaded =
        loadFrameImages(std::filesystem::path(path.toStdString()), warnings.sink());
    if (!loaded)
        return {};
    appendFrames(std::move(*loaded));
    return warnings.empty() ? QString() : QString::fromStdString(warnings.report(path.toStdString()));
}

void TZoetraF::appendFrames(std::vector<SourceFrame> frames)
{
    if (frames.empty())
        return;
    const bool first = List->count() == 0;
    const int frameWidth = first ? frames.front().picture.width() : FrameWidth;
    const int frameHeight = first ? frames.front().picture.height() : FrameHeight;
    for (SourceFrame& frame : frames)
        fitToFrame(frame.picture, frameWidth, frameHeight);
    // Nothing has changed until the pictures are ready.
    FrameWidth = frameWidth;
    FrameHeight = frameHeight;
    *WorkBitmap = frames.back().picture;
    for (SourceFrame& frame : frames) {
        const int n = List->count();
        TFramePicture* picture = createFramePicture();
        picture->setPicture(std::move(frame.picture));
        picture->move(n * (FrameWidth + 5), 0);
        insertFrameLine(n, picture, frame.delay);
    }
}

void TZoetraF::Append(const Bitmap& bitmap)
{
    const int n = List->count();
    if (n == 0) {
        FrameWidth = bitmap.width();
        FrameHeight = bitmap.height();
    }
    TFramePicture* picture = createFramePicture();
    picture->setPicture(bitmap);
    picture->move(n * (FrameWidth + 5), 0);
    QListWidgetItem* item = insertFrameLine(n, picture);
    // The new frame is the current one and what the frame commands work on.
    List->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void TZoetraF::InsertWorkFrame()
{
    const int current = List->currentRow();
    if (current < 0)
        return;
    TFramePicture* picture = createFramePicture();
    QListWidgetItem* item = insertFrameLine(current + 1, picture);
    item->setSelected(true);
    PutWorkBitmap(current + 1);
    List->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    ArrangeFrames();
}

void TZoetraF::ClearFrames()
{
    for (TFramePicture* picture : FrameStrip->findChildren<TFramePicture*>(Qt::FindDirectChildrenOnly))
        delete picture;
    List->clear();
    // Wizard frames belong to these frames (and their size): they go with them.
    ResetWizardList();
    FrameCounter = 1;
    followCurrentFrame(); // no frame: the pointer shows nothing, at 40,80
    ScrollBoxSource->horizontalScrollBar()->setValue(0);
    updateStripExtent();
}

void TZoetraF::ArrangeFrames()
{
    for (int i = 0; i < List->count(); ++i)
        if (TFramePicture* picture = FrameImage(i))
            picture->move(i * (FrameWidth + 5), 0);
    updateStripExtent();
    // The current frame may have moved.
    followCurrentFrame();
}

void TZoetraF::followCurrentFrame()
{
    if (List->currentRow() >= 0) {
        ListClick();
        return;
    }
    FramePointer->clear();
    FramePointer->resize(0, FramePointer->height());
    FramePointer->move(40, 80);
}

void TZoetraF::ListClick()
{
    const int current = List->currentRow();
    if (current < 0)
        return;
    TFramePicture* picture = FrameImage(current);
    FramePointer->setText(List->item(current)->text());
    FramePointer->adjustSize();
    const int frameLeft = picture ? picture->x() : current * (FrameWidth + 5);
    FramePointer->move(frameLeft + FrameWidth / 2 - FramePointer->width() / 2, 80);
    updateStripExtent();
    if (picture)
        ScrollBoxSource->ensureWidgetVisible(picture, 0, 0);
    FramePointer->raise();
}

void TZoetraF::IFrameMouseDown(TFramePicture* picture)
{
    for (int i = 0; i < List->count(); ++i) {
        if (frameName(i) != picture->objectName())
            continue;
        List->setCurrentRow(i, QItemSelectionModel::NoUpdate);
        DeselectAll();
        List->item(i)->setSelected(true);
        ListClick();
        return;
    }
}

void TZoetraF::DeselectAll() { List->clearSelection(); }

void TZoetraF::ListDragDrop(int row)
{
    if (List->moveCurrentTo(row))
        ArrangeFrames();
}

void TZoetraF::GetWorkBitmap(int index)
{
    const TFramePicture* picture = FrameImage(index);
    if (picture == nullptr)
        return;
    Bitmap work(FrameWidth, FrameHeight, pf24bit);
    work.fill(clWhite);
    Bitmap source = picture->picture();
    source.setTransparent(false);
    const Rect rect{0, 0, FrameWidth, FrameHeight};
    work.canvas().copyRect(rect, source, rect);
    *WorkBitmap = std::move(work);
}

void TZoetraF::PutWorkBitmap(int index)
{
    TFramePicture* picture = FrameImage(index);
    if (picture == nullptr)
        return;
    Bitmap frame = picture->picture();
    frame.setTransparent(false);
    frame.setSize(FrameWidth, FrameHeight);
    Bitmap source = *WorkBitmap;
    source.setTransparent(false);
    const Rect rect{0, 0, FrameWidth, FrameHeight};
    frame.canvas().copyRect(rect, source, rect);
    picture->setPicture(std::move(frame));
    picture->resize(FrameWidth, FrameHeight);
    List->viewport()->update();
}

void TZoetraF::ClearWorkBitmap()
{
    Bitmap work(FrameWidth, FrameHeight, pf24bit);
    work.fill(clWhite);
    *WorkBitmap = std::move(work);
}


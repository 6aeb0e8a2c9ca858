/*
 * Builds the parts both converter windows share: a GIF panel whose stacked layout can hold several
 * views, an AVI panel that switches between a caption and the player, a hidden Abort button and a
 * progress bar. Subclasses place these with makeButtonRow and create their dialogs with
 * makeFileDialog. They bracket each conversion with a ConversionRun, which sets converting_ and
 * clears abort_. AbortClick and closeEvent only raise abort_, and the conversion's progress
 * callback polls it. File choices and errors go through hooks_.
 */
#include "video/converter_window.h"

#include "gif/gif_defaults.h"
#include "gif/gif_types.h"
#include "video/avi_player.h"
#include "video/conversion/video_error.h"
#include "video/conversion/video_messages.h"
#include "widgets/preview_image.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least a preview shows; larger pictures are scaled down to the room the window has.
const QSize kLeastPreview(160, 120);

// The heading label is returned through label and owned by the frame, but no layout holds it; the
// caller must add it to one.
QFrame* makePanel(const char* name, const QString& heading, QLabel*& label, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    label = new QLabel(heading, panel);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return panel;
}

} // namespace

// hooks_ is initialised through withDefaultHooks, so chooseFile and error are set before any
// method can call them.
TConverterWindow::TConverterWindow(const char* objectName, const char* caption, QWidget* parent, ConverterHooks hooks)
    : QWidget(parent, Qt::Window), hooks_(withDefaultHooks(std::move(hooks)))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(480, 560);
    // Animations in the converters paint straight onto their controls.
    GIFDefaults().PaintOptions |= paintOption(poDirect);

    PanelGIF = makePanel("PanelGIF", "GIF animation", LabelGIF, this);
    LabelGIF->setObjectName("LabelGIF");
    GIFPicture = new TPreviewImage(PanelGIF);
    GIFPicture->setObjectName("GIFPicture");
    GIFPicture->setMinimumSize(kLeastPreview);
    GIFPicture->setFitted(true);
    // GIFPicture is the stack's first widget and therefore current; addGifView adds further views
    // after it.
    gifStack_ = new QStackedLayout;
    gifStack_->addWidget(GIFPicture);
    auto* gifLayout = new QVBoxLayout(PanelGIF);
    gifLayout->addWidget(LabelGIF);
    gifLayout->addLayout(gifStack_, 1);

    PanelAVI = makePanel("PanelAVI", "AVI animation", LabelAVI, this);
    LabelAVI->setObjectName("LabelAVI");
    Animate = new TAviPlayer(PanelAVI);
    Animate->setObjectName("Animate");
    Animate->setMinimumSize(kLeastPreview);
    PanelAVICaption = new QLabel(PanelAVI);
    PanelAVICaption->setObjectName("PanelAVICaption");
    PanelAVICaption->setAlignment(Qt::AlignCenter);
    aviStack_ = new QStackedLayout;
    // The caption goes in first, so it is the current widget and the player stays hidden until
    // showVideo succeeds.
    aviStack_->addWidget(PanelAVICaption);
    aviStack_->addWidget(Animate);
    auto* aviLayout = new QVBoxLayout(PanelAVI);
    aviLayout->addWidget(LabelAVI);
    aviLayout->addLayout(aviStack_, 1);

    ButtonAbort = new QPushButton("Abort", this);
    ButtonAbort->setObjectName("ButtonAbort");
    // ButtonAbort stays hidden until a ConversionRun shows it.
    ButtonAbort->hide();
    connect(ButtonAbort, &QPushButton::clicked, this, &TConverterWindow::AbortClick);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
}

// The replaced button and ButtonAbort share one fixed-size cell with StackAll, so hiding one and
// showing the other leaves the buttons around them in place. Adding ButtonAbort reparents it, so a
// second call would move it out of the first row.
QHBoxLayout* TConverterWindow::makeButtonRow(QPushButton* first, QPushButton* replaced, QPushButton* last)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(first);
    auto* place = new QStackedLayout;
    place->setContentsMargins(0, 0, 0, 0);
    place->setStackingMode(QStackedLayout::StackAll);
    place->addWidget(replaced);
    place->addWidget(ButtonAbort);
    auto* placeWidget = new QWidget(this);
    placeWidget->setLayout(place);
    placeWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(placeWidget);
    if (last)
        row->addWidget(last);
    row->addStretch();
    return row;
}

// The dialog is parented to the window and kept for reuse. Open mode accepts only an existing
// file; the default suffix is appended when a typed name has none.
QFileDialog* TConverterWindow::makeFileDialog(const QString& name, const QString& title, bool save,
                                              const QString& suffix, const QStringList& filters)
{
    auto* dialog = new QFileDialog(this, title);
    dialog->setObjectName(name);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save)
        dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(suffix);
    dialog->setNameFilters(filters);
    return dialog;
}

// SaveDialog must have been created by the subclass first. For source "/d/a.b.gif" and suffix
// "avi", the dialog opens in "/d" proposing "a.b.avi", because completeBaseName drops only the
// last extension.
QString TConverterWindow::askSaveFile(const QString& source, const QString& suffix)
{
    const QFileInfo file(source);
    SaveDialog->setDirectory(file.absolutePath());
    SaveDialog->selectFile(file.completeBaseName() + "." + suffix);
    return hooks_.chooseFile(SaveDialog);
}

// On failure the player is stopped and the caption is switched back in. Its text comes from
// textForKind with the path, so it names the file's kind.
bool TConverterWindow::showVideo(const QString& path)
{
    if (Animate->open(path.toStdString())) {
        aviStack_->setCurrentWidget(Animate);
        Animate->start();
        return true;
    }
    Animate->stop();
    aviStack_->setCurrentWidget(PanelAVICaption);
    PanelAVICaption->setText(QString::fromStdString(textForKind(videomsg::CannotPreview, path.toStdString())));
    return false;
}

void TConverterWindow::addGifView(QWidget* view) { gifStack_->addWidget(view); }

// view must already be in the stack through addGifView; otherwise the current view does not
// change.
void TConverterWindow::showGifView(QWidget* view) { gifStack_->setCurrentWidget(view); }

void TConverterWindow::fitToScreen(QSize picture)
{
    // A picture with a zero or negative side leaves the window as it is.
    if (picture.isEmpty())
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1024x768 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // What the window needs besides its two previews, as laid out with the least previews; the
    // window's frame is left room for too.
    const QSize least = layout() ? layout()->totalMinimumSize() : minimumSizeHint();
    const QSize frame = frameGeometry().size() - geometry().size();
    const int otherWidth = std::max(0, least.width() - kLeastPreview.width());
    const int otherHeight = std::max(0, least.height() - 2 * kLeastPreview.height());
    const QSize room(available.width() - frame.width() - otherWidth,
                     (available.height() - frame.height() - otherHeight) / 2);
    // Example: available area 1920x1040, frame 0x30 and least 200x400 give otherWidth 40,
    // otherHeight 160 and room 1880x425. A 640x480 picture scales to 566x425, so the window
    // becomes 606x1010.
    QSize shown = picture;
    if (shown.width() > room.width() || shown.height() > room.height())
        shown.scale(room, Qt::KeepAspectRatio);
    // A small picture is enlarged per side without keeping its proportions: 100x50 becomes
    // 160x120.
    shown = shown.expandedTo(kLeastPreview);
    const QSize wanted(std::max(least.width(), shown.width() + otherWidth), otherHeight + 2 * shown.height());
    resize(wanted.boundedTo(available.size() - frame));
    // Back on the screen when it was moved partly off it.
    const QRect placed = frameGeometry();
    // The max keeps clamp's upper bound at or above its lower bound, so a window larger than the
    // area is pinned to the area's left or top edge.
    if (!available.contains(placed))
        move(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - placed.width())),
             std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - placed.height())));
}

void TConverterWindow::clearVideo()
{
    // Opening an empty path leaves the player with no file.
    Animate->open({});
    aviStack_->setCurrentWidget(PanelAVICaption);
    PanelAVICaption->setText(" ");
}

void TConverterWindow::reportError(const std::exception& error)
{
    // The error text is taken as UTF-8, and the window's title serves as the box's title.
    hooks_.error(windowTitle(), QString::fromUtf8(error.what()));
}

void TConverterWindow::AbortClick()
{
    abort_ = true;
    // Disabling the button ignores further clicks until the next run enables it again.
    ButtonAbort->setEnabled(false);
}

void TConverterWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window while it converts counts as Abort.
    if (converting_)
        AbortClick();
    // The base handler accepts the close, so the window goes away while the conversion loop runs
    // on. The loop stops at its next check of abort_.
    QWidget::closeEvent(event);
}

TConverterWindow::ConversionRun::ConversionRun(TConverterWindow& window, QPushButton* replaced, QPushButton* open,
                                               std::function<void()> atEnd)
    : window_(window), replaced_(replaced), open_(open), atEnd_(std::move(atEnd))
{
    // Clearing abort_ keeps an earlier Abort from ending this run at once.
    window_.abort_ = false;
    window_.converting_ = true;
    window_.ButtonAbort->setEnabled(true);
    window_.ButtonAbort->show();
    window_.ButtonAbort->setFocus();
    replaced_->hide();
    open_->setEnabled(false);
    // The override cursor is pushed here and popped in the destructor, so the two stay balanced.
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

TConverterWindow::ConversionRun::~ConversionRun()
{
    // As a stack object, the run restores the window whether the conversion completes, is aborted
    // or throws. atEnd runs only after the buttons are back.
    QApplication::restoreOverrideCursor();
    window_.converting_ = false;
    window_.ButtonAbort->hide();
    replaced_->show();
    open_->setEnabled(true);
    if (!atEnd_)
        return;
    try {
        atEnd_();
    } catch (const std::exception& e) {
        window_.reportError(e); // a destructor lets nothing through
    }
}

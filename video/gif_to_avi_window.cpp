#include "video/gif_to_avi_window.h"

#include "editor/busy_cursor.h"
#include "editor/preview_image.h"
#include "gif/gif_defaults.h"
#include "gif/gif_file_load.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_types.h"
#include "video/avi_player.h"
#include "video/conversion/gif_to_avi.h"
#include "video/conversion/video_messages.h"
#include "video/panel_heading.h"
#include "video/preview_size.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

Tgif2aviF::Tgif2aviF(QWidget* parent, ConverterHooks hooks)
    : QWidget(parent, Qt::Window), hooks_(withDefaultHooks(std::move(hooks)))
{
    setObjectName("gif2aviF");
    setWindowTitle(videomsg::GifToAviCaption);
    resize(460, 520);
    GIFDefaults().PaintOptions |= paintOption(poDirect);

    PanelGIF = new QFrame(this);
    PanelGIF->setObjectName("PanelGIF");
    static_cast<QFrame*>(PanelGIF)->setFrameShape(QFrame::StyledPanel);
    LabelGIF = makePanelHeading("GIF animation", PanelGIF);
    LabelGIF->setObjectName("LabelGIF");
    GIFPicture = new TPreviewImage(PanelGIF);
    GIFPicture->setObjectName("GIFPicture");
    GIFPicture->setMinimumSize(160, 120);
    auto* gifLayout = new QVBoxLayout(PanelGIF);
    gifLayout->addWidget(LabelGIF);
    gifLayout->addWidget(GIFPicture, 1);

    ButtonOpen = new QPushButton("Open GIF", this);
    ButtonOpen->setObjectName("ButtonOpen");
    ButtonSave = new QPushButton("Save AVI", this);
    ButtonSave->setObjectName("ButtonSave");
    ButtonSave->setEnabled(false);
    ButtonAbort = new QPushButton("Abort", this);
    ButtonAbort->setObjectName("ButtonAbort");
    ButtonAbort->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOpen);
    // "Abort" takes the place of "Save AVI" while a conversion runs.
    auto* savePlace = new QStackedLayout;
    savePlace->setContentsMargins(0, 0, 0, 0);
    savePlace->setStackingMode(QStackedLayout::StackAll);
    savePlace->addWidget(ButtonSave);
    savePlace->addWidget(ButtonAbort);
    auto* savePlaceWidget = new QWidget(this);
    savePlaceWidget->setLayout(savePlace);
    savePlaceWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(savePlaceWidget);
    buttons->addStretch();

    PanelAVI = new QFrame(this);
    PanelAVI->setObjectName("PanelAVI");
    static_cast<QFrame*>(PanelAVI)->setFrameShape(QFrame::StyledPanel);
    LabelAVI = makePanelHeading("AVI animation", PanelAVI);
    LabelAVI->setObjectName("LabelAVI");
    Animate = new TAviPlayer(PanelAVI);
    Animate->setObjectName("Animate");
    Animate->setMinimumSize(160, 120);
    PanelAVICaption = new QLabel(PanelAVI);
    PanelAVICaption->setObjectName("PanelAVICaption");
    PanelAVICaption->setAlignment(Qt::AlignCenter);
    aviStack_ = new QStackedLayout;
    aviStack_->addWidget(PanelAVICaption);
    aviStack_->addWidget(Animate);
    auto* aviLayout = new QVBoxLayout(PanelAVI);
    aviLayout->addWidget(LabelAVI);
    aviLayout->addLayout(aviStack_, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelGIF, 1);
    layout->addLayout(buttons);
    layout->addWidget(PanelAVI, 1);
    layout->addWidget(ProgressBar);

    OpenDialog = new QFileDialog(this, "Open GIF file");
    OpenDialog->setObjectName("OpenDialog");
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setDefaultSuffix("gif");
    OpenDialog->setNameFilters({"GIF Image (*.gif)", "All files (*)"});
    SaveDialog = new QFileDialog(this, "Save AVI file");
    SaveDialog->setObjectName("SaveDialog");
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setDefaultSuffix("avi");
    SaveDialog->setNameFilters({"AVI file (*.avi)"});

    connect(ButtonOpen, &QPushButton::clicked, this, &Tgif2aviF::OpenGIFClick);
    connect(ButtonSave, &QPushButton::clicked, this, &Tgif2aviF::SaveAVIClick);
    connect(ButtonAbort, &QPushButton::clicked, this, &Tgif2aviF::AbortClick);
}

Tgif2aviF::~Tgif2aviF()
{
    abort_ = true;
    if (gif_)
        gif_->StopPainters();
    GIFPicture->clearPicture();
}

void Tgif2aviF::OpenGIFClick()
{
    PanelAVICaption->setText(" ");
    const QString chosen = hooks_.chooseFile(OpenDialog);
    if (chosen.isEmpty())
        return;
    try {
        openGif(chosen);
    } catch (const std::exception& e) {
        hooks_.error(windowTitle(), QString::fromUtf8(e.what()));
    }
}

bool Tgif2aviF::openGif(const QString& path)
{
    if (gif_)
        gif_->StopPainters();
    GIFPicture->clearPicture();
    gif_.reset();
    ButtonSave->setEnabled(false);
    TGIFLoadResult read = LoadGIFFile(path.toStdString());
    if (!read.Error.empty())
        throw GIFException(quotedFileName(path.toStdString()) + ": " + read.Error);
    if (read.Image->GetEmpty())
        return false;
    gif_ = std::move(read.Image);
    // The window grows to show the animation at its size.
    GIFPicture->setMinimumSize(previewSize(gif_->GetWidth(), gif_->GetHeight()));
    Animate->setMinimumSize(GIFPicture->minimumSize());
    adjustSize();
    GIFPicture->play(*gif_);
    fileName_ = path;
    ButtonSave->setEnabled(true);
    ButtonSave->setFocus();
    Animate->open({});
    aviStack_->setCurrentWidget(PanelAVICaption);
    return true;
}

void Tgif2aviF::AbortClick()
{
    abort_ = true;
    ButtonAbort->setEnabled(false);
}

void Tgif2aviF::closeEvent(QCloseEvent* event)
{
    if (converting_)
        AbortClick();
    QWidget::closeEvent(event);
}

void Tgif2aviF::SaveAVIClick()
{
    if (!gif_ || converting_)
        return;
    // The GIF's name with ".avi", in its folder, proposed; nothing is written without asking.
    const QFileInfo source(fileName_);
    SaveDialog->setDirectory(source.absolutePath());
    SaveDialog->selectFile(source.completeBaseName() + ".avi");
    const QString chosen = hooks_.chooseFile(SaveDialog);
    if (chosen.isEmpty())
        return;
    try {
        save(chosen);
    } catch (const std::exception& e) {
        hooks_.error(windowTitle(), QString::fromUtf8(e.what()));
    }
}

void Tgif2aviF::save(const QString& path)
{
    abort_ = false;
    converting_ = true;
    ButtonAbort->setEnabled(true);
    ButtonAbort->show();
    ButtonAbort->setFocus();
    ButtonSave->hide();
    ButtonOpen->setEnabled(false);
    // The conversion renders the frames itself: the preview's painter stops meanwhile.
    gif_->StopPainters();
    struct Restore {
        Tgif2aviF* window;
        ~Restore()
        {
            window->converting_ = false;
            window->GIFPicture->play(*window->gif_);
            window->ProgressBar->hide();
            window->ButtonAbort->hide();
            window->ButtonSave->show();
            window->ButtonOpen->setEnabled(true);
        }
    } restore{this};
    BusyCursor busy;
    ProgressBar->setRange(0, std::max(0, gif_->Images().Count() - 1));
    ProgressBar->setValue(0);
    ProgressBar->show();
    const bool completed = convertGifToAvi(*gif_, path.toStdString(), [&](int frame, int) {
        ProgressBar->setValue(frame);
        QCoreApplication::processEvents();
        return !abort_;
    });
    if (!completed)
        return;
    fileName_ = path;
    showAviPreview(path);
}

void Tgif2aviF::showAviPreview(const QString& path)
{
    if (Animate->open(path.toStdString())) {
        aviStack_->setCurrentWidget(Animate);
        Animate->start();
        return;
    }
    Animate->stop();
    aviStack_->setCurrentWidget(PanelAVICaption);
    PanelAVICaption->setText(videomsg::CannotPreview);
}

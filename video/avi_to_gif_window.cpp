#include "video/avi_to_gif_window.h"

#include "editor/busy_cursor.h"
#include "editor/preview_image.h"
#include "gif/gif_defaults.h"
#include "gif/gif_image.h"
#include "gif/gif_types.h"
#include "platform/stream.h"
#include "video/avi_player.h"
#include "video/conversion/video_messages.h"
#include "video/panel_heading.h"
#include "video/preview_size.h"
#include "video/conversion/video_to_gif.h"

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

Tavi2gifF::Tavi2gifF(QWidget* parent, ConverterHooks hooks)
    : QWidget(parent, Qt::Window), hooks_(withDefaultHooks(std::move(hooks)))
{
    setObjectName("avi2gifF");
    setWindowTitle(videomsg::AviToGifCaption);
    resize(460, 520);
    // Animations in this window paint straight onto their controls.
    GIFDefaults().PaintOptions |= paintOption(poDirect);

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
    Animate->hide();

    ButtonOpen = new QPushButton("Open AVI", this);
    ButtonOpen->setObjectName("ButtonOpen");
    ButtonConvert = new QPushButton("Convert", this);
    ButtonConvert->setObjectName("ButtonConvert");
    ButtonConvert->setEnabled(false);
    ButtonAbort = new QPushButton("Abort", this);
    ButtonAbort->setObjectName("ButtonAbort");
    ButtonAbort->hide();
    ButtonSave = new QPushButton("Save GIF", this);
    ButtonSave->setObjectName("ButtonSave");
    ButtonSave->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOpen);
    // "Abort" takes the place of "Convert" while a conversion runs.
    auto* convertPlace = new QStackedLayout;
    convertPlace->setContentsMargins(0, 0, 0, 0);
    convertPlace->setStackingMode(QStackedLayout::StackAll);
    convertPlace->addWidget(ButtonConvert);
    convertPlace->addWidget(ButtonAbort);
    auto* convertPlaceWidget = new QWidget(this);
    convertPlaceWidget->setLayout(convertPlace);
    convertPlaceWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(convertPlaceWidget);
    buttons->addWidget(ButtonSave);
    buttons->addStretch();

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

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelAVI, 1);
    layout->addLayout(buttons);
    layout->addWidget(PanelGIF, 1);
    layout->addWidget(ProgressBar);

    OpenDialog = new QFileDialog(this, "Open AVI file");
    OpenDialog->setObjectName("OpenDialog");
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setDefaultSuffix("avi");
    // AVI as the converter has always read, and the containers people have today.
    OpenDialog->setNameFilters({"AVI file (*.avi)", "Video files (*.avi *.mp4 *.mkv *.webm *.mov *.m4v *.mpg *.mpeg)",
                                "All files (*)"});
    SaveDialog = new QFileDialog(this, "Save GIF file");
    SaveDialog->setObjectName("SaveDialog");
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setDefaultSuffix("gif");
    SaveDialog->setNameFilters({"GIF Image (*.gif)"});

    connect(ButtonOpen, &QPushButton::clicked, this, &Tavi2gifF::OpenAVIClick);
    connect(ButtonConvert, &QPushButton::clicked, this, &Tavi2gifF::ConvertClick);
    connect(ButtonAbort, &QPushButton::clicked, this, &Tavi2gifF::AbortClick);
    connect(ButtonSave, &QPushButton::clicked, this, &Tavi2gifF::SaveGIFClick);
}

Tavi2gifF::~Tavi2gifF()
{
    abort_ = true;
    clearGif();
}

void Tavi2gifF::clearGif()
{
    if (gif_)
        gif_->StopPainters();
    GIFPicture->clearPicture();
    gif_.reset();
}

void Tavi2gifF::OpenAVIClick()
{
    PanelAVICaption->setText(" ");
    const QString chosen = hooks_.chooseFile(OpenDialog);
    if (chosen.isEmpty())
        return;
    openVideo(chosen);
}

void Tavi2gifF::openVideo(const QString& path)
{
    fileName_ = path;
    if (Animate->open(path.toStdString())) {
        // The window grows to show the video, and the GIF made of it, at their size.
        const QSize size = previewSize(Animate->currentFrame().width(), Animate->currentFrame().height());
        Animate->setMinimumSize(size);
        GIFPicture->setMinimumSize(size);
        adjustSize();
        Animate->start();
        aviStack_->setCurrentWidget(Animate);
        Animate->show();
    } else {
        Animate->stop();
        Animate->hide();
        aviStack_->setCurrentWidget(PanelAVICaption);
        PanelAVICaption->setText(videomsg::CannotPreview);
    }
    ButtonConvert->setEnabled(true);
    ButtonConvert->setFocus();
    ButtonSave->setEnabled(false);
    clearGif();
}

void Tavi2gifF::AbortClick()
{
    abort_ = true;
    ButtonAbort->setEnabled(false);
}

void Tavi2gifF::closeEvent(QCloseEvent* event)
{
    // Closing the window while it converts counts as Abort.
    if (converting_)
        AbortClick();
    QWidget::closeEvent(event);
}

void Tavi2gifF::ConvertClick()
{
    if (converting_ || fileName_.isEmpty())
        return;
    try {
        convert();
    } catch (const std::exception& e) {
        hooks_.error(windowTitle(), QString::fromUtf8(e.what()));
    }
}

void Tavi2gifF::convert()
{
    abort_ = false;
    converting_ = true;
    ButtonAbort->setEnabled(true);
    ButtonAbort->show();
    ButtonAbort->setFocus();
    ButtonConvert->hide();
    ButtonOpen->setEnabled(false);
    ButtonSave->setEnabled(false);
    clearGif();
    // Whatever happens, the window is put back for the next run.
    struct Restore {
        Tavi2gifF* window;
        ~Restore()
        {
            window->converting_ = false;
            window->ProgressBar->setValue(window->ProgressBar->minimum());
            window->ButtonAbort->hide();
            window->ButtonConvert->show();
            window->ButtonOpen->setEnabled(true);
        }
    } restore{this};
    BusyCursor busy;

    VideoToGifOptions options; // the web palette with Floyd-Steinberg dithering
    options.method = rdWebPalette;
    options.dither = dtFloydSteinberg;
    auto gif = std::make_unique<TGIFImage>();
    const bool completed = convertVideoToGifImage(fileName_.toStdString(), *gif, options, [&](const VideoProgress& p) {
        const std::int64_t total = std::max<std::int64_t>(p.frames, p.frame);
        ProgressBar->setValue(total > 0 ? int(p.frame * 100 / total) : 0);
        if (p.reduced) {
            GIFPicture->showBitmap(*p.reduced);
            GIFPicture->repaint();
        }
        QCoreApplication::processEvents();
        return !abort_;
    });
    GIFPicture->clearPicture();
    if (!completed)
        return;
    gif_ = std::move(gif);
    GIFPicture->play(*gif_);
    ButtonSave->setEnabled(true);
    ButtonSave->setFocus();
}

void Tavi2gifF::SaveGIFClick()
{
    if (!gif_ || converting_)
        return;
    const QFileInfo video(fileName_);
    SaveDialog->setDirectory(video.absolutePath());
    SaveDialog->selectFile(video.completeBaseName() + ".gif");
    const QString chosen = hooks_.chooseFile(SaveDialog);
    if (chosen.isEmpty())
        return;
    try {
        BusyCursor busy;
        gif_->StopPainters();
        gif_->Optimize(TGIFOptimizeSteps(1u << osCrop | 1u << osMerge | 1u << osCleanup | 1u << osSortColorMaps),
                       rdNone, dtNearest, 8);
        gif_->MergeColorMaps();
        MemoryStream data;
        gif_->SaveToStream(data);
        writeFileAtomically(chosen.toStdString(), data.memory(), std::size_t(data.size()));
        GIFPicture->play(*gif_);
    } catch (const std::exception& e) {
        hooks_.error(windowTitle(), QString::fromUtf8(e.what()));
    }
    ButtonOpen->setFocus();
}

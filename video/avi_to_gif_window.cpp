#include "video/avi_to_gif_window.h"

#include "gif/gif_image.h"
#include "gif/gif_types.h"
#include "platform/stream.h"
#include "video/avi_player.h"
#include "video/conversion/video_messages.h"
#include "video/conversion/video_to_gif.h"
#include "video/preview_size.h"
#include "widgets/busy_cursor.h"
#include "widgets/preview_image.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

Tavi2gifF::Tavi2gifF(QWidget* parent, ConverterHooks hooks)
    : TConverterWindow("avi2gifF", videomsg::AviToGifCaption, parent, std::move(hooks))
{
    ButtonOpen = new QPushButton("Open AVI", this);
    ButtonOpen->setObjectName("ButtonOpen");
    ButtonConvert = new QPushButton("Convert", this);
    ButtonConvert->setObjectName("ButtonConvert");
    ButtonConvert->setEnabled(false);
    ButtonSave = new QPushButton("Save GIF", this);
    ButtonSave->setObjectName("ButtonSave");
    ButtonSave->setEnabled(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelAVI, 1);
    layout->addLayout(makeButtonRow(ButtonOpen, ButtonConvert, ButtonSave));
    layout->addWidget(PanelGIF, 1);
    layout->addWidget(ProgressBar);

    // AVI as the converter has always read, and the containers people have today.
    OpenDialog = makeFileDialog("OpenDialog", "Open AVI file", false, "avi",
                                {"AVI file (*.avi)", "Video files (*.avi *.mp4 *.mkv *.webm *.mov *.m4v *.mpg *.mpeg)",
                                 "All files (*)"});
    SaveDialog = makeFileDialog("SaveDialog", "Save GIF file", true, "gif", {"GIF Image (*.gif)"});

    connect(ButtonOpen, &QPushButton::clicked, this, &Tavi2gifF::OpenAVIClick);
    connect(ButtonConvert, &QPushButton::clicked, this, &Tavi2gifF::ConvertClick);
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
    if (showVideo(path)) {
        // The window grows to show the video, and the GIF made of it, at their size.
        const QSize size = previewSize(Animate->currentFrame().width(), Animate->currentFrame().height());
        Animate->setMinimumSize(size);
        GIFPicture->setMinimumSize(size);
        adjustSize();
    }
    ButtonConvert->setEnabled(true);
    ButtonConvert->setFocus();
    ButtonSave->setEnabled(false);
    clearGif();
}

void Tavi2gifF::ConvertClick()
{
    if (converting_ || fileName_.isEmpty())
        return;
    try {
        convert();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void Tavi2gifF::convert()
{
    ButtonSave->setEnabled(false);
    clearGif();
    const ConversionRun run(*this, ButtonConvert, ButtonOpen,
                            [this] { ProgressBar->setValue(ProgressBar->minimum()); });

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
    // The video's name with ".gif" proposed.
    const QString chosen = askSaveFile(fileName_, "gif");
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
        reportError(e);
    }
    ButtonOpen->setFocus();
}

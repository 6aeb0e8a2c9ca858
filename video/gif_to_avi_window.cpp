/*
 * Opens a GIF into gif_ and plays it in GIFPicture. On Save it converts the GIF frame by frame to
 * an AVI under a ConversionRun, then previews the result. fileName_ holds the GIF's path after an
 * open and the AVI's after a completed save, and the next save proposes its name from it. The
 * preview's painters are stopped whenever gif_ is replaced, converted or destroyed.
 */
#include "video/gif_to_avi_window.h"

#include "gif/gif_file_load.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_types.h"
#include "video/avi_player.h"
#include "video/conversion/gif_to_avi.h"
#include "video/conversion/video_messages.h"
#include "widgets/preview_image.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

Tgif2aviF::Tgif2aviF(QWidget* parent, ConverterHooks hooks)
    : TConverterWindow("gif2aviF", videomsg::GifToAviCaption, parent, std::move(hooks))
{
    ButtonOpen = new QPushButton("Open GIF", this);
    ButtonOpen->setObjectName("ButtonOpen");
    ButtonSave = new QPushButton("Save AVI", this);
    ButtonSave->setObjectName("ButtonSave");
    ButtonSave->setEnabled(false);
    // The progress bar shows only while a save runs.
    ProgressBar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelGIF, 1);
    layout->addLayout(makeButtonRow(ButtonOpen, ButtonSave));
    layout->addWidget(PanelAVI, 1);
    layout->addWidget(ProgressBar);

    OpenDialog = makeFileDialog("OpenDialog", "Open GIF file", false, "gif", {"GIF Image (*.gif)", "All files (*)"});
    SaveDialog = makeFileDialog("SaveDialog", "Save AVI file", true, "avi", {"AVI file (*.avi)"});

    connect(ButtonOpen, &QPushButton::clicked, this, &Tgif2aviF::OpenGIFClick);
    connect(ButtonSave, &QPushButton::clicked, this, &Tgif2aviF::SaveAVIClick);
}

Tgif2aviF::~Tgif2aviF()
{
    abort_ = true;
    // Painters draw into GIFPicture's bitmap, so they are stopped and the picture cleared before
    // the members are destroyed.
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
        reportError(e);
    }
}

bool Tgif2aviF::openGif(const QString& path)
{
    // The old image is dropped and Save disabled before loading. A failed or empty load therefore
    // leaves no animation and nothing to save.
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
    // The window grows to show the animation at its size, within the screen.
    fitToScreen(QSize(gif_->GetWidth(), gif_->GetHeight()));
    GIFPicture->play(*gif_);
    fileName_ = path;
    ButtonSave->setEnabled(true);
    ButtonSave->setFocus();
    clearVideo();
    return true;
}

void Tgif2aviF::SaveAVIClick()
{
    // Also refuses a second save arriving through events processed during a conversion.
    if (!gif_ || converting_)
        return;
    // The GIF's name with ".avi", in its folder, proposed; nothing is written without asking.
    const QString chosen = askSaveFile(fileName_, "avi");
    if (chosen.isEmpty())
        return;
    try {
        save(chosen);
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void Tgif2aviF::save(const QString& path)
{
    // The conversion renders the frames itself: the preview's painter stops meanwhile.
    gif_->StopPainters();
    // The run's atEnd hides the bar and restarts the preview on every way out of save, exceptions
    // included.
    const ConversionRun run(*this, ButtonSave, ButtonOpen, [this] {
        ProgressBar->hide();
        GIFPicture->play(*gif_);
    });
    // A 10-frame GIF gives range 0..9. With no frames the range is 0..0.
    ProgressBar->setRange(0, std::max(0, gif_->Images().Count() - 1));
    ProgressBar->setValue(0);
    ProgressBar->show();
    const bool completed = convertGifToAvi(*gif_, path.toStdString(), [&](int frame, int) {
        ProgressBar->setValue(frame);
        QCoreApplication::processEvents();
        // abort_ is read after processEvents, so an Abort click or close delivered by that call
        // stops the conversion before its next frame.
        return !abort_;
    });
    // After an abort, fileName_ and the AVI panel stay as they were.
    if (!completed)
        return;
    fileName_ = path;
    showVideo(path);
}

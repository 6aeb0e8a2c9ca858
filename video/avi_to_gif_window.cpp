/*
 * Builds the video-to-GIF converter window and runs its three commands. Opening a video shows it,
 * enables Convert and discards any earlier GIF. Convert writes the GIF into a fresh temporary
 * folder, with the options read from the spin boxes, and reports progress through a callback that
 * also pumps events and checks abort_. Only a complete conversion keeps the folder, the file path
 * and the result, then plays the GIF in GIFPlayer and enables Save, which copies the file
 * elsewhere.
 */
#include "video/avi_to_gif_window.h"

#include "platform/exceptions.h"
#include "platform/file_copy.h"
#include "video/avi_player.h"
#include "video/conversion/video_formats.h"
#include "video/conversion/video_messages.h"
#include "video/conversion/video_reader.h"
#include "widgets/busy_cursor.h"
#include "widgets/preview_image.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Makes a seconds field with two decimals from 0 to maximum; when zeroText is given, it is shown
// in place of 0.
QDoubleSpinBox* makeSeconds(QWidget* parent, const char* name, const char* zeroText, double maximum)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(0, maximum);
    box->setSingleStep(1);
    if (zeroText)
        box->setSpecialValueText(zeroText);
    return box;
}

// Turns each entry of videoFileFilters() into one line of the open dialog's filter list.
QStringList openFilters()
{
    QStringList filters;
    for (const VideoFileFilter& filter : videoFileFilters())
        filters << QString::fromStdString(filterText(filter));
    return filters;
}

} // namespace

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

    EditStart = makeSeconds(this, "EditStart", nullptr, 1e6);
    EditDuration = makeSeconds(this, "EditDuration", videomsg::ToTheEnd, 1e6);
    EditFps = makeSeconds(this, "EditFps", videomsg::EveryFrame, 1000);
    EditWidth = new QSpinBox(this);
    EditWidth->setObjectName("EditWidth");
    EditWidth->setRange(0, 65535);
    EditWidth->setSingleStep(16);
    EditWidth->setSpecialValueText(videomsg::OwnWidth);
    auto* part = new QFormLayout;
    part->addRow(videomsg::StartLabel, EditStart);
    part->addRow(videomsg::DurationLabel, EditDuration);
    auto* rate = new QFormLayout;
    rate->addRow(videomsg::FpsLabel, EditFps);
    rate->addRow(videomsg::WidthLabel, EditWidth);
    auto* choices = new QHBoxLayout;
    choices->addLayout(part);
    choices->addLayout(rate);

    // The player sits inside PanelGIF, and addGifView registers it there next to GIFPicture.
    GIFPlayer = new TAviPlayer(PanelGIF);
    GIFPlayer->setObjectName("GIFPlayer");
    addGifView(GIFPlayer);
    LabelWarning = new QLabel(this);
    LabelWarning->setObjectName("LabelWarning");
    LabelWarning->setWordWrap(true);
    LabelWarning->setStyleSheet("color: #a00000");
    LabelWarning->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelAVI, 1);
    layout->addLayout(choices);
    layout->addLayout(makeButtonRow(ButtonOpen, ButtonConvert, ButtonSave));
    layout->addWidget(PanelGIF, 1);
    layout->addWidget(LabelWarning);
    layout->addWidget(ProgressBar);

    // Every file FFmpeg's libraries open, with AVI (as the converter has always read) among the
    // common kinds.
    OpenDialog = makeFileDialog("OpenDialog", "Open AVI file", false, "avi", openFilters());
    SaveDialog = makeFileDialog("SaveDialog", "Save GIF file", true, "gif", {"GIF Image (*.gif)"});

    connect(ButtonOpen, &QPushButton::clicked, this, &Tavi2gifF::OpenAVIClick);
    connect(ButtonConvert, &QPushButton::clicked, this, &Tavi2gifF::ConvertClick);
    connect(ButtonSave, &QPushButton::clicked, this, &Tavi2gifF::SaveGIFClick);
}

Tavi2gifF::~Tavi2gifF()
{
    // Setting abort_ makes a conversion still running return false from its progress callback, and
    // clearGif() then closes the player and drops the temporary folder.
    abort_ = true;
    clearGif();
}

VideoToGifOptions Tavi2gifF::chosenOptions() const
{
    VideoToGifOptions options; // the web palette with Floyd-Steinberg dithering
    options.method = rdWebPalette;
    options.dither = dtFloydSteinberg;
    options.startSeconds = EditStart->value();
    options.durationSeconds = EditDuration->value();
    options.framesPerSecond = EditFps->value();
    options.width = EditWidth->value();
    options.optimize = true;
    return options;
}

void Tavi2gifF::clearGif()
{
    // The player is closed before gifFolder_ is released, because its reader reads the GIF inside
    // that folder.
    GIFPlayer->open({});
    GIFPicture->clearPicture();
    showGifView(GIFPicture);
    gifFile_.clear();
    gifFolder_.reset();
    // A default-constructed result means conversion() describes no GIF after a clear.
    conversion_ = VideoConversion();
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
    // The window is fitted to the video's first frame only when the video could be shown; Convert
    // is enabled either way.
    if (showVideo(path))
        fitToScreen(Animate->currentFrame().size());
    ButtonConvert->setEnabled(true);
    ButtonConvert->setFocus();
    ButtonSave->setEnabled(false);
    LabelWarning->hide();
    clearGif();
}

void Tavi2gifF::ConvertClick()
{
    // Nothing is done while a conversion runs or before a video has been opened.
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
    LabelWarning->hide();
    clearGif();
    // Held for the whole conversion and given a lambda that sets the progress bar back to its
    // minimum.
    const ConversionRun run(*this, ButtonConvert, ButtonOpen,
                            [this] { ProgressBar->setValue(ProgressBar->minimum()); });

    // The folder stays local until the conversion completes, so an aborted or failed run drops it
    // with its partial GIF.
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        throw Exception(videomsg::NoTemporaryFolder);
    const std::filesystem::path file = folder->filePath("converted.gif").toStdString();
    const VideoConversion done =
        convertVideoToGifFile(fileName_.toStdString(), file, chosenOptions(), [&](const VideoProgress& p) {
            // The frame count can be lower than the frames actually read, so the larger of the two
            // is used: frames 100 and frame 120 give 120% capped to 100%. When both are 0, the bar
            // shows 0.
            const std::int64_t total = std::max<std::int64_t>(p.frames, p.frame);
            ProgressBar->setValue(total > 0 ? int(p.frame * 100 / total) : 0);
            if (p.reduced) {
                GIFPicture->showBitmap(*p.reduced);
                GIFPicture->repaint();
            }
            // Letting events through repaints the window and lets Abort or closing set abort_;
            // returning false ends the conversion.
            QCoreApplication::processEvents();
            return !abort_;
        });
    GIFPicture->clearPicture();
    // A falsy result means aborted or failed: no GIF is kept and Save stays disabled.
    if (!done)
        return;
    gifFolder_ = std::move(folder);
    gifFile_ = file;
    conversion_ = done;
    // The warning is prefixed with the video's file name alone, without its folder.
    if (const std::string warning = done.warning(); !warning.empty()) {
        LabelWarning->setText(QFileInfo(fileName_).fileName() + ": " + QString::fromStdString(warning));
        LabelWarning->show();
    }
    // If the GIF cannot be played, the panel keeps GIFPicture, but the file can still be saved.
    if (GIFPlayer->open(gifFile_)) {
        showGifView(GIFPlayer);
        GIFPlayer->start();
    }
    ButtonSave->setEnabled(true);
    ButtonSave->setFocus();
}

void Tavi2gifF::SaveGIFClick()
{
    if (gifFile_.empty() || converting_)
        return;
    // The video's name with ".gif" proposed.
    const QString chosen = askSaveFile(fileName_, "gif");
    if (chosen.isEmpty())
        return;
    try {
        // The busy cursor lasts only for the copy; errors are reported and focus still returns to
        // Open.
        BusyCursor busy;
        copyFileAtomically(gifFile_, chosen.toStdString());
    } catch (const std::exception& e) {
        reportError(e);
    }
    ButtonOpen->setFocus();
}

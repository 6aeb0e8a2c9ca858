// The Animation menu and its tool buttons: a new animation, the assembly of the frames into the
// preview animation, saving the preview, stopping it, and opening a GIF file as frames. The
// preview's states are kept in preview.cpp; the loop count is set in the Options menu.

#include "editor/main_window.h"

#include "color/window/color_reduction_window.h"
#include "editor/assembly/animation_assembly.h"
#include "editor/assembly/frame_source.h"
#include "editor/editor_messages.h"
#include "editor/frames/animation_open.h"
#include "editor/frames/frame_document.h"
#include "editor/menu_items.h"
#include "editor/work_progress.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "platform/bitmap.h"
#include "platform/graphic.h"
#include "platform/stream.h"
#include "widgets/busy_cursor.h"
#include "widgets/preview_image.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>

#include <vector>

namespace {

// Converts through std::string, which the file stream and the bitmap's save both take.
std::filesystem::path toFsPath(const QString& file) { return std::filesystem::path(file.toStdString()); }

// "Description (*.ext)" of the registered format for ext, or fallback as description.
QString filterFor(const char* ext, const char* fallback)
{
    // For a registered format its description is used, otherwise the fallback. For example, an
    // unregistered "bmp" gives "Bitmaps (*.bmp)".
    const GraphicFormat* format = GraphicFormats::instance().find(ext);
    const QString description = format ? QString::fromStdString(format->description) : QString::fromLatin1(fallback);
    return QStringLiteral("%1 (*.%2)").arg(description, QString::fromLatin1(ext));
}

// The save button is wide enough for its caption ("GIF" or "BMP") beside the picture.
constexpr int kSaveButtonWidth = 66;

} // namespace

// Save As is connected to the same slot as the save button, so both save whatever the preview
// shows.
void TZoetraF::buildAnimationMenu(QMenuBar* bar)
{
    Animation1 = addMenuBarMenu(bar, "Animation1", "&Animation");
    New2 = addItem(Animation1, "New2", "&New", QKeySequence(Qt::CTRL | Qt::Key_N));
    New2->setIcon(toolIcon(ToolImage::NewAnimation));
    Create1 = addItem(Animation1, "Create1", "&Create");
    Create1->setIcon(toolIcon(ToolImage::Animate));
    CreateSelection1 = addItem(Animation1, "CreateSelection1", "Create Se&lection");
    CreateSelection1->setIcon(toolIcon(ToolImage::AnimateSelection));
    Open2 = addItem(Animation1, "Open2", "&Open...");
    Open2->setIcon(toolIcon(ToolImage::OpenGIF));
    SaveAs1 = addItem(Animation1, "SaveAs1", "Save &As...");
    Animation1->addSeparator();
    Stop1 = addItem(Animation1, "Stop1", "Stop", QKeySequence(Qt::Key_F2));
    Stop1->setIcon(toolIcon(ToolImage::StopAnimation));
    connect(New2, &QAction::triggered, this, &TZoetraF::New2Click);
    connect(Create1, &QAction::triggered, this, &TZoetraF::Create1Click);
    connect(CreateSelection1, &QAction::triggered, this, &TZoetraF::CreateSelection1Click);
    connect(Open2, &QAction::triggered, this, &TZoetraF::Open2Click);
    connect(SaveAs1, &QAction::triggered, this, &TZoetraF::ButtonSaveClick);
    connect(Stop1, &QAction::triggered, this, &TZoetraF::Stop1Click);
}

// Most tool buttons trigger the matching menu action, so button and menu run one slot; the save
// button is connected to ButtonSaveClick directly.
void TZoetraF::buildAnimationButtons()
{
    btnnew = makeToolButton("btnnew", "New Animation", ToolImage::NewAnimation);
    btnopen = makeToolButton("btnopen", "Open Existing GIF", ToolImage::OpenGIF);
    btnsaveani = makeToolButton("btnsaveani", "Save", ToolImage::Save, kSaveButtonWidth);
    btnsaveani->setText("GIF");
    btnsaveani->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnstop = makeToolButton("btnstop", "Stop Animation", ToolImage::StopAnimation);
    btnanimate = makeToolButton("btnanimate", "Animate", ToolImage::Animate);
    btnanimateselection = makeToolButton("btnanimateselection", "animate Selection", ToolImage::AnimateSelection);
    connect(btnnew, &QToolButton::clicked, New2, &QAction::trigger);
    connect(btnopen, &QToolButton::clicked, Open2, &QAction::trigger);
    connect(btnsaveani, &QToolButton::clicked, this, &TZoetraF::ButtonSaveClick);
    connect(btnstop, &QToolButton::clicked, Stop1, &QAction::trigger);
    connect(btnanimate, &QToolButton::clicked, Create1, &QAction::trigger);
    connect(btnanimateselection, &QToolButton::clicked, CreateSelection1, &QAction::trigger);
}

void TZoetraF::New2Click()
{
    // The frames are erased only when the question is confirmed.
    if (hooks_.confirm("Confirm", "Do you want to erase all current Frames?"))
        ClearFrames();
}

void TZoetraF::setReduceWindow(TPainterReduceF* reduceWindow) { reduceWindow_ = reduceWindow; }

void TZoetraF::reduceFrame(Bitmap& bitmap)
{
    // With a reduction window set, that window reduces the frame with its own choices.
    if (reduceWindow_) {
        reduceWindow_->ReduceFrame(bitmap);
        return;
    }
    // The reduction window's start-up choice.
    ChosenPaletteMethod = rdQuantizeWindows;
    // Recording the fixed choice lets assemblePreview's chosenPaletteMethod and chosenDitherMethod
    // report what was actually used.
    ChosenDitherMethod = dtFloydSteinberg;
    reduceFrameBitmap(bitmap, rdQuantizeWindows, DefaultReductionBits, dtFloydSteinberg);
}

void TZoetraF::Create1Click()
{
    // Create needs at least one frame, and Create Selection needs at least one selected frame.
    if (document_->count() > 0)
        CreateAnimation(true);
}

void TZoetraF::CreateSelection1Click()
{
    if (!document_->selectedIndexes().empty())
        CreateAnimation(false);
}

void TZoetraF::CreateAnimation(bool all)
{
    const BusyCursor busy;
    // Each picture view is held here so the raw pointers in frames stay valid until the assembly
    // is done.
    std::vector<std::shared_ptr<const Bitmap>> pictures;
    std::vector<AssemblyFrame> frames;
    // all takes every frame, otherwise only the selected ones in order. For example, with 5 frames
    // of which 1 and 3 are selected, two frames are assembled.
    for (int i = 0; i < document_->count(); ++i) {
        if (!all && !document_->isSelected(i))
            continue;
        pictures.push_back(document_->pictureView(i));
        frames.push_back(AssemblyFrame{pictures.back().get(), document_->transparent(i), GetFrameDelay(i)});
    }
    assemblePreview(frames, LoopCount);
}

void TZoetraF::assemblePreview(const std::vector<AssemblyFrame>& frames, int loopCount)
{
    AssemblyOptions options;
    options.loopCount = loopCount;
    options.merge = CheckBoxMerge->isChecked();
    options.crop = CheckBoxCrop->isChecked();
    options.reduce = [this](Bitmap& work) { reduceFrame(work); };
    options.chosenPaletteMethod = [] { return ChosenPaletteMethod; };
    options.chosenDitherMethod = [] { return ChosenDitherMethod; };
    // The animation palette and its dithering options are set only when a reduction window exists.
    if (reduceWindow_) {
        const TPainterReduceF::AnimationChoice choice = reduceWindow_->AnimationReduction();
        options.animationPalette = choice.animationPalette;
        options.paletteDither = choice.dither;
        options.stableDither = choice.stable;
    }
    int done = 0;
    AssemblyProgress->setValue(0);
    AssemblyProgress->show();
    WorkProgress progress(this, editormsg::AssemblingAnimation, hooks_.progress);
    // Called once for each reduced frame. Throwing WorkCancelled from here ends assembleAnimation
    // and lands in the cancel branch below.
    options.frameReduced = [&](const Bitmap& reduced) {
        // The user sees each frame while it is added.
        showPreviewPicture(reduced);
        ImageAnimate->repaint();
        ++done;
        // The percentage is done times 100 over the count, worked in 64 bits; for example, 3 of 8
        // frames gives 37.
        AssemblyProgress->setValue(int(std::int64_t(done) * 100 / std::int64_t(frames.size())));
        AssemblyProgress->repaint();
        if (!progress.step(done, int(frames.size())))
            throw WorkCancelled();
    };

    // The animation is built into a new image, so the current preview stays intact until assembly
    // succeeds.
    auto gif = std::make_unique<TGIFImage>();
    QString error;
    bool cancelled = false;
    try {
        assembleAnimation(*gif, frames, options, *WorkBitmap);
    } catch (const WorkCancelled&) {
        cancelled = true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // The progress bar is hidden on every outcome: success, failure or cancel.
    AssemblyProgress->hide();
    // After a failure or a cancel the preview goes back to what it showed before.
    const auto showPreviewBefore = [this] {
        // A stopped preview with a still picture shows that still again; otherwise the old preview
        // animation starts again.
        if (previewState() == PreviewState::Stopped && previewStill_)
            showPreviewPicture(*previewStill_);
        else
            startPreview();
    };
    if (cancelled) {
        showPreviewBefore();
        return;
    }
    // The size of what was built, also after a failure.
    try {
        // The size is measured even after a failure. An error from measuring is reported only when
        // the assembly itself did not fail.
        anisize->setText(QString::number(gifStreamSize(*gif)));
    } catch (const std::exception& e) {
        if (error.isEmpty())
            error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        showPreviewBefore();
        reportError(error);
        return;
    }
    // Only now is the old preview replaced: the old one stops, the new one takes over and the
    // still is dropped.
    stopPreview();
    previewGIF_ = std::move(gif);
    previewStill_.reset();
    startPreview();
    showPreviewAnimating();
}

void TZoetraF::Stop1Click()
{
    stopPreview(); // ends the animation
    // The still is a copy of WorkBitmap, the bitmap the assembly reduces frames in.
    previewGIF_.reset();
    previewStill_ = std::make_unique<Bitmap>(*WorkBitmap);
    showPreviewPicture(*previewStill_);
    showPreviewStopped();
}

void TZoetraF::ButtonSaveClick()
{
    // Before any preview exists (Start) there is nothing to save.
    if (previewState() == PreviewState::Start)
        return;
    // An animating preview saves as GIF, any other state as BMP; the dialog's suffix and filter
    // follow that choice.
    const bool gif = previewState() == PreviewState::Animating;
    SaveDialog->setDefaultSuffix(gif ? "gif" : "bmp");
    SaveDialog->setNameFilter(gif ? filterFor("gif", "GIF Image") : filterFor("bmp", "Bitmaps"));
    showLastSaveFolder(SaveDialog);
    const QString file = hooks_.chooseFile(SaveDialog);
    if (file.isEmpty())
        return;
    // The folder is remembered before saving, so it is kept even when the save fails.
    rememberSaveFolder(file);
    const BusyCursor busy;
    try {
        SavePreview(file);
    } catch (const std::exception& e) {
        reportFileError(editormsg::SaveFailed, file, QString::fromUtf8(e.what()));
    }
}

void TZoetraF::SavePreview(const QString& path)
{
    // Both go through a temporary file renamed over the target, so a failed save keeps the
    // old file.
    if (previewState() == PreviewState::Animating && previewGIF_) {
        FileStream stream(toFsPath(path), FileStream::Mode::Write);
        previewGIF_->SaveToStream(stream);
        stream.commit();
    } else if (previewState() == PreviewState::Stopped && previewStill_) {
        previewStill_->saveToFile(toFsPath(path));
    }
}

void TZoetraF::Open2Click()
{
    const QString file = hooks_.chooseFile(OpenDialog1);
    if (file.isEmpty())
        return;
    // The next open starts in the folder of this file.
    OpenDialog1InitialDir = QFileInfo(file).absolutePath();
    OpenDialog1->setDirectory(OpenDialog1InitialDir);
    // OpenGIF returns an empty string or a report of the warnings met while reading.
    readFile([&] { return OpenGIF(file); });
}

QString TZoetraF::OpenGIF(const QString& path)
{
    // The frames are read one at a time, each stored (compressed) as soon as it is composed;
    // they replace the frames only when all are read: a file that cannot be read, or an open that
    // is cancelled, leaves the frames as they were.
    FileWarnings warnings;
    const QString name = QFileInfo(path).fileName();
    WorkProgress progress(this, QString(editormsg::OpeningAnimation).arg(name), hooks_.progress);
    std::optional<FrameListState> opened = readAnimationIntoState(
        *document_, toFsPath(path), AnimationOpenOptions{DefaultDelay, DefTrans->isChecked()}, warnings.sink(),
        [&](std::size_t done, std::size_t total) { return progress.step(int(done), int(total)); });
    if (!opened)
        return {};
    // Replacing the frames is one step: undo brings the frames before back.
    document_->apply("Open " + name, std::move(*opened));
    // The wizard list is reset only after the frames were replaced.
    ResetWizardList();
    return warnings.empty() ? QString() : QString::fromStdString(warnings.report(toFsPath(path)));
}

void TZoetraF::AddGIFFrame(TGIFImage& gif, int index)
{
    // A negative index adds nothing.
    if (index < 0)
        return;
    // Frames are composed up to and including the wanted one: index 2 asks for 3 and takes the
    // last. When the file has fewer, nothing is added.
    std::vector<SourceFrame> shown = animationFrames(gif, std::size_t(index) + 1);
    if (std::size_t(index) >= shown.size())
        return;
    std::vector<SourceFrame> frame;
    frame.push_back(std::move(shown[std::size_t(index)]));
    // The single frame is appended as one step named "Add Frame".
    appendFrames(std::move(frame), "Add Frame");
}

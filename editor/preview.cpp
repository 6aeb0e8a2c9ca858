// The animation preview ImageAnimate and its states: nothing yet, an assembled GIF playing, or a
// still picture once stopped. Save As and Stop, on the menu and the tool bar, move with them.

#include "editor/main_window.h"

#include "gif/gif_image.h"
#include "widgets/preview_image.h"

#include <QAction>
#include <QToolButton>

void TZoetraF::setPreviewState(PreviewState state)
{
    previewState_ = state;
    switch (state) {
    case PreviewState::Start:
        SaveAs1->setText("Save &As...");
        btnsaveani->setText("GIF");
        break;
    case PreviewState::Animating:
        SaveAs1->setText("Save GIF &As...");
        btnsaveani->setText("GIF");
        break;
    case PreviewState::Stopped:
        SaveAs1->setText("Save BMP &As...");
        btnsaveani->setText("BMP");
        break;
    }
    const bool saved = state != PreviewState::Start;
    SaveAs1->setEnabled(saved);
    btnsaveani->setEnabled(saved);
    const bool playing = state == PreviewState::Animating;
    Stop1->setEnabled(playing);
    btnstop->setEnabled(playing);
}

void TZoetraF::showPreviewAnimating() { setPreviewState(PreviewState::Animating); }

void TZoetraF::showPreviewStopped() { setPreviewState(PreviewState::Stopped); }

void TZoetraF::startPreview()
{
    stopPreview();
    if (previewGIF_)
        ImageAnimate->play(*previewGIF_);
}

void TZoetraF::stopPreview()
{
    if (previewGIF_)
        previewGIF_->StopPainters();
    if (ImageAnimate)
        ImageAnimate->clearPicture();
}

void TZoetraF::showPreviewPicture(const Bitmap& bitmap)
{
    stopPreview();
    ImageAnimate->showBitmap(bitmap);
}

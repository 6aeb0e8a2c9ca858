#pragma once
// Tavi2gifF, "AVI to GIF converter": a video file (AVI, or any other FFmpeg opens) previewed,
// converted into an animated GIF on the web palette with Floyd-Steinberg dithering, played and
// saved.
//
// The conversion runs on the user-interface thread and lets pending events through after every
// frame, so the window repaints and "Abort" can be pressed; closing the window aborts as well.
// While it runs, "Open AVI" is disabled and "Convert" is replaced by "Abort", so it cannot be
// started twice. The GIF is built in memory to be played (convertVideoToGifImage, with its
// limit for long videos); an aborted or failed conversion leaves the GIF picture empty and
// "Save GIF" disabled.

#include "video/converter_hooks.h"

#include <QWidget>

#include <memory>

class QFileDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class TAviPlayer;
class TGIFImage;
class TPreviewImage;

class Tavi2gifF : public QWidget {
    Q_OBJECT
public:
    explicit Tavi2gifF(QWidget* parent = nullptr, ConverterHooks hooks = ConverterHooks());
    ~Tavi2gifF() override;

    // The video chosen with "Open AVI" (empty before).
    const QString& fileName() const { return fileName_; }
    // The GIF the last complete conversion made (null when there is none).
    const TGIFImage* gif() const { return gif_.get(); }
    bool converting() const { return converting_; }

    // The commands, as the buttons run them.
    void OpenAVIClick();
    // Opens path as "Open AVI" does after its dialog.
    void openVideo(const QString& path);
    void ConvertClick();
    void AbortClick();
    void SaveGIFClick();

    QWidget* PanelAVI = nullptr;
    QLabel* LabelAVI = nullptr;
    // The panel's own caption, in its middle where the player is when that is hidden.
    QLabel* PanelAVICaption = nullptr;
    TAviPlayer* Animate = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonConvert = nullptr;
    QPushButton* ButtonAbort = nullptr;
    QPushButton* ButtonSave = nullptr;
    QWidget* PanelGIF = nullptr;
    QLabel* LabelGIF = nullptr;
    TPreviewImage* GIFPicture = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void clearGif();
    void convert();

    ConverterHooks hooks_;
    class QStackedLayout* aviStack_ = nullptr; // the player or the panel's caption
    QString fileName_;
    std::unique_ptr<TGIFImage> gif_;
    bool abort_ = false;
    bool converting_ = false;
};

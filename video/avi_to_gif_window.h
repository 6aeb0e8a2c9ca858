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

#include "video/converter_window.h"

#include <memory>

class TGIFImage;

class Tavi2gifF : public TConverterWindow {
    Q_OBJECT
public:
    explicit Tavi2gifF(QWidget* parent = nullptr, ConverterHooks hooks = ConverterHooks());
    ~Tavi2gifF() override;

    // The video chosen with "Open AVI" (empty before).
    const QString& fileName() const { return fileName_; }
    // The GIF the last complete conversion made (null when there is none).
    const TGIFImage* gif() const { return gif_.get(); }

    // The commands, as the buttons run them.
    void OpenAVIClick();
    // Opens path as "Open AVI" does after its dialog.
    void openVideo(const QString& path);
    void ConvertClick();
    void SaveGIFClick();

    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonConvert = nullptr;
    QPushButton* ButtonSave = nullptr;

private:
    void clearGif();
    void convert();

    QString fileName_;
    std::unique_ptr<TGIFImage> gif_;
};

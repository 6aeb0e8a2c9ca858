#pragma once
// Tgif2aviF, "GIF to AVI converter": an animated GIF played, written as an AVI video
// (convertGifToAvi: every frame as it shows on the logical screen, one palette) to a file the
// person chooses in the save dialog (the GIF's name with ".avi" proposed), and the AVI then
// played as a preview.
//
// The conversion runs on the user-interface thread and lets pending events through after every
// frame; "Abort" or closing the window stops it, and no AVI file is left behind then (the file
// is written under a temporary name and renamed only when complete).

#include "video/converter_window.h"

#include <memory>

class TGIFImage;

class Tgif2aviF : public TConverterWindow {
    Q_OBJECT
public:
    explicit Tgif2aviF(QWidget* parent = nullptr, ConverterHooks hooks = ConverterHooks());
    ~Tgif2aviF() override;

    // The GIF opened, then the AVI written (empty before).
    const QString& fileName() const { return fileName_; }
    const TGIFImage* gif() const { return gif_.get(); }

    void OpenGIFClick();
    // Opens path as "Open GIF" does after its dialog; false when it holds no animation.
    bool openGif(const QString& path);
    void SaveAVIClick();

    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonSave = nullptr;

private:
    void save(const QString& path);

    QString fileName_;
    std::unique_ptr<TGIFImage> gif_;
};

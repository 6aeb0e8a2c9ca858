#pragma once
// Tavi2gifF, "AVI to GIF converter": a video file (AVI, or any other FFmpeg opens) previewed,
// converted into an animated GIF on the web palette with Floyd-Steinberg dithering, played and
// saved.
//
// The part converted, the frames a second and the width are chosen in the window, as with
// zoetra-cli video2gif (VideoToGifOptions: start, duration, frames per second, width; 0 for "to
// the end", "every frame" and "the video's own size"). The conversion writes the GIF frame by
// frame into a temporary file, as video2gif does, so a video of any length converts in the
// memory of a few frames; what repeats between frames is left out as it is written (the merge
// and crop the old converter did when saving). The GIF panel shows each frame as it is made and
// then plays the file; "Save GIF" copies it to the file chosen. A video that ends before its
// header says converts what it holds, and the window says so under the GIF.
//
// The conversion runs on the user-interface thread and lets pending events through after every
// frame, so the window repaints and "Abort" can be pressed; closing the window aborts as well.
// While it runs, "Open AVI" is disabled and "Convert" is replaced by "Abort", so it cannot be
// started twice. An aborted or failed conversion leaves no GIF and "Save GIF" disabled.

#include "video/converter_window.h"
#include "video/conversion/video_to_gif.h"

#include <filesystem>
#include <memory>

class QDoubleSpinBox;
class QSpinBox;
class QTemporaryDir;

class Tavi2gifF : public TConverterWindow {
    Q_OBJECT
public:
    explicit Tavi2gifF(QWidget* parent = nullptr, ConverterHooks hooks = ConverterHooks());
    ~Tavi2gifF() override;

    // The video chosen with "Open AVI" (empty before).
    const QString& fileName() const { return fileName_; }
    // The GIF the last complete conversion wrote (empty when there is none).
    const std::filesystem::path& gifFile() const { return gifFile_; }
    // What the last complete conversion came to.
    const VideoConversion& conversion() const { return conversion_; }
    // The options the window's fields give.
    VideoToGifOptions chosenOptions() const;

    // The commands, as the buttons run them.
    void OpenAVIClick();
    // Opens path as "Open AVI" does after its dialog.
    void openVideo(const QString& path);
    void ConvertClick();
    void SaveGIFClick();

    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonConvert = nullptr;
    QPushButton* ButtonSave = nullptr;
    QDoubleSpinBox* EditStart = nullptr;
    QDoubleSpinBox* EditDuration = nullptr;
    QDoubleSpinBox* EditFps = nullptr;
    QSpinBox* EditWidth = nullptr;
    // Plays the GIF written (in the GIF panel, where GIFPicture shows the frames as they are made).
    TAviPlayer* GIFPlayer = nullptr;
    // The warning of the last conversion ("clip.mp4: the video ends early: 49 of 100 frames").
    QLabel* LabelWarning = nullptr;

private:
    void clearGif();
    void convert();

    QString fileName_;
    std::unique_ptr<QTemporaryDir> gifFolder_;
    std::filesystem::path gifFile_;
    VideoConversion conversion_;
};

#pragma once
// TAviPlayer: the converters' preview of a video file (and of the GIF the video converter wrote,
// which FFmpeg's libraries read as well), a small player on the same reading the conversions use
// (VideoReader). It decodes one frame ahead of the one it shows, shows each fitted into the
// control, waits until the next frame's time (the stream's frame delay after the last frame) and
// starts again from the beginning at the end, so it never holds more than two frames.
//
// The timing is a QTimer on the user-interface thread; tests step the player with
// showNextFrame() instead of waiting.

#include "platform/bitmap.h"

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <memory>

class QTimer;
class VideoReader;

class TAviPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TAviPlayer(QWidget* parent = nullptr);
    ~TAviPlayer() override;

    // Opens the file and shows its first frame; false (and nothing shown) when it cannot be
    // played. An empty path closes the file.
    bool open(const std::filesystem::path& path);
    void start();
    void stop();
    bool isOpen() const { return reader_ != nullptr; }
    bool isPlaying() const;

    // Shows the next frame (the first again after the last); false when none could be read.
    bool showNextFrame();
    // The frame shown now (null image when none).
    const QImage& currentFrame() const { return shown_; }
    // Frames shown since the file was opened.
    int framesShown() const { return framesShown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Reads the frame after the one shown into ahead_ (the first again after the last).
    bool readAhead();

    std::unique_ptr<VideoReader> reader_;
    QTimer* timer_ = nullptr;
    Bitmap ahead_;
    double aheadTime_ = 0;
    bool haveAhead_ = false;
    bool aheadWrapped_ = false; // ahead_ is the first frame again
    QImage shown_;
    int framesShown_ = 0;
};

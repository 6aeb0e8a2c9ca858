#include "video/avi_player.h"

#include "video/conversion/video_reader.h"

#include <QPainter>
#include <QTimer>

TAviPlayer::TAviPlayer(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!showNextFrame())
            stop();
    });
}

TAviPlayer::~TAviPlayer() = default;

bool TAviPlayer::open(const std::filesystem::path& path)
{
    stop();
    reader_.reset();
    shown_ = QImage();
    framesShown_ = 0;
    update();
    if (path.empty())
        return false;
    try {
        reader_ = std::make_unique<VideoReader>(path);
        // A frame lasts the stream's delay, in hundredths of a second.
        timer_->setInterval(reader_->frameDelay() * 10);
        if (showNextFrame())
            return true;
    } catch (const std::exception&) {
        // Not playable: the window says so.
    }
    reader_.reset();
    shown_ = QImage();
    update();
    return false;
}

void TAviPlayer::start()
{
    if (reader_)
        timer_->start();
}

void TAviPlayer::stop() { timer_->stop(); }

bool TAviPlayer::isPlaying() const { return timer_->isActive(); }

bool TAviPlayer::showNextFrame()
{
    if (!reader_)
        return false;
    try {
        if (!reader_->readFrame(frame_)) {
            reader_->seek(0);
            if (!reader_->readFrame(frame_))
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    shown_ = frame_.toQImage().copy(); // the bitmap is read into again
    ++framesShown_;
    update();
    return true;
}

void TAviPlayer::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    // Fitted into the control, keeping the proportions, never enlarged.
    QSize size = shown_.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, shown_);
}

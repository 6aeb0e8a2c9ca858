/*
 * Plays a video file in a widget by keeping one decoded frame ahead of the one on screen. open()
 * resets everything, builds a VideoReader and primes ahead_ through readAhead(). Each
 * showNextFrame() copies ahead_ into shown_ and reads the next frame, restarting from the
 * beginning after the last. It then sets the timer interval from the gap between the two frames'
 * times. The timer's timeout calls showNextFrame() and stops when it fails, and paintEvent() draws
 * shown_ scaled down to fit.
 */
#include "video/avi_player.h"

#include "video/conversion/video_reader.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

TAviPlayer::TAviPlayer(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    // A failed read stops the timer, so a broken stream is not retried on every tick.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!showNextFrame())
            stop();
    });
}

TAviPlayer::~TAviPlayer() = default;

bool TAviPlayer::open(const std::filesystem::path& path)
{
    // All state is cleared before the path is checked, so an empty path or a failed open leaves
    // nothing shown and isOpen() false.
    stop();
    reader_.reset();
    shown_ = QImage();
    haveAhead_ = false;
    framesShown_ = 0;
    update();
    if (path.empty())
        return false;
    try {
        reader_ = std::make_unique<VideoReader>(path);
        // readAhead() fills ahead_ with the first frame; showNextFrame() then moves it to the
        // screen and reads the second.
        haveAhead_ = readAhead();
        if (showNextFrame())
            return true;
    } catch (const std::exception&) {
        // Not playable: the window says so.
    }
    // Reached both when an exception was thrown and when no first frame could be read.
    reader_.reset();
    haveAhead_ = false;
    shown_ = QImage();
    update();
    return false;
}

bool TAviPlayer::readAhead()
{
    aheadWrapped_ = false;
    try {
        if (reader_->readFrame(ahead_, &aheadTime_))
            return true;
        // At the end of the stream it seeks back to the start, and the flag tells showNextFrame()
        // not to time the wait from the earlier first frame's smaller timestamp.
        reader_->seek(0);
        aheadWrapped_ = true;
        return reader_->readFrame(ahead_, &aheadTime_);
    } catch (const std::exception&) {
        return false;
    }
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
    if (!reader_ || !haveAhead_)
        return false;
    shown_ = ahead_.toQImage().copy(); // the bitmap is read into again
    const double shownTime = aheadTime_;
    ++framesShown_;
    update();
    // The wait is the time to the next frame; after the last frame, the stream's frame delay.
    haveAhead_ = readAhead();
    // The stream's frame delay is divided by 100 here and multiplied by 1000 below, so a delay of
    // 4 gives a 40 ms wait.
    double wait = reader_->frameDelay() / 100.0;
    // Used only when time moves forward, for example from 1.00 s shown to 1.04 s ahead, which
    // gives a 0.04 s wait.
    if (haveAhead_ && !aheadWrapped_ && aheadTime_ > shownTime)
        wait = aheadTime_ - shownTime;
    // The interval is held between 10 ms and 10 s, so a zero or huge gap neither floods nor stalls
    // the timer.
    timer_->setInterval(int(std::clamp(wait * 1000.0, 10.0, 10000.0)));
    return true;
}

void TAviPlayer::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    // Fitted into the control, keeping the proportions, never enlarged.
    QSize size = shown_.size();
    // Only frames larger than the control are scaled down; smaller ones keep their size and are
    // centred.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, shown_);
}

#include "video/conversion/video_reader.h"

#include "gif/gif_limits.h"
#include "video/conversion/frame_delay.h"
#include "video/conversion/video_error.h"
#include "video/conversion/video_messages.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

std::string ffmpegText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// FFmpeg's own log would print every irregularity of a damaged file on standard error; the
// reader reports what matters itself.
void quietLibraries()
{
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
}

} // namespace

struct VideoReader::Impl {
    std::filesystem::path path;
    int outputWidth = 0;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecFreer> codec;
    std::unique_ptr<AVFrame, FrameFreer> decoded;
    std::unique_ptr<AVPacket, PacketFreer> packet;
    std::unique_ptr<SwsContext, ScaleFreer> scaler;
    AVStream* stream = nullptr;
    int streamIndex = -1;
    int width = 0;
    int height = 0;
    std::int64_t scale = 1;
    std::int64_t rate = 0;
    std::int64_t startTimestamp = 0;
    double skipBefore = -1; // after a seek: frames before this time are passed over
    bool inputEnded = false;  // every packet has gone to the decoder
    bool readFailed = false;  // the input ended by a read error, not at the end of the file
    double lastTime = -1;     // time of the last frame delivered
    bool drained = false;     // the decoder has given its last frame
    std::int64_t framesRead = 0;
    bool anyFrame = false;    // some frame ever decoded
    int lastError = 0;        // the last decoder error, for the report when nothing decodes

    // Opens the file and its decoder (again), positioned at the start of the stream.
    void open();

    VideoError error(const char* reason, int code = 0) const
    {
        return VideoError(textForKind(reason, path), path, code != 0 ? ffmpegText(code) : std::string());
    }

    double secondsOf(std::int64_t timestamp) const
    {
        if (timestamp == AV_NOPTS_VALUE)
            return double(framesRead) * (rate > 0 ? double(scale) / double(rate) : 0.0);
        return double(timestamp - startTimestamp) * av_q2d(stream->time_base);
    }

    // Receives the next decoded frame into decoded; false at the end of the stream.
    bool decodeNext()
    {
        for (;;) {
            const int received = avcodec_receive_frame(codec.get(), decoded.get());
            if (received == 0) {
                anyFrame = true;
                return true;
            }
            if (received == AVERROR_EOF) {
                drained = true;
                return false;
            }
            if (received != AVERROR(EAGAIN)) {
                // A frame that does not decode: remembered, the next one is tried.
                lastError = received;
                continue;
            }
            if (inputEnded) {
                drained = true;
                return false;
            }
            feedPacket();
        }
    }

    void feedPacket()
    {
        for (;;) {
            const int read = av_read_frame(format.get(), packet.get());
            if (read < 0) {
                // The end of the file (or a read error, which ends it as well): drain the decoder
                // so that the frames it still holds come out.
                inputEnded = true;
                readFailed = read != AVERROR_EOF;
                avcodec_send_packet(codec.get(), nullptr);
                return;
            }
            if (packet->stream_index != streamIndex) {
                av_packet_unref(packet.get());
                continue;
            }
            const int sent = avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN))
                lastError = sent; // a damaged packet: skipped
            return;
        }
    }

    void convert(Bitmap& frame)
    {
        if (decoded->width <= 0 || decoded->height <= 0 || decoded->format < 0)
            throw error(videomsg::DecompressFrameFailed);
        // The first frame's size fixes the output; a later frame of another size is scaled into it.
        scaler.reset(sws_getCachedContext(scaler.release(), decoded->width, decoded->height,
                                          AVPixelFormat(decoded->format), width, height, AV_PIX_FMT_BGR24,
                                          SWS_AREA, nullptr, nullptr, nullptr));
        if (!scaler)
            throw error(videomsg::DecompressFrameFailed);
        if (frame.width() != width || frame.height() != height || frame.pixelFormat() != pf24bit)
            frame = Bitmap(width, height, pf24bit);
        // The bitmap's top row and the distance from one row to the next (rows padded to 4 bytes).
        std::uint8_t* top = frame.scanLine(0);
        const int step = height > 1 ? int(frame.scanLine(1) - top) : frame.bytesPerLine();
        std::uint8_t* planes[4] = {top, nullptr, nullptr, nullptr};
        int strides[4] = {step, 0, 0, 0};
        sws_scale(scaler.get(), decoded->data, decoded->linesize, 0, decoded->height, planes, strides);
    }
};

void VideoReader::Impl::open()
{
    Impl& d = *this;
    format.reset();
    codec.reset();
    scaler.reset();

    AVFormatContext* opened = nullptr;
    if (const int code = avformat_open_input(&opened, d.path.string().c_str(), nullptr, nullptr); code < 0)
        throw d.error(videomsg::OpenFileFailed, code);
    d.format.reset(opened);
    if (const int code = avformat_find_stream_info(d.format.get(), nullptr); code < 0)
        throw d.error(videomsg::StreamInfoFailed, code);
    // The first video stream (a cover picture is no video).
    for (unsigned i = 0; i < d.format->nb_streams; ++i)
        if (d.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(d.format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            d.streamIndex = int(i);
            break;
        }
    if (d.streamIndex < 0)
        throw d.error(videomsg::OpenStreamFailed);
    d.stream = d.format->streams[d.streamIndex];
    const AVCodec* decoder = avcodec_find_decoder(d.stream->codecpar->codec_id);
    if (decoder == nullptr)
        throw VideoError(textForKind(videomsg::StartDecompressionFailed, d.path), d.path,
                         std::string("no decoder for ") + avcodec_get_name(d.stream->codecpar->codec_id));
    d.codec.reset(avcodec_alloc_context3(decoder));
    if (!d.codec)
        throw d.error(videomsg::StartDecompressionFailed);
    if (const int code = avcodec_parameters_to_context(d.codec.get(), d.stream->codecpar); code < 0)
        throw d.error(videomsg::StartDecompressionFailed, code);
    d.codec->thread_count = 0; // as many as the machine has
    if (const int code = avcodec_open2(d.codec.get(), decoder, nullptr); code < 0)
        throw d.error(videomsg::StartDecompressionFailed, code);
    if (!d.decoded)
        d.decoded.reset(av_frame_alloc());
    if (!d.packet)
        d.packet.reset(av_packet_alloc());
    if (!d.decoded || !d.packet)
        throw d.error(videomsg::StartDecompressionFailed);
    d.inputEnded = false;
    d.readFailed = false;
    d.drained = false;
    d.lastTime = -1;

    const int sourceWidth = d.stream->codecpar->width;
    const int sourceHeight = d.stream->codecpar->height;
    if (sourceWidth <= 0 || sourceHeight <= 0)
        throw d.error(videomsg::StreamInfoFailed);
    d.width = sourceWidth;
    d.height = sourceHeight;
    if (d.outputWidth > 0 && d.outputWidth != sourceWidth) {
        d.width = d.outputWidth;
        d.height = int(std::max<std::int64_t>(
            1, (std::int64_t(sourceHeight) * d.outputWidth + sourceWidth / 2) / sourceWidth));
    }
    if (d.width > 65535 || d.height > 65535 || std::int64_t(d.width) * d.height > GIFLimits().MaxFramePixels)
        throw VideoError(videomsg::FrameTooLarge, d.path,
                         std::to_string(d.width) + " x " + std::to_string(d.height) + " pixels");

    AVRational frameRate = d.stream->avg_frame_rate;
    if (frameRate.num <= 0 || frameRate.den <= 0)
        frameRate = d.stream->r_frame_rate;
    if (frameRate.num > 0 && frameRate.den > 0) {
        d.scale = frameRate.den;
        d.rate = frameRate.num;
    } else {
        d.scale = std::max(0, d.stream->time_base.num);
        d.rate = std::max(0, d.stream->time_base.den);
    }
    d.startTimestamp = d.stream->start_time != AV_NOPTS_VALUE ? d.stream->start_time : 0;
}

VideoReader::VideoReader(const std::filesystem::path& path, int outputWidth) : impl_(std::make_unique<Impl>())
{
    quietLibraries();
    impl_->path = path;
    impl_->outputWidth = outputWidth;
    impl_->open();
}

VideoReader::~VideoReader() = default;

const std::filesystem::path& VideoReader::path() const { return impl_->path; }
int VideoReader::width() const { return impl_->width; }
int VideoReader::height() const { return impl_->height; }
int VideoReader::sourceWidth() const { return impl_->stream->codecpar->width; }
int VideoReader::sourceHeight() const { return impl_->stream->codecpar->height; }
std::int64_t VideoReader::timingScale() const { return impl_->scale; }
std::int64_t VideoReader::timingRate() const { return impl_->rate; }
int VideoReader::frameDelay() const { return frameDelayHundredths(impl_->scale, impl_->rate); }
double VideoReader::frameRate() const
{
    return impl_->rate > 0 && impl_->scale > 0 ? double(impl_->rate) / double(impl_->scale) : 0.0;
}

double VideoReader::duration() const
{
    const Impl& d = *impl_;
    double seconds = 0.0;
    if (d.stream->duration != AV_NOPTS_VALUE && d.stream->duration > 0)
        seconds = double(d.stream->duration) * av_q2d(d.stream->time_base);
    else if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        seconds = double(d.format->duration) / AV_TIME_BASE;
    // A header that counts the frames says how long the stream is meant to be, where the
    // demuxer measured only what the file holds (an AVI cut short).
    return std::max(seconds, headerFrameSeconds());
}

double VideoReader::headerFrameSeconds() const
{
    const Impl& d = *impl_;
    if (d.stream->nb_frames <= 0 || d.rate <= 0 || d.scale <= 0)
        return 0.0;
    return double(d.stream->nb_frames) * double(d.scale) / double(d.rate);
}

std::int64_t VideoReader::estimatedFrameCount() const
{
    if (impl_->stream->nb_frames > 0)
        return impl_->stream->nb_frames;
    return std::int64_t(std::llround(duration() * frameRate()));
}

void VideoReader::seek(double seconds)
{
    Impl& d = *impl_;
    seconds = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // Opened afresh: demuxers hand some of a stream's state to the decoder with its first packet
    // only (the palette of an 8-bit AVI), which a seek back to the start would lose.
    d.open();
    d.framesRead = 0;
    // A small tolerance keeps a frame whose time is the asked one but for rounding.
    d.skipBefore = seconds > 0 ? seconds - 1e-6 : -1;
    // Paletted streams are read from the start up to the time, for the same reason; others go
    // to the key frame before it.
    if (seconds > 0 && d.stream->codecpar->format != AV_PIX_FMT_PAL8) {
        const double base = av_q2d(d.stream->time_base);
        const std::int64_t target = d.startTimestamp + (base > 0 ? std::int64_t(seconds / base) : 0);
        if (av_seek_frame(d.format.get(), d.streamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(d.codec.get());
        else
            d.open();
    }
}

bool VideoReader::readFrame(Bitmap& frame, double* seconds)
{
    Impl& d = *impl_;
    for (;;) {
        if (d.drained || !d.decodeNext()) {
            if (!d.anyFrame)
                throw d.error(videomsg::DecompressFrameFailed, d.lastError);
            return false;
        }
        const double time = d.secondsOf(d.decoded->best_effort_timestamp);
        if (time < d.skipBefore)
            continue;
        d.convert(frame);
        d.lastTime = time;
        if (seconds)
            *seconds = time;
        ++d.framesRead;
        return true;
    }
}

std::int64_t VideoReader::framesRead() const { return impl_->framesRead; }

bool VideoReader::endedEarly() const
{
    const Impl& d = *impl_;
    if (!d.drained)
        return false;
    if (d.readFailed)
        return true;
    // The stream's own length; the container's only when the video is all it holds (a longer
    // sound track may set it). A whole stream's last frame starts about one frame before its end.
    const AVStream& s = *d.stream;
    double end = headerFrameSeconds();
    if (s.duration != AV_NOPTS_VALUE && s.duration > 0)
        end = std::max(end, double(s.duration) * av_q2d(s.time_base));
    else if (d.format->nb_streams == 1 && d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        end = std::max(end, double(d.format->duration) / AV_TIME_BASE);
    if (end <= 0)
        return false;
    const double frame = d.rate > 0 && d.scale > 0 ? double(d.scale) / double(d.rate) : 0.0;
    if (d.lastTime + std::max(2.5 * frame, 0.1) >= end)
        return false;
    // A stream whose header counts its frames and that was read from its start says by its count
    // whether frames are missing: the last one may just last longer than the others.
    if (s.nb_frames > 0 && d.skipBefore < 0)
        return d.framesRead < s.nb_frames;
    return true;
}

bool isReadableVideo(const std::filesystem::path& path)
{
    try {
        VideoReader reader(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/*
 * Builds small test videos with FFmpeg's libraries. testVideo fills a TestVideo, patternFrame
 * draws a frame's BGR pixels, and writeTestVideo turns every frame into YUV 4:2:0, encodes it and
 * muxes the packets into a container chosen from the file's extension. writeTestVideo follows
 * libavformat's required order: the output context first, then the encoder opened before its
 * parameters are copied to the stream, then the file opened and the header written, then frames
 * sent and drained, and last a flush and the trailer. writeFirstHalf cuts a written file short.
 */
#include "test_video.h"

#include "platform/stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <stdexcept>

// muxerOptions and picture keep their defaults, so the frames come from patternFrame.
TestVideo testVideo(int width, int height, int frames, int rateNumerator, int rateDenominator, std::string codec,
                    int bFrames, std::int64_t firstPts)
{
    TestVideo video;
    video.width = width;
    video.height = height;
    video.frames = frames;
    video.rateNumerator = rateNumerator;
    video.rateDenominator = rateDenominator;
    video.codec = std::move(codec);
    video.bFrames = bFrames;
    video.firstPts = firstPts;
    return video;
}

Bitmap patternFrame(int width, int height, int i)
{
    Bitmap frame(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = frame.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The max(1, ...) keeps a width or height of 1 from dividing by zero. For width 64, x
            // = 63 gives 63 * 255 / 63 = 255.
            row[3 * x] = std::uint8_t(x * 255 / std::max(1, width - 1));
            row[3 * x + 1] = std::uint8_t(y * 255 / std::max(1, height - 1));
            // This wraps in uint8_t: frame 13 gives 40 + 221 = 261, stored as 5.
            row[3 * x + 2] = std::uint8_t(40 + 17 * i);
        }
    }
    // For height 48 the side is 12. left moves 3 pixels a frame and wraps: at width 64, frame 5
    // gives 15 % 52 = 15.
    const int side = std::max(2, height / 4);
    const int left = (i * 3) % std::max(1, width - side);
    for (int y = height / 3; y < height / 3 + side && y < height; ++y)
        for (int x = left; x < left + side; ++x) {
            std::uint8_t* p = frame.scanLine(y) + 3 * x;
            p[0] = 255;
            p[1] = std::uint8_t(255 - 20 * i);
            p[2] = 0;
        }
    return frame;
}

namespace {

// FFmpeg reports failure as a negative AVERROR, and zero or positive codes pass. what names the
// step in the message.
void check(int code, const char* what)
{
    if (code < 0)
        throw std::runtime_error(std::string("test video: ") + what + " failed");
}

} // namespace

void writeTestVideo(const std::filesystem::path& path, const TestVideo& video)
{
    AVFormatContext* output = nullptr;
    // With no format given, libavformat picks the muxer from path's extension.
    check(avformat_alloc_output_context2(&output, nullptr, nullptr, path.string().c_str()), "container");
    // The deleter closes the file opened below, if it was opened, before freeing the context. A
    // throw at any later step therefore still releases both.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> format(output, [](AVFormatContext* c) {
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    });
    const AVCodec* codec = avcodec_find_encoder_by_name(video.codec.c_str());
    if (!codec)
        throw std::runtime_error("test video: no encoder " + video.codec);
    AVStream* stream = avformat_new_stream(output, nullptr);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> encoder(avcodec_alloc_context3(codec),
                                                                       [](AVCodecContext* c) { avcodec_free_context(&c); });
    encoder->width = video.width;
    encoder->height = video.height;
    // The time base is the frame time, so a pts counts frames. At 30000/1001 one tick is
    // 1001/30000 s.
    encoder->time_base = AVRational{video.rateDenominator, video.rateNumerator};
    encoder->framerate = AVRational{video.rateNumerator, video.rateDenominator};
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->gop_size = 12;
    encoder->max_b_frames = video.bFrames;
    // This must be set before avcodec_open2, so the codec's extradata goes to the container header
    // and not into the stream.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(encoder.get(), codec, nullptr), "encoder");
    // The parameters are copied after the encoder is opened, because only then does the encoder's
    // extradata exist.
    check(avcodec_parameters_from_context(stream->codecpar, encoder.get()), "parameters");
    // avformat_write_header may replace the stream's time base. For that reason the packets are
    // rescaled from the encoder's time base in drain.
    stream->time_base = encoder->time_base;
    stream->avg_frame_rate = encoder->framerate;
    check(avio_open(&output->pb, path.string().c_str(), AVIO_FLAG_WRITE), "file");
    AVDictionary* muxing = nullptr;
    if (!video.muxerOptions.empty())
        check(av_dict_parse_string(&muxing, video.muxerOptions.c_str(), "=", ":", 0), "muxer options");
    // The dictionary is freed before the result is checked, so a failing header still releases it.
    const int header = avformat_write_header(output, &muxing);
    av_dict_free(&muxing);
    check(header, "header");

    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    frame->format = encoder->pix_fmt;
    frame->width = video.width;
    frame->height = video.height;
    check(av_frame_get_buffer(frame.get(), 0), "frame");
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    // Only the colour format changes, not the size. SWS_POINT takes each pixel as it is, without
    // filtering.
    std::unique_ptr<SwsContext, void (*)(SwsContext*)> scaler(
        sws_getContext(video.width, video.height, AV_PIX_FMT_BGR24, video.width, video.height, AV_PIX_FMT_YUV420P,
                       SWS_POINT, nullptr, nullptr, nullptr),
        sws_freeContext);

    // drain writes every packet the encoder has ready. EAGAIN means it wants more input, and EOF
    // follows the flush below.
    auto drain = [&] {
        for (;;) {
            const int got = avcodec_receive_packet(encoder.get(), packet.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            check(got, "encoding");
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(output, packet.get()), "writing");
        }
    };
    for (int i = 0; i < video.frames; ++i) {
        const Bitmap picture = video.picture ? video.picture(i) : patternFrame(video.width, video.height, i);
        // The encoder may still hold a reference to the last buffer, so the frame is made writable
        // before it is overwritten.
        check(av_frame_make_writable(frame.get()), "frame");
        const std::uint8_t* top = picture.scanLine(0);
        // The stride is measured from row 0 to row 1 rather than assumed, so sws_scale reads the
        // rows in the picture's order. A single-row picture has no second row to measure, so it
        // uses bytesPerLine instead.
        const int step = video.height > 1 ? int(picture.scanLine(1) - top) : picture.bytesPerLine();
        const std::uint8_t* planes[1] = {top};
        const int strides[1] = {step};
        sws_scale(scaler.get(), planes, strides, 0, video.height, frame->data, frame->linesize);
        // With firstPts 50 at 25 frames a second, the stream starts at 2 seconds.
        frame->pts = video.firstPts + i;
        check(avcodec_send_frame(encoder.get(), frame.get()), "encoding");
        drain();
    }
    // A null frame puts the encoder into draining mode. The drain that follows collects the frames
    // that B-frame reordering held back.
    check(avcodec_send_frame(encoder.get(), nullptr), "flushing");
    drain();
    check(av_write_trailer(output), "trailer");
}

// A 1001-byte file gives a 500-byte half.
void writeFirstHalf(const std::filesystem::path& whole, const std::filesystem::path& half)
{
    const std::vector<std::uint8_t> bytes = readFileBytes(whole);
    writeFileAtomically(half, bytes.data(), bytes.size() / 2);
}

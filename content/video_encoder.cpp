/*
 * Encodes QImages into an MPEG-1 program stream or an AVI file with FFmpeg. The constructor sets
 * up the container, encoder, frame buffer and RGB32-to-YUV420P converter, opens the file and
 * writes its header. Add converts each picture, numbers it and sends it to the encoder, writing
 * out whatever packets are ready. Finish flushes the encoder, writes the trailer and closes the
 * file. Private owns every FFmpeg object, and since d_ is built first, its destructor frees them
 * even when the constructor throws partway.
 */
#include "content/video_encoder.h"

#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Negative FFmpeg results become a runtime_error naming the step, the path and FFmpeg's error
// text; zero and positive results pass.
void check(int result, const char* what, const QString& path) {
    if (result >= 0)
        return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(std::string(what) + " failed for " + path.toStdString() + ": " + text);
}

} // namespace

struct VideoEncoder::Private {
    QString path;
    QSize size;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // Timestamp for the next picture in the codec time base of one frame, so it equals the number
    // of pictures added so far.
    std::int64_t next = 0;
    bool finished = false;

    // Pulls every finished packet; EAGAIN means the encoder needs more input and EOF follows a
    // flush. Each packet is rescaled because the muxer may change the stream time base when the
    // header is written.
    void drain() {
        for (;;) {
            const int result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            check(result, "Encoding a frame", path);
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "Writing a frame", path);
        }
    }

    ~Private() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

VideoEncoder::VideoEncoder(const QString& path, Format format, QSize size, int framesPerSecond)
    : d_(std::make_unique<Private>()) {
    d_->path = path;
    d_->size = size;
    const QByteArray file = path.toLocal8Bit();
    const bool mpeg1 = format == Format::Mpeg1;
    check(avformat_alloc_output_context2(&d_->format, nullptr, mpeg1 ? "mpeg" : "avi",
                                         file.constData()),
          "Choosing the container", path);
    d_->format->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* codec = avcodec_find_encoder(mpeg1 ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG4);
    if (!codec)
        throw std::runtime_error("No video encoder for " + path.toStdString());
    d_->stream = avformat_new_stream(d_->format, nullptr);
    d_->codec = avcodec_alloc_context3(codec);
    d_->frame = av_frame_alloc();
    d_->packet = av_packet_alloc();
    if (!d_->stream || !d_->codec || !d_->frame || !d_->packet)
        throw std::runtime_error("Out of memory writing " + path.toStdString());

    AVCodecContext* c = d_->codec;
    c->width = size.width();
    c->height = size.height();
    // With a time base of 1/fps the timestamp is the frame index: at 25 fps frame 50 is at 2
    // seconds.
    c->time_base = {1, framesPerSecond};
    c->framerate = {framesPerSecond, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 12;
    // With no B-frames, packets leave the encoder in the order the pictures enter, and QSCALE with
    // global_quality fixes the quantiser at 3.
    c->max_b_frames = 0;
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * 3;
    c->bit_rate = 6000000;
    if (d_->format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(c, codec, nullptr), "Opening the video encoder", path);
    check(avcodec_parameters_from_context(d_->stream->codecpar, c), "Describing the stream", path);
    d_->stream->time_base = c->time_base;

    d_->frame->format = c->pix_fmt;
    d_->frame->width = c->width;
    d_->frame->height = c->height;
    check(av_frame_get_buffer(d_->frame, 0), "Allocating a frame", path);
    d_->scaler = sws_getContext(c->width, c->height, AV_PIX_FMT_RGB32, c->width, c->height,
                                AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND,
                                nullptr, nullptr, nullptr);
    if (!d_->scaler)
        throw std::runtime_error("No colour conversion for " + path.toStdString());

    check(avio_open(&d_->format->pb, file.constData(), AVIO_FLAG_WRITE), "Creating the file", path);
    AVDictionary* options = nullptr;
    // The options are freed before the header result is checked, so they are released when writing
    // the header fails too.
    av_dict_set(&options, "fflags", "+bitexact", 0);
    const int written = avformat_write_header(d_->format, &options);
    av_dict_free(&options);
    check(written, "Writing the file header", path);
}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::Add(const QImage& picture) {
    if (d_->finished)
        throw std::logic_error("A picture was added after the video was finished");
    // Scaling to the encoder size ignores the aspect ratio, so a picture of any size fills the
    // frame.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32).scaled(d_->size);
    // The encoder may still hold the previous buffer; this gives the frame a buffer of its own
    // before sws_scale overwrites it.
    check(av_frame_make_writable(d_->frame), "Preparing a frame", d_->path);
    const uint8_t* source[] = {rgb.constBits()};
    const int stride[] = {int(rgb.bytesPerLine())};
    sws_scale(d_->scaler, source, stride, 0, rgb.height(), d_->frame->data, d_->frame->linesize);
    d_->frame->pts = d_->next++;
    check(avcodec_send_frame(d_->codec, d_->frame), "Encoding a frame", d_->path);
    d_->drain();
}

// A second Finish does nothing, while Add after Finish throws logic_error; the null frame starts
// the flush, and drain then runs until EOF.
void VideoEncoder::Finish() {
    if (d_->finished)
        return;
    d_->finished = true;
    check(avcodec_send_frame(d_->codec, nullptr), "Flushing the encoder", d_->path);
    d_->drain();
    check(av_write_trailer(d_->format), "Closing the video", d_->path);
    check(avio_closep(&d_->format->pb), "Closing the file", d_->path);
}

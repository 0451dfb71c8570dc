#include "app/render/VideoEncoder.h"

#include "app/render/FfmpegLibraries.h"
#include "platform/FileNames.h"

#include <sys/stat.h>

namespace app {

namespace {

const FfmpegLibraries& ffmpeg()
{
    return ffmpegLibraries();
}

// The muxer's buffer between the encoder and the file.
constexpr int kIoBufferBytes = 1 << 16;

std::string avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(code, text, sizeof text);
    return text;
}

void check(int code, const std::string& what)
{
    if (code < 0)
        throw VideoError(what + ": " + avText(code));
}

int writeToFile(void* opaque, std::uint8_t* bytes, int size)
{
    auto* file = static_cast<std::FILE*>(opaque);
    const auto n = static_cast<std::size_t>(size);
    return std::fwrite(bytes, 1, n, file) == n ? size : AVERROR(EIO);
}

std::int64_t seekInFile(void* opaque, std::int64_t offset, int whence)
{
    auto* file = static_cast<std::FILE*>(opaque);
    if (whence == AVSEEK_SIZE) {
        std::fflush(file);
        struct stat status {};
        return fstat(fileno(file), &status) == 0 ? status.st_size : AVERROR(EIO);
    }
    if (fseeko(file, offset, whence & ~AVSEEK_FORCE) != 0)
        return AVERROR(EIO);
    return ftello(file);
}

} // namespace

std::optional<VideoFormat> videoFormatOf(const std::string& path)
{
    if (platform::hasExtension(path, ".mp4"))
        return VideoFormat::Mp4;
    if (platform::hasExtension(path, ".webm"))
        return VideoFormat::WebM;
    return std::nullopt;
}

struct VideoEncoder::State {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t next = 0;
    int width = 0, height = 0;

    ~State()
    {
        // Nothing was made when the libraries could not be opened.
        if (!format && !codec)
            return;
        ffmpeg().av_packet_free(&packet);
        ffmpeg().av_frame_free(&frame);
        ffmpeg().sws_freeContext(scaler);
        ffmpeg().avcodec_free_context(&codec);
        if (io) {
            ffmpeg().av_freep(&io->buffer);
            ffmpeg().avio_context_free(&io);
        }
        ffmpeg().avformat_free_context(format);
    }
};

VideoEncoder::VideoEncoder(std::FILE* out, VideoFormat format, int width, int height, double frameRate)
    : state_(std::make_unique<State>())
{
    // The libraries' own lines would bypass the program's messages: their failures reach the
    // caller as errors instead.
    ffmpeg().av_log_set_level(AV_LOG_QUIET);
    State& s = *state_;
    s.width = width;
    s.height = height;
    const bool mp4 = format == VideoFormat::Mp4;
    check(ffmpeg().avformat_alloc_output_context2(&s.format, nullptr, mp4 ? "mp4" : "webm", nullptr),
          "the video's container cannot be made");

    const char* encoderName = mp4 ? "libx264" : "libvpx-vp9";
    const AVCodec* encoder = ffmpeg().avcodec_find_encoder_by_name(encoderName);
    if (!encoder)
        throw VideoError(std::string("this system's FFmpeg has no ") + encoderName + " encoder");
    s.codec = ffmpeg().avcodec_alloc_context3(encoder);
    if (!s.codec)
        throw VideoError("out of memory");
    const AVRational rate = ffmpeg().av_d2q(frameRate, 1 << 16);
    s.codec->width = width;
    s.codec->height = height;
    s.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    s.codec->framerate = rate;
    s.codec->time_base = av_inv_q(rate);
    // The conversion below uses the BT.601 matrix with limited range: the file says so.
    s.codec->colorspace = AVCOL_SPC_SMPTE170M;
    s.codec->color_range = AVCOL_RANGE_MPEG;
    if (mp4) {
        // FFmpeg's own defaults for H.264.
        ffmpeg().av_opt_set(s.codec->priv_data, "preset", "medium", 0);
        ffmpeg().av_opt_set(s.codec->priv_data, "crf", "23", 0);
    } else {
        // Constant quality, as for H.264, at a speed that suits a whole archive.
        ffmpeg().av_opt_set(s.codec->priv_data, "crf", "32", 0);
        ffmpeg().av_opt_set(s.codec->priv_data, "deadline", "good", 0);
        ffmpeg().av_opt_set(s.codec->priv_data, "cpu-used", "4", 0);
        ffmpeg().av_opt_set(s.codec->priv_data, "row-mt", "1", 0);
        s.codec->bit_rate = 0;
    }
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(ffmpeg().avcodec_open2(s.codec, encoder, nullptr),
          std::string("the ") + encoderName + " encoder cannot start");

    s.stream = ffmpeg().avformat_new_stream(s.format, nullptr);
    if (!s.stream)
        throw VideoError("out of memory");
    s.stream->time_base = s.codec->time_base;
    s.stream->avg_frame_rate = rate;
    check(ffmpeg().avcodec_parameters_from_context(s.stream->codecpar, s.codec),
          "the video's stream cannot be made");

    auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(kIoBufferBytes));
    if (!buffer)
        throw VideoError("out of memory");
    s.io = ffmpeg().avio_alloc_context(buffer, kIoBufferBytes, 1, out, nullptr, writeToFile, seekInFile);
    if (!s.io) {
        ffmpeg().av_free(buffer);
        throw VideoError("out of memory");
    }
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    check(ffmpeg().avformat_write_header(s.format, nullptr), "the video's header cannot be written");

    s.scaler = ffmpeg().sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr);
    s.frame = ffmpeg().av_frame_alloc();
    s.packet = ffmpeg().av_packet_alloc();
    if (!s.scaler || !s.frame || !s.packet)
        throw VideoError("out of memory");
    s.frame->format = AV_PIX_FMT_YUV420P;
    s.frame->width = width;
    s.frame->height = height;
    check(ffmpeg().av_frame_get_buffer(s.frame, 0), "out of memory");
}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::addFrame(const std::uint8_t* rgba)
{
    State& s = *state_;
    check(ffmpeg().av_frame_make_writable(s.frame), "out of memory");
    const std::uint8_t* const planes[1] = {rgba};
    const int strides[1] = {s.width * 4};
    ffmpeg().sws_scale(s.scaler, planes, strides, 0, s.height, s.frame->data, s.frame->linesize);
    s.frame->pts = s.next++;
    check(ffmpeg().avcodec_send_frame(s.codec, s.frame), "a frame cannot be encoded");
    drain(false);
}

void VideoEncoder::finish()
{
    State& s = *state_;
    check(ffmpeg().avcodec_send_frame(s.codec, nullptr), "the encoder cannot be flushed");
    drain(true);
    check(ffmpeg().av_write_trailer(s.format), "the video's end cannot be written");
    ffmpeg().avio_flush(s.io);
    if (s.io->error < 0)
        check(s.io->error, "the video cannot be written");
}

void VideoEncoder::drain(bool flushing)
{
    State& s = *state_;
    for (;;) {
        const int got = ffmpeg().avcodec_receive_packet(s.codec, s.packet);
        if (got == AVERROR(EAGAIN) || (flushing && got == AVERROR_EOF))
            return;
        check(got, "a frame cannot be encoded");
        ffmpeg().av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        check(ffmpeg().av_interleaved_write_frame(s.format, s.packet), "the video cannot be written");
    }
}

} // namespace app

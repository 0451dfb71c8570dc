#include "app/render/VideoEncoder.h"

#include "app/render/FfmpegLibraries.h"
#include "app/render/GifPalettes.h"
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
    if (platform::hasExtension(path, ".gif"))
        return VideoFormat::Gif;
    if (platform::hasExtension(path, ".webp"))
        return VideoFormat::WebP;
    return std::nullopt;
}

bool keepsAlpha(VideoFormat format)
{
    return format != VideoFormat::Mp4;
}

bool isAnimatedPicture(VideoFormat format)
{
    return format == VideoFormat::Gif || format == VideoFormat::WebP;
}

namespace {

// How each format is written: its container, its encoder and the pixels the encoder takes.
struct FormatWriting {
    const char* container;
    const char* encoder;
    AVPixelFormat pixels;
};

FormatWriting writingOf(VideoFormat format, bool keepAlpha)
{
    switch (format) {
    case VideoFormat::Mp4:
        return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
    case VideoFormat::WebM:
        // VP9 carries the alpha plane beside the color (the muxer marks the track's alpha mode).
        return {"webm", "libvpx-vp9", keepAlpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P};
    case VideoFormat::Gif:
        return {"gif", "gif", AV_PIX_FMT_PAL8};
    case VideoFormat::WebP:
        // libwebp converts to its own color itself, alpha included.
        return {"webp", "libwebp_anim", AV_PIX_FMT_BGRA};
    }
    return {"", "", AV_PIX_FMT_NONE};
}

} // namespace

struct VideoEncoder::State {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;    // the picture as the encoder (or, for a GIF, the palettes) takes it
    AVFrame* paletted = nullptr; // a GIF's frame with its palette
    std::unique_ptr<GifPalettes> palettes;
    AVPacket* packet = nullptr;
    std::int64_t next = 0;
    int width = 0, height = 0;

    ~State()
    {
        // Nothing was made when the libraries could not be opened.
        if (!format && !codec)
            return;
        palettes.reset();
        ffmpeg().av_packet_free(&packet);
        ffmpeg().av_frame_free(&frame);
        ffmpeg().av_frame_free(&paletted);
        ffmpeg().sws_freeContext(scaler);
        ffmpeg().avcodec_free_context(&codec);
        if (io) {
            ffmpeg().av_freep(&io->buffer);
            ffmpeg().avio_context_free(&io);
        }
        ffmpeg().avformat_free_context(format);
    }
};

VideoEncoder::VideoEncoder(std::FILE* out, VideoFormat format, int width, int height, double frameRate,
                           bool keepAlpha)
    : state_(std::make_unique<State>())
{
    if (keepAlpha && !keepsAlpha(format))
        throw VideoError("H.264 in .mp4 has no transparency: write a .webm video (VP9 keeps it)");
    // The libraries' own lines would bypass the program's messages: their failures reach the
    // caller as errors instead.
    ffmpeg().av_log_set_level(AV_LOG_QUIET);
    State& s = *state_;
    s.width = width;
    s.height = height;
    const FormatWriting writing = writingOf(format, keepAlpha);
    check(ffmpeg().avformat_alloc_output_context2(&s.format, nullptr, writing.container, nullptr),
          "the video's container cannot be made");

    const AVCodec* encoder = ffmpeg().avcodec_find_encoder_by_name(writing.encoder);
    if (!encoder)
        throw VideoError(std::string("this system's FFmpeg has no ") + writing.encoder + " encoder");
    s.codec = ffmpeg().avcodec_alloc_context3(encoder);
    if (!s.codec)
        throw VideoError("out of memory");
    const AVRational rate = ffmpeg().av_d2q(frameRate, 1 << 16);
    s.codec->width = width;
    s.codec->height = height;
    s.codec->pix_fmt = writing.pixels;
    s.codec->framerate = rate;
    s.codec->time_base = av_inv_q(rate);
    switch (format) {
    case VideoFormat::Mp4:
        // FFmpeg's own defaults for H.264.
        ffmpeg().av_opt_set(s.codec->priv_data, "preset", "medium", 0);
        ffmpeg().av_opt_set(s.codec->priv_data, "crf", "23", 0);
        break;
    case VideoFormat::WebM:
        // Constant quality, as for H.264, at a speed that suits a whole archive.
        ffmpeg().av_opt_set(s.codec->priv_data, "crf", "32", 0);
        ffmpeg().av_opt_set(s.codec->priv_data, "deadline", "good", 0);
        ffmpeg().av_opt_set(s.codec->priv_data, "cpu-used", "4", 0);
        ffmpeg().av_opt_set(s.codec->priv_data, "row-mt", "1", 0);
        s.codec->bit_rate = 0;
        break;
    case VideoFormat::Gif:
    case VideoFormat::WebP:
        break;
    }
    if (!isAnimatedPicture(format)) {
        // The conversion below uses the BT.601 matrix with limited range: the file says so.
        s.codec->colorspace = AVCOL_SPC_SMPTE170M;
        s.codec->color_range = AVCOL_RANGE_MPEG;
    }
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(ffmpeg().avcodec_open2(s.codec, encoder, nullptr),
          std::string("the ") + writing.encoder + " encoder cannot start");

    s.stream = ffmpeg().avformat_new_stream(s.format, nullptr);
    if (!s.stream)
        throw VideoError("out of memory");
    s.stream->time_base = s.codec->time_base;
    s.stream->avg_frame_rate = rate;
    check(ffmpeg().avcodec_parameters_from_context(s.stream->codecpar, s.codec),
          "the video's stream cannot be made");
    // An animated picture plays for ever.
    if (isAnimatedPicture(format))
        ffmpeg().av_opt_set(s.format->priv_data, "loop", "0", 0);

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

    // A GIF's RGBA pictures go to its palettes as they are; the others are converted.
    const AVPixelFormat framePixels = format == VideoFormat::Gif ? AV_PIX_FMT_RGBA : writing.pixels;
    if (format == VideoFormat::Gif) {
        s.palettes = std::make_unique<GifPalettes>(width, height, s.codec->time_base, keepAlpha);
        s.paletted = ffmpeg().av_frame_alloc();
        if (!s.paletted)
            throw VideoError("out of memory");
    }
    s.scaler = ffmpeg().sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, framePixels,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr);
    s.frame = ffmpeg().av_frame_alloc();
    s.packet = ffmpeg().av_packet_alloc();
    if (!s.scaler || !s.frame || !s.packet)
        throw VideoError("out of memory");
    s.frame->format = framePixels;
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
    if (!s.palettes) {
        encode(s.frame);
        return;
    }
    s.palettes->push(s.frame);
    while (s.palettes->pull(s.paletted))
        encode(s.paletted);
}

void VideoEncoder::finish()
{
    State& s = *state_;
    if (s.palettes) {
        s.palettes->push(nullptr);
        while (s.palettes->pull(s.paletted))
            encode(s.paletted);
    }
    check(ffmpeg().avcodec_send_frame(s.codec, nullptr), "the encoder cannot be flushed");
    drain(true);
    check(ffmpeg().av_write_trailer(s.format), "the video's end cannot be written");
    ffmpeg().avio_flush(s.io);
    if (s.io->error < 0)
        check(s.io->error, "the video cannot be written");
}

void VideoEncoder::encode(AVFrame* frame)
{
    check(ffmpeg().avcodec_send_frame(state_->codec, frame), "a frame cannot be encoded");
    drain(false);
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

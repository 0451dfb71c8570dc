/*
 * Turns a stream of RGBA pictures, and optionally interleaved float sound, into an MP4, WebM, GIF
 * or WebP file through FFmpeg's libraries. The constructor builds the whole pipeline and writes
 * the container header before any picture arrives. That pipeline is a muxer writing through the
 * caller's stdio stream, a video encoder and stream, an optional sound encoder and stream, a pixel
 * converter and a reused frame, all held in one State that frees them together. addFrame converts
 * each picture, stamps it with the next frame number and sends it to the encoder (for a GIF,
 * through GifPalettes first), while addSound gathers samples until a whole encoder frame is ready.
 * Each send is followed by draining the ready packets into the interleaving muxer, and finish must
 * come last to flush the palettes, both encoders and the trailer.
 */
#include "app/render/VideoEncoder.h"

#include "app/render/FfmpegLibraries.h"
#include "app/render/GifPalettes.h"
#include "platform/FileNames.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <vector>

namespace app {

namespace {

// Every FFmpeg function below is reached through the table this returns.
const FfmpegLibraries& ffmpeg()
{
    return ffmpegLibraries();
}

// The muxer's buffer between the encoder and the file.
constexpr int kIoBufferBytes = 1 << 16;

// The sound's channels, and the bit rates of its encoders (bits per second).
constexpr int kSoundChannels = 2;
constexpr std::int64_t kAacBitRate = 128'000;
constexpr std::int64_t kOpusBitRate = 96'000;
constexpr int kAacRate = 44100;
constexpr int kOpusRate = 48000;
// Samples per frame for an encoder that takes any number.
constexpr int kAnySoundFrame = 1024;

std::string avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg reports failure as a negative code, so zero and positive results pass and this also suits
// calls that return counts; the thrown text names the step, then the library's own description of
// the code.
void check(int code, const std::string& what)
{
    if (code < 0)
        throw VideoError(what + ": " + avText(code));
}

// Write callback for the AVIO context: libavformat wants the byte count back on success and a
// negative AVERROR on failure, which it records in the context's error field that finish checks.
int writeToFile(void* opaque, std::uint8_t* bytes, int size)
{
    auto* file = static_cast<std::FILE*>(opaque);
    const auto n = static_cast<std::size_t>(size);
    return std::fwrite(bytes, 1, n, file) == n ? size : AVERROR(EIO);
}

std::int64_t seekInFile(void* opaque, std::int64_t offset, int whence)
{
    auto* file = static_cast<std::FILE*>(opaque);
    // AVSEEK_SIZE asks for the file's total length rather than a move; the stdio buffer is flushed
    // first so fstat's size includes bytes written but not yet handed to the system.
    if (whence == AVSEEK_SIZE) {
        std::fflush(file);
        struct stat status {};
        return fstat(fileno(file), &status) == 0 ? status.st_size : AVERROR(EIO);
    }
    // AVSEEK_FORCE is a hint that may be or'ed into whence; it is masked off so fseeko sees a
    // plain SEEK_SET, SEEK_CUR or SEEK_END, and the new position is returned as the seek callback
    // must.
    if (fseeko(file, offset, whence & ~AVSEEK_FORCE) != 0)
        return AVERROR(EIO);
    return ftello(file);
}

// Sends what the encoder has ready to the muxer, which interleaves the streams by time.
void writePackets(AVFormatContext* format, AVCodecContext* codec, AVStream* stream, AVPacket* packet,
                  bool flushing)
{
    // Takes every packet the encoder has ready; EAGAIN means it wants more input, and AVERROR_EOF
    // is the normal end only while flushing, otherwise it reaches check and throws.
    for (;;) {
        const int got = ffmpeg().avcodec_receive_packet(codec, packet);
        if (got == AVERROR(EAGAIN) || (flushing && got == AVERROR_EOF))
            return;
        check(got, "a frame cannot be encoded");
        // Encoder timestamps count in the codec's time base, and the muxer may have given the
        // stream another one when the header was written, so each packet is rescaled before it is
        // interleaved.
        ffmpeg().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        check(ffmpeg().av_interleaved_write_frame(format, packet), "the video cannot be written");
    }
}

// The first of the sample formats this program converts to that the encoder takes.
AVSampleFormat sampleFormatFor(const AVCodec* encoder)
{
    // Preference order is planar float, packed float, then 16-bit integer, the three layouts
    // fillSoundFrame can fill; the encoder's list ends at AV_SAMPLE_FMT_NONE, and a null list
    // finds nothing and falls through to the throw.
    for (const AVSampleFormat wanted : {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_S16})
        for (const AVSampleFormat* f = encoder->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == wanted)
                return wanted;
    throw VideoError(std::string("the ") + encoder->name +
                     " encoder takes no sample format this program makes");
}

// The layout is filled field by field as a native-order stereo mask; the codec and every sound
// frame get the same one, and they must agree.
void setStereo(AVChannelLayout& layout)
{
    layout.order = AV_CHANNEL_ORDER_NATIVE;
    layout.nb_channels = kSoundChannels;
    layout.u.mask = AV_CH_LAYOUT_STEREO;
}

// Interleaved samples into the frame, in its format.
void fillSoundFrame(AVFrame* frame, const float* samples, int frames)
{
    // `frames` counts samples per channel, so the interleaved input holds frames * 2 floats.
    const auto n = static_cast<std::size_t>(frames);
    switch (static_cast<AVSampleFormat>(frame->format)) {
    // Planar: channel c's sample i sits at samples[i * 2 + c] and goes to plane c, so input L0 R0
    // L1 R1 gives plane 0 = L0 L1 and plane 1 = R0 R1.
    case AV_SAMPLE_FMT_FLTP:
        for (std::size_t c = 0; c < kSoundChannels; ++c) {
            auto* plane = reinterpret_cast<float*>(frame->data[c]);
            for (std::size_t i = 0; i < n; ++i)
                plane[i] = samples[i * kSoundChannels + c];
        }
        break;
    // Packed float has the input's own layout, so it is copied as is.
    case AV_SAMPLE_FMT_FLT:
        std::copy_n(samples, n * kSoundChannels, reinterpret_cast<float*>(frame->data[0]));
        break;
    // Only S16 arrives here, since sampleFormatFor returns no other format; samples are clamped to
    // -1..1, scaled by 32767 and rounded away from zero at halves: 0.5 gives 16384, 1.5 gives
    // 32767, -1 gives -32767.
    default: {
        auto* out = reinterpret_cast<std::int16_t*>(frame->data[0]);
        for (std::size_t i = 0; i < n * kSoundChannels; ++i)
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        break;
    }
    }
}

} // namespace

int audioRateOf(VideoFormat format)
{
    // AAC at 44100 Hz for MP4, and Opus's 48000 Hz for every other format, though among those the
    // constructor allows sound only in WebM.
    return format == VideoFormat::Mp4 ? kAacRate : kOpusRate;
}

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

// Pairs each format with the muxer and encoder names the constructor looks up and the pixel format
// the encoder is opened with; for a GIF that is PAL8, while the pictures stay RGBA until
// GifPalettes turns them into paletted frames.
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
    // Reached only for a value outside the enumeration.
    return {"", "", AV_PIX_FMT_NONE};
}

} // namespace

// Every FFmpeg object the encoder owns; each pointer starts null, so the destructor can free them
// all whether construction finished or threw part way.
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
    // Timestamp of the next picture in the codec's time base, which is one over the frame rate, so
    // it simply counts frames.
    std::int64_t next = 0;
    int width = 0, height = 0;
    // The sound, when the video has it.
    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* audioFrame = nullptr;
    std::vector<float> pendingSound; // interleaved samples not yet sent: less than a frame's worth
    // Timestamp of the next sound frame, counted in samples per channel since the sound's time
    // base is one over its sample rate.
    std::int64_t nextSample = 0;
    // Samples per channel in each frame sent to the sound encoder: its fixed frame_size, or
    // kAnySoundFrame when it takes any length.
    int soundFrameSamples = 0;

    ~State()
    {
        // Nothing was made when the libraries could not be opened.
        if (!format && !codec)
            return;
        // Palettes go first, then frames, packet, codecs and scaler; the AVIO buffer is freed
        // through io->buffer because the context may have replaced the buffer it was given, and
        // the format context, which owns the streams, goes last.
        palettes.reset();
        ffmpeg().av_packet_free(&packet);
        ffmpeg().av_frame_free(&frame);
        ffmpeg().av_frame_free(&paletted);
        ffmpeg().av_frame_free(&audioFrame);
        ffmpeg().avcodec_free_context(&audio);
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
                           VideoStreams streams)
    : state_(std::make_unique<State>())
{
    // Impossible combinations are refused before any FFmpeg object exists, so the State destructor
    // returns at once.
    const bool keepAlpha = streams.keepAlpha;
    if (keepAlpha && !keepsAlpha(format))
        throw VideoError("H.264 in .mp4 has no transparency: write a .webm video (VP9 keeps it)");
    if (streams.withSound && isAnimatedPicture(format))
        throw VideoError("an animated picture has no sound");
    // The libraries' own lines would bypass the program's messages: their failures reach the
    // caller as errors instead.
    ffmpeg().av_log_set_level(AV_LOG_QUIET);
    State& s = *state_;
    s.width = width;
    s.height = height;
    const FormatWriting writing = writingOf(format, keepAlpha);
    check(ffmpeg().avformat_alloc_output_context2(&s.format, nullptr, writing.container, nullptr),
          "the video's container cannot be made");
    // WebM's muxer gives the file and its tracks random identifiers unless told to be exact: the
    // same movie makes the same bytes (and so do the others but MP4's).
    if (format != VideoFormat::Mp4)
        s.format->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* encoder = ffmpeg().avcodec_find_encoder_by_name(writing.encoder);
    if (!encoder)
        throw VideoError(std::string("this system's FFmpeg has no ") + writing.encoder + " encoder");
    s.codec = ffmpeg().avcodec_alloc_context3(encoder);
    if (!s.codec)
        throw VideoError("out of memory");
    // The frame rate as a fraction whose numerator and denominator stay within 65536; 24.0 gives
    // 24/1, so the time base is 1/24 and each picture's pts is its index.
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
        // A zero bit rate together with crf puts libvpx in constant-quality mode rather than
        // aiming at a rate.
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
    // Containers that keep the codec's setup data in their header need this flag before
    // avcodec_open2, which then fills the codec's extradata.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(ffmpeg().avcodec_open2(s.codec, encoder, nullptr),
          std::string("the ") + writing.encoder + " encoder cannot start");

    s.stream = ffmpeg().avformat_new_stream(s.format, nullptr);
    if (!s.stream)
        throw VideoError("out of memory");
    // The stream's parameters are copied only after the encoder is open, so they include what
    // opening produced.
    s.stream->time_base = s.codec->time_base;
    s.stream->avg_frame_rate = rate;
    check(ffmpeg().avcodec_parameters_from_context(s.stream->codecpar, s.codec),
          "the video's stream cannot be made");
    // An animated picture plays for ever.
    if (isAnimatedPicture(format))
        ffmpeg().av_opt_set(s.format->priv_data, "loop", "0", 0);
    // The sound stream must exist before the header is written, since the muxer fixes its streams
    // there.
    if (streams.withSound)
        addSoundStream(format);

    // Once the AVIO context is made it owns this buffer; only when that allocation fails is the
    // buffer freed here.
    auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(kIoBufferBytes));
    if (!buffer)
        throw VideoError("out of memory");
    s.io = ffmpeg().avio_alloc_context(buffer, kIoBufferBytes, 1, out, nullptr, writeToFile, seekInFile);
    if (!s.io) {
        ffmpeg().av_free(buffer);
        throw VideoError("out of memory");
    }
    s.format->pb = s.io;
    // Marks pb as the caller's, so freeing the format context leaves it alone; State frees it and
    // its buffer itself.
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
    // Source and destination sizes are the same, so only the pixel format changes: RGBA to the
    // encoder's pixels, or RGBA to RGBA for a GIF.
    s.scaler = ffmpeg().sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, framePixels,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr);
    s.frame = ffmpeg().av_frame_alloc();
    s.packet = ffmpeg().av_packet_alloc();
    if (!s.scaler || !s.frame || !s.packet)
        throw VideoError("out of memory");
    s.frame->format = framePixels;
    s.frame->width = width;
    s.frame->height = height;
    // The frame's buffer is made once here and reused by every addFrame.
    check(ffmpeg().av_frame_get_buffer(s.frame, 0), "out of memory");
}

VideoEncoder::~VideoEncoder() = default;

// Called only from the constructor, after the video stream is added and before the header is
// written; AAC goes with MP4, libopus with WebM.
void VideoEncoder::addSoundStream(VideoFormat format)
{
    State& s = *state_;
    const char* encoderName = format == VideoFormat::Mp4 ? "aac" : "libopus";
    const AVCodec* encoder = ffmpeg().avcodec_find_encoder_by_name(encoderName);
    if (!encoder)
        throw VideoError(std::string("this system's FFmpeg has no ") + encoderName + " encoder");
    s.audio = ffmpeg().avcodec_alloc_context3(encoder);
    if (!s.audio)
        throw VideoError("out of memory");
    const int rate = audioRateOf(format);
    s.audio->sample_rate = rate;
    s.audio->sample_fmt = sampleFormatFor(encoder);
    setStereo(s.audio->ch_layout);
    s.audio->bit_rate = format == VideoFormat::Mp4 ? kAacBitRate : kOpusBitRate;
    s.audio->time_base = AVRational{1, rate};
    // The same samples make the same bytes.
    s.audio->flags |= AV_CODEC_FLAG_BITEXACT;
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(ffmpeg().avcodec_open2(s.audio, encoder, nullptr),
          std::string("the ") + encoderName + " encoder cannot start");
    // A frame_size of 0 means the encoder takes frames of any length; kAnySoundFrame then sets how
    // many samples are gathered before each send.
    s.soundFrameSamples = s.audio->frame_size > 0 ? s.audio->frame_size : kAnySoundFrame;

    s.audioStream = ffmpeg().avformat_new_stream(s.format, nullptr);
    if (!s.audioStream)
        throw VideoError("out of memory");
    s.audioStream->time_base = s.audio->time_base;
    check(ffmpeg().avcodec_parameters_from_context(s.audioStream->codecpar, s.audio),
          "the video's sound stream cannot be made");
    s.audioFrame = ffmpeg().av_frame_alloc();
    if (!s.audioFrame)
        throw VideoError("out of memory");
}

void VideoEncoder::addSound(std::span<const float> interleaved)
{
    State& s = *state_;
    // A video made without sound ignores samples rather than failing.
    if (!s.audio)
        return;
    s.pendingSound.insert(s.pendingSound.end(), interleaved.begin(), interleaved.end());
    // Floats per encoder frame, samples per channel times two: with a frame of 1024 that is 2048,
    // so adding 5000 floats to an empty buffer sends two frames (4096 floats) and keeps 904.
    const auto whole = static_cast<std::size_t>(s.soundFrameSamples) * kSoundChannels;
    std::size_t sent = 0;
    while (s.pendingSound.size() - sent >= whole) {
        sendSound(s.pendingSound.data() + sent, s.soundFrameSamples);
        sent += whole;
    }
    // The sent part is erased once after the loop rather than after every frame; what stays is
    // always less than one frame.
    s.pendingSound.erase(s.pendingSound.begin(), s.pendingSound.begin() + static_cast<std::ptrdiff_t>(sent));
}

void VideoEncoder::sendSound(const float* samples, int frames)
{
    State& s = *state_;
    AVFrame* f = s.audioFrame;
    // The encoder may still hold the previous buffer, so it is released and a fresh one is
    // allocated on every call rather than written over.
    ffmpeg().av_frame_unref(f);
    f->format = s.audio->sample_fmt;
    f->sample_rate = s.audio->sample_rate;
    setStereo(f->ch_layout);
    // An encoder that takes only whole frames gets the last one filled up with silence.
    const bool whole = frames == s.soundFrameSamples ||
                       (s.audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0 ||
                       s.audio->frame_size == 0;
    // Padding happens only for an encoder with a fixed frame size that refuses a smaller last
    // frame: 300 leftover samples with a frame of 1024 get 724 silent ones appended, nb_samples
    // becomes 1024 and nextSample moves by 1024.
    f->nb_samples = whole ? frames : s.soundFrameSamples;
    check(ffmpeg().av_frame_get_buffer(f, 0), "out of memory");
    std::vector<float> padded;
    if (!whole) {
        padded.assign(samples, samples + static_cast<std::ptrdiff_t>(frames) * kSoundChannels);
        padded.resize(static_cast<std::size_t>(s.soundFrameSamples) * kSoundChannels, 0.0f);
        samples = padded.data();
    }
    fillSoundFrame(f, samples, f->nb_samples);
    f->pts = s.nextSample;
    s.nextSample += f->nb_samples;
    check(ffmpeg().avcodec_send_frame(s.audio, f), "the sound cannot be encoded");
    writePackets(s.format, s.audio, s.audioStream, s.packet, false);
}

void VideoEncoder::addFrame(const std::uint8_t* rgba)
{
    State& s = *state_;
    // The encoder or the palettes may still reference the last picture's buffer; this gives the
    // frame a buffer of its own before sws_scale overwrites it.
    check(ffmpeg().av_frame_make_writable(s.frame), "out of memory");
    const std::uint8_t* const planes[1] = {rgba};
    // One packed plane, four bytes a pixel with no row padding, read from the top row down.
    const int strides[1] = {s.width * 4};
    ffmpeg().sws_scale(s.scaler, planes, strides, 0, s.height, s.frame->data, s.frame->linesize);
    s.frame->pts = s.next++;
    // Without palettes the converted frame goes straight to the encoder; a GIF's frame goes to
    // GifPalettes, which may hand back no frame yet or several paletted ones, each encoded in
    // turn.
    if (!s.palettes) {
        encode(s.frame);
        return;
    }
    s.palettes->push(s.frame);
    while (s.palettes->pull(s.paletted))
        encode(s.paletted);
}

// Order matters: the palettes give up the frames they still hold before the video encoder is
// flushed, and the trailer is written only after both encoders are empty.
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
    if (s.audio) {
        // Leftover sound shorter than a frame goes as one last frame, padded with silence if the
        // encoder needs it.
        if (!s.pendingSound.empty())
            sendSound(s.pendingSound.data(), static_cast<int>(s.pendingSound.size() / kSoundChannels));
        s.pendingSound.clear();
        check(ffmpeg().avcodec_send_frame(s.audio, nullptr), "the sound encoder cannot be flushed");
        writePackets(s.format, s.audio, s.audioStream, s.packet, true);
    }
    check(ffmpeg().av_write_trailer(s.format), "the video's end cannot be written");
    // Errors from writeToFile can show only in io->error once the trailer's bytes have been pushed
    // out, so it is checked last.
    ffmpeg().avio_flush(s.io);
    if (s.io->error < 0)
        check(s.io->error, "the video cannot be written");
}

// Each frame sent is followed at once by taking its packets, so they reach the muxer as soon as
// they are ready.
void VideoEncoder::encode(AVFrame* frame)
{
    check(ffmpeg().avcodec_send_frame(state_->codec, frame), "a frame cannot be encoded");
    drain(false);
}
// With flushing true, AVERROR_EOF ends the loop quietly; finish calls it that way only after
// sending the null frame.
void VideoEncoder::drain(bool flushing)
{
    State& s = *state_;
    writePackets(s.format, s.codec, s.stream, s.packet, flushing);
}

} // namespace app

// Pictures encoded as a video file with the FFmpeg libraries: H.264 (libx264) in MP4, VP9
// (libvpx) in WebM, with or without an alpha plane; or as an animated picture that loops for ever:
// a GIF (FFmpeg's GIF encoder, a palette a frame made by libavfilter: app/render/GifPalettes.h) or a
// WebP (libwebp's animation encoder, which keeps the frames it has compressed until the end). Each
// picture is converted from RGBA to the encoder's pixels and sent on as it comes; none is kept. A
// video with sound has an audio stream too: AAC (FFmpeg's own encoder) in MP4, Opus (libopus) in
// WebM, its samples given as they are made, the two streams interleaved by time. The file is
// written through a stdio stream (a ReplacingFile's, so that a failure leaves nothing behind).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

struct AVFrame;

namespace app {

enum class VideoFormat { Mp4, WebM, Gif, WebP };

// The format a file name asks for by its extension (.mp4, .webm, .gif, .webp); none for any other.
std::optional<VideoFormat> videoFormatOf(const std::string& path);

// Whether the format keeps transparency (all but H.264 in MP4).
bool keepsAlpha(VideoFormat format);
// Whether the format is an animated picture (GIF, WebP) rather than a video.
bool isAnimatedPicture(VideoFormat format);

// The encoder could not be made, or a picture could not be encoded or written.
class VideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The sample rate of a format's audio stream: 44100 Hz for AAC, 48000 Hz (Opus's own) for Opus.
int audioRateOf(VideoFormat format);

// What a video holds besides its pictures' colors.
struct VideoStreams {
    bool keepAlpha = false; // the pictures' transparency (not in MP4)
    bool withSound = false; // an audio stream of two channels at audioRateOf(format) (a video only)
};

class VideoEncoder {
public:
    // `width` and `height` even for a video (the encoders' 4:2:0 color needs it); `frameRate` above
    // 0. Throws VideoError.
    VideoEncoder(std::FILE* out, VideoFormat format, int width, int height, double frameRate,
                 VideoStreams streams = {});
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // The next picture: width x height RGBA pixels, top row first. Throws VideoError.
    void addFrame(const std::uint8_t* rgba);
    // The next samples of the sound: two channels interleaved, -1 to 1, at audioRateOf(format);
    // only for a video made withSound. Throws VideoError.
    void addSound(std::span<const float> interleaved);
    // Sends what the encoder still holds and ends the file. Throws VideoError.
    void finish();

private:
    struct State;
    void encode(AVFrame* frame);
    void drain(bool flushing);
    void addSoundStream(VideoFormat format);
    void sendSound(const float* samples, int frames);
    std::unique_ptr<State> state_;
};

} // namespace app

// Pictures encoded as a video file with the FFmpeg libraries: H.264 (libx264) in MP4, VP9
// (libvpx) in WebM. Each picture is converted from RGBA to the encoder's YUV and sent on as it comes;
// none is kept. A video with sound has an audio stream too: AAC (FFmpeg's own encoder) in MP4, Opus
// (libopus) in WebM, its samples given as they are made, the two streams interleaved by time. The file is
// written through a stdio stream (a ReplacingFile's, so that a failure leaves nothing behind).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace app {

enum class VideoFormat { Mp4, WebM };

// The format a file name asks for by its extension (.mp4, .webm); none for any other.
std::optional<VideoFormat> videoFormatOf(const std::string& path);

// The encoder could not be made, or a picture could not be encoded or written.
class VideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The sample rate of a format's audio stream: 44100 Hz for AAC, 48000 Hz (Opus's own) for Opus.
int audioRateOf(VideoFormat format);

class VideoEncoder {
public:
    // `width` and `height` even (the encoders' 4:2:0 color needs it); `frameRate` above 0. With
    // `withSound`, the video has an audio stream of two channels at audioRateOf(format).
    // Throws VideoError.
    VideoEncoder(std::FILE* out, VideoFormat format, int width, int height, double frameRate,
                 bool withSound = false);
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
    void drain(bool flushing);
    void addSoundStream(VideoFormat format);
    void sendSound(const float* samples, int frames);
    std::unique_ptr<State> state_;
};

} // namespace app

// Pictures encoded as a video file with the FFmpeg libraries: H.264 (libx264) in MP4, VP9
// (libvpx) in WebM. Each picture is converted from RGBA to the encoder's YUV and sent on as it comes;
// none is kept. The file is written through a stdio stream (a ReplacingFile's, so that a failure
// leaves nothing behind).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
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

class VideoEncoder {
public:
    // `width` and `height` even (the encoders' 4:2:0 color needs it); `frameRate` above 0.
    // Throws VideoError.
    VideoEncoder(std::FILE* out, VideoFormat format, int width, int height, double frameRate);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // The next picture: width x height RGBA pixels, top row first. Throws VideoError.
    void addFrame(const std::uint8_t* rgba);
    // Sends what the encoder still holds and ends the file. Throws VideoError.
    void finish();

private:
    struct State;
    void drain(bool flushing);
    std::unique_ptr<State> state_;
};

} // namespace app

// MP3 files read frame by frame, without decoding: the frame headers give each frame's length,
// sample rate, channels and samples, so that a file can be put into a movie as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace audio {

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

struct Mp3FrameHeader {
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 3;
    int bitrate = 0; // kbit/s
    int rate = 0;    // Hz
    int channels = 0;
    std::size_t bytes = 0; // the whole frame, header included
    int samples = 0;       // per channel
};

// The header of the frame at the start of `bytes`, or none when there is no frame header there (no
// sync, reserved values, or a free-format frame, whose length no header gives).
std::optional<Mp3FrameHeader> parseFrameHeader(std::span<const std::uint8_t> bytes);

// An MP3 file taken apart: where its audio frames are and what they hold.
struct Mp3Stream {
    std::size_t offset = 0;    // of the first audio frame (after ID3 tags and an Info frame)
    std::size_t size = 0;      // bytes of consecutive audio frames from there
    std::uint64_t frames = 0;  // audio frames
    std::uint64_t samples = 0; // per channel, as the frames decode
    int rate = 0;
    int channels = 0;
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 3;
    bool uniform = true;   // every frame has the first one's version, layer, rate and channels
    bool trailing = false; // bytes after the frames that are neither an ID3v1 nor an APE tag
    // From the encoder's Info frame, when there is one: the samples added at the start and the end.
    std::optional<int> encoderDelay, encoderPadding;
};

// The frames of an MP3 file: an ID3v2 tag is skipped; the first frame must follow it at once (or
// open the file) and be followed by a second one (or the end), so that other files are not taken
// for MP3 by chance. None when the bytes do not start like that.
std::optional<Mp3Stream> scanMp3(std::span<const std::uint8_t> bytes);

// The bytes of an ID3v2 tag at the start of the file (0 without one).
std::size_t id3v2Size(std::span<const std::uint8_t> bytes);

} // namespace audio

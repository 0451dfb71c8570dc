// Decoded sound: interleaved samples as floats from -1 to 1, handed on in pieces, so that a long
// sound never has to be held whole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace audio {

struct PcmFormat {
    int rate = 0;     // samples per second, per channel
    int channels = 0; // 1 or 2: the readers mix anything wider down to one
};

// Receives a decoder's output: the format once, then the samples in pieces, then the end.
class PcmSink {
public:
    virtual ~PcmSink() = default;
    virtual void begin(PcmFormat format) = 0;
    // Whole frames: the size is a multiple of the channel count.
    virtual void write(std::span<const float> interleaved) = 0;
    virtual void end() {}
};

// The longest sound a reader hands on; the rest of a longer file is left out (the summary says so).
constexpr std::int64_t kMaxSoundSeconds = 3600;

// What a reader handed on.
struct DecodeSummary {
    PcmFormat format;
    std::uint64_t frames = 0; // samples per channel
    bool cut = false;         // the file held more than kMaxSoundSeconds
};

// A whole decoded sound, for those who want it in one piece.
struct Pcm {
    PcmFormat format;
    std::vector<float> samples; // interleaved
    bool cut = false;
    std::size_t frames() const
    {
        return format.channels > 0 ? samples.size() / static_cast<std::size_t>(format.channels) : 0;
    }
};

} // namespace audio

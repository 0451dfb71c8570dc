// Encoding samples to MP3 with LAME: a sink that gathers the MP3 frames of what it is given.
#pragma once

#include "audio/Pcm.h"

#include <cstdint>
#include <vector>

typedef struct lame_global_struct lame_global_flags;

namespace audio {

class Mp3Encoder : public PcmSink {
public:
    Mp3Encoder() = default;
    ~Mp3Encoder() override;
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // The rate must be one MP3 has (AudioError otherwise); constant bit rate, no Info frame.
    void begin(PcmFormat format) override;
    void write(std::span<const float> interleaved) override;
    void end() override;

    const std::vector<std::uint8_t>& mp3() const { return mp3_; }
    std::vector<std::uint8_t> takeMp3() { return std::move(mp3_); }
    PcmFormat format() const { return format_; }
    // Samples per channel given, and the silent samples the encoder put before them.
    std::uint64_t samples() const { return samples_; }
    int encoderDelay() const { return delay_; }

    // The bit rate used for a rate and channel count, kbit/s.
    static int bitrateFor(PcmFormat format);

private:
    void append(int bytes);

    lame_global_flags* lame_ = nullptr;
    PcmFormat format_;
    std::uint64_t samples_ = 0;
    int delay_ = 0;
    std::vector<std::uint8_t> mp3_;
    std::vector<unsigned char> buffer_;
};

} // namespace audio

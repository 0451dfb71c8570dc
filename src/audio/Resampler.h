// Changing a sound's sample rate with libsamplerate, piece by piece: a sink between a reader and
// whatever takes the samples at the new rate.
#pragma once

#include "audio/Pcm.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

namespace audio {

class Resampler : public PcmSink {
public:
    // Hands the samples on to `to` at `rate`; at the reader's rate, as they are.
    Resampler(PcmSink& to, int rate);
    ~Resampler() override;
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    void begin(PcmFormat format) override;
    void write(std::span<const float> interleaved) override;
    void end() override;

private:
    void process(std::span<const float> in);
    void forward(std::span<const float> out);

    PcmSink& to_;
    int rate_;
    PcmFormat from_;
    SRC_STATE* state_ = nullptr;
    double ratio_ = 1.0;
    std::uint64_t in_ = 0, outFrames_ = 0; // frames taken and handed on
    std::optional<std::uint64_t> limit_;   // at the end: the frames the sound lasts at the new rate
    std::vector<float> out_;
};

} // namespace audio

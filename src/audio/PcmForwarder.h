// What every reader does with the samples it decodes: checks the format, mixes more than two
// channels down to one, counts the frames and stops at the longest sound a movie takes.
#pragma once

#include "audio/Pcm.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

class PcmForwarder {
public:
    explicit PcmForwarder(PcmSink& sink) : sink_(sink) {}

    // AudioError for a rate or channel count no sound has.
    void begin(long rate, int channels);
    bool begun() const { return begun_; }
    // Frames of the file's own channel count. Answers false once the sound is long enough: the
    // caller stops reading.
    bool write(const float* interleaved, std::size_t frames);
    DecodeSummary finish();

private:
    PcmSink& sink_;
    bool begun_ = false;
    int fileChannels_ = 0;
    PcmFormat format_;
    std::uint64_t frames_ = 0;
    std::uint64_t maxFrames_ = 0;
    bool cut_ = false;
    std::vector<float> mixed_;
};

} // namespace audio

/*
 * Sits between a decoder and a PcmSink. begin() checks the rate and channel count and passes the
 * format on. write() trims at the length limit and averages frames wider than stereo into mono.
 * finish() ends the sink and reports what went through. begin() must come first, because write()
 * relies on the channel count and the limit it sets.
 */
#include "audio/PcmForwarder.h"

#include "audio/AudioError.h"

#include <algorithm>
#include <string>

namespace audio {

namespace {
// Rates outside this range are not sound: telephone audio starts near 8 kHz, studio audio ends at
// 192 kHz.
constexpr long kLowestRate = 1000;
constexpr long kHighestRate = 384000;
constexpr int kMostChannels = 64;
} // namespace

void PcmForwarder::begin(long rate, int channels)
{
    if (rate < kLowestRate || rate > kHighestRate)
        throw AudioError("a sample rate of " + std::to_string(rate) + " Hz");
    if (channels < 1 || channels > kMostChannels)
        throw AudioError(std::to_string(channels) + " channels");
    fileChannels_ = channels;
    format_ = PcmFormat{static_cast<int>(rate), channels > 2 ? 1 : channels};
    // At 44100 Hz the limit is 44100 × 3600 = 158,760,000 frames.
    maxFrames_ = static_cast<std::uint64_t>(rate) * kMaxSoundSeconds;
    begun_ = true;
    sink_.begin(format_);
}

bool PcmForwarder::write(const float* interleaved, std::size_t frames)
{
    if (cut_)
        return false;
    if (frames_ + frames > maxFrames_) {
        // With 100 frames left and 4096 given, only 100 go on, and every later write passes
        // nothing.
        frames = static_cast<std::size_t>(maxFrames_ - frames_);
        cut_ = true;
    }
    if (frames != 0) {
        if (fileChannels_ <= 2) {
            sink_.write({interleaved, frames * static_cast<std::size_t>(fileChannels_)});
        } else {
            // More channels than a movie holds: their average, as one.
            mixed_.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < fileChannels_; ++c)
                    sum += interleaved[f * static_cast<std::size_t>(fileChannels_) +
                                       static_cast<std::size_t>(c)];
                mixed_[f] = sum / static_cast<float>(fileChannels_);
            }
            // Three channels holding 0.3, 0.6 and 0.9 give one sample of 0.6.
            sink_.write(mixed_);
        }
        frames_ += frames;
    }
    return !cut_;
}

DecodeSummary PcmForwarder::finish()
{
    sink_.end();
    return DecodeSummary{format_, frames_, cut_};
}

} // namespace audio

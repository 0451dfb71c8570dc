#include "audio/Resampler.h"

#include "audio/AudioError.h"

#include <samplerate.h>

#include <string>

namespace audio {

namespace {
// Output frames made room for at a time.
constexpr std::size_t kOutFrames = 8192;
} // namespace

Resampler::Resampler(PcmSink& to, int rate) : to_(to), rate_(rate) {}

Resampler::~Resampler()
{
    if (state_)
        src_delete(state_);
}

void Resampler::begin(PcmFormat format)
{
    from_ = format;
    if (format.rate != rate_) {
        int error = 0;
        // The band-limited sinc converter of medium quality: clean to the ear and quick.
        state_ = src_new(SRC_SINC_MEDIUM_QUALITY, format.channels, &error);
        if (!state_)
            throw AudioError(std::string("the resampler cannot start: ") + src_strerror(error));
        ratio_ = static_cast<double>(rate_) / format.rate;
        out_.resize(kOutFrames * static_cast<std::size_t>(format.channels));
    }
    to_.begin(PcmFormat{rate_, format.channels});
}

void Resampler::write(std::span<const float> interleaved)
{
    if (!state_) {
        to_.write(interleaved);
        return;
    }
    process(interleaved, false);
}

void Resampler::end()
{
    if (state_)
        process({}, true);
    to_.end();
}

void Resampler::process(std::span<const float> in, bool last)
{
    const auto channels = static_cast<std::size_t>(from_.channels);
    for (;;) {
        SRC_DATA data{};
        data.data_in = in.data();
        data.input_frames = static_cast<long>(in.size() / channels);
        data.data_out = out_.data();
        data.output_frames = static_cast<long>(kOutFrames);
        data.end_of_input = last ? 1 : 0;
        data.src_ratio = ratio_;
        if (const int error = src_process(state_, &data); error != 0)
            throw AudioError(std::string("the resampler failed: ") + src_strerror(error));
        if (data.output_frames_gen > 0)
            to_.write({out_.data(), static_cast<std::size_t>(data.output_frames_gen) * channels});
        in = in.subspan(static_cast<std::size_t>(data.input_frames_used) * channels);
        // Done when the input is used up and, at the end, nothing more comes out.
        if (in.empty() && (!last || data.output_frames_gen == 0))
            break;
    }
}

} // namespace audio

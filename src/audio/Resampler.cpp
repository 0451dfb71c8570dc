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
    in_ += interleaved.size() / static_cast<std::size_t>(from_.channels);
    process(interleaved);
}

void Resampler::end()
{
    if (state_) {
        // The converter stops short of the end by part of its filter: silence is fed behind the
        // sound until it has given as many frames as the sound lasts at the new rate.
        limit_ = (in_ * static_cast<std::uint64_t>(rate_) + static_cast<std::uint64_t>(from_.rate) / 2) /
                 static_cast<std::uint64_t>(from_.rate);
        const std::vector<float> silence(kOutFrames * static_cast<std::size_t>(from_.channels));
        while (outFrames_ < *limit_)
            process(silence);
    }
    to_.end();
}

void Resampler::forward(std::span<const float> out)
{
    const auto channels = static_cast<std::size_t>(from_.channels);
    std::size_t frames = out.size() / channels;
    if (limit_)
        frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, *limit_ - outFrames_));
    if (frames == 0)
        return;
    to_.write(out.first(frames * channels));
    outFrames_ += frames;
}

void Resampler::process(std::span<const float> in)
{
    const auto channels = static_cast<std::size_t>(from_.channels);
    while (!in.empty()) {
        SRC_DATA data{};
        data.data_in = in.data();
        data.input_frames = static_cast<long>(in.size() / channels);
        data.data_out = out_.data();
        data.output_frames = static_cast<long>(kOutFrames);
        data.end_of_input = 0;
        data.src_ratio = ratio_;
        if (const int error = src_process(state_, &data); error != 0)
            throw AudioError(std::string("the resampler failed: ") + src_strerror(error));
        forward({out_.data(), static_cast<std::size_t>(data.output_frames_gen) * channels});
        in = in.subspan(static_cast<std::size_t>(data.input_frames_used) * channels);
    }
}

} // namespace audio

/*
 * Converts decoded sound to interleaved stereo at the mix rate and sums the playing voices into
 * output buffers. toMixSound feeds PCM through the Resampler into ToStereo, which copies stereo as
 * is and doubles each mono sample. Mixer keeps its playing voices, each with a read position and
 * repeats left. mix advances them, drops finished ones and clamps the sum.
 */
#include "audio/Mixer.h"

#include "audio/Resampler.h"

#include <algorithm>

namespace audio {

namespace {

// Gathers what the resampler gives, two channels for one.
class ToStereo : public PcmSink {
public:
    explicit ToStereo(MixSound& sound) : sound_(sound) {}
    void begin(PcmFormat format) override { channels_ = format.channels; }
    void write(std::span<const float> interleaved) override
    {
        if (channels_ == kMixChannels) {
            sound_.samples.insert(sound_.samples.end(), interleaved.begin(), interleaved.end());
            return;
        }
        // Any other channel count is written sample by sample, each sample doubled into left and
        // right.
        for (const float s : interleaved)
            sound_.samples.insert(sound_.samples.end(), {s, s});
    }

private:
    MixSound& sound_;
    int channels_ = 1;
};

} // namespace

MixSound toMixSound(const Pcm& pcm, int rate)
{
    MixSound sound;
    ToStereo stereo(sound);
    Resampler resampler(stereo, rate);
    resampler.begin(pcm.format);
    resampler.write(pcm.samples);
    resampler.end();
    return sound;
}

void Mixer::start(Voice voice)
{
    if (!voice.sound)
        return;
    // The end defaults to the sound's length and is clamped to it; it is stored back, so mix can
    // read it without checking.
    const std::size_t end = std::min(voice.to.value_or(voice.sound->frames()), voice.sound->frames());
    voice.to = end;
    // An empty or inverted range never starts a voice.
    if (voice.from >= end)
        return;
    // Zero times counts as one; playsLeft holds the repeats after the first, so times 3 plays the
    // range three times.
    const std::uint32_t times = std::max<std::uint32_t>(voice.times, 1);
    const std::size_t from = voice.from;
    voices_.push_back(Playing{std::move(voice), from, times - 1});
}

void Mixer::stop(std::uint32_t key)
{
    // Removes every voice with this key, not just the first.
    std::erase_if(voices_, [key](const Playing& p) { return p.voice.key == key; });
}

bool Mixer::playing(std::uint32_t key) const
{
    return std::any_of(voices_.begin(), voices_.end(),
                       [key](const Playing& p) { return p.voice.key == key; });
}

void Mixer::mix(std::span<float> out)
{
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t frames = out.size() / kMixChannels;
    for (Playing& p : voices_) {
        const std::vector<float>& samples = p.voice.sound->samples;
        const std::size_t end = *p.voice.to;
        std::size_t done = 0;
        while (done < frames) {
            // At the range end the voice rewinds to from while repeats remain; otherwise it stops
            // adding to this buffer.
            if (p.at >= end) {
                if (p.playsLeft == 0)
                    break;
                --p.playsLeft;
                p.at = p.voice.from;
            }
            // Copies up to the range end or the buffer end; with 512 frames wanted and 100 left,
            // 100 are added, then the voice loops.
            const std::size_t n = std::min(frames - done, end - p.at);
            const float* from = samples.data() + p.at * kMixChannels;
            float* to = out.data() + done * kMixChannels;
            for (std::size_t i = 0; i < n * kMixChannels; ++i)
                to[i] += from[i];
            p.at += n;
            done += n;
        }
    }
    // Finished voices are dropped only after all are mixed, so this buffer includes their last
    // frames.
    std::erase_if(voices_, [](const Playing& p) { return p.at >= *p.voice.to && p.playsLeft == 0; });
    for (float& s : out)
        s = std::clamp(s, -1.0f, 1.0f);
}

} // namespace audio

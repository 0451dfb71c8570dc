// Sounds played together: each voice a whole decoded sound, played from a point to a point a number
// of times; the mix of a stretch of time is made when it is asked for (the voices added, then
// clipped), so that a sound track of any length is never held whole. One rate, two channels.
#pragma once

#include "audio/Pcm.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace audio {

// The mixer's channels: left and right, interleaved.
inline constexpr int kMixChannels = 2;

// A sound ready for the mixer: stereo frames at the mixer's rate.
struct MixSound {
    std::vector<float> samples; // interleaved
    std::size_t frames() const { return samples.size() / kMixChannels; }
};

// A decoded sound resampled to `rate` (libsamplerate) and made stereo (a mono sound in both
// channels). AudioError when the resampler fails.
MixSound toMixSound(const Pcm& pcm, int rate);

class Mixer {
public:
    struct Voice {
        std::uint32_t key = 0; // whose sound it is: stop() ends every voice of a key
        std::shared_ptr<const MixSound> sound;
        std::size_t from = 0;          // the first frame of the sound played
        std::optional<std::size_t> to; // the frame after the last one played; none: the end
        std::uint32_t times = 1;       // plays of from..to in all (0 plays once)
    };

    // Adds a voice; it starts with the next frame mixed. A voice with nothing to play is dropped.
    void start(Voice voice);
    void stop(std::uint32_t key);
    void stopAll() { voices_.clear(); }
    bool playing(std::uint32_t key) const;
    bool silent() const { return voices_.empty(); }

    // The next out.size() / kMixChannels frames: the voices added, clipped to -1..1. Voices that
    // end are dropped.
    void mix(std::span<float> out);

private:
    struct Playing {
        Voice voice;
        std::size_t at = 0;          // the next frame of the sound
        std::uint32_t playsLeft = 0; // after the current one
    };
    std::vector<Playing> voices_;
};

} // namespace audio

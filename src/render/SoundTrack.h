// The sound track of a playback: the player's sound events applied to a mixer as each frame is
// shown, and the samples of that frame's time mixed, so that a video gets its sound frame by frame.
// Each sound is decoded and resampled the first time it starts, and kept. What cannot be played
// (sound streams, button sounds, envelopes, formats that are not decoded) is a warning naming it.
#pragma once

#include "audio/Mixer.h"
#include "render/Movie.h"
#include "render/SoundEvents.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace render {

class SoundTrack {
public:
    // Samples per second (`sampleRate`, two channels) of a playback at `frameRate` frames a second
    // (above 0). The movie's other sound tags are told as warnings.
    SoundTrack(const Movie& movie, int sampleRate, double frameRate);

    // Whether the movie can sound at all: it defines a sound and starts one.
    static bool hasSounds(const Movie& movie) { return movie.definesSounds() && movie.startsSounds(); }

    // The next frame's samples, interleaved: frame N lasts from (N - 1) / frameRate to N / frameRate
    // seconds, and its events (the player's, of that frame) take effect at its start.
    std::span<const float> nextFrame(std::span<const SoundEvent> events);

    int sampleRate() const { return sampleRate_; }

private:
    void apply(const SoundEvent& event);
    std::shared_ptr<const audio::MixSound> sound(std::uint16_t id);

    const Movie& movie_;
    int sampleRate_;
    double frameRate_;
    std::uint64_t frames_ = 0;      // frames made so far
    std::uint64_t samplesMade_ = 0; // per channel
    audio::Mixer mixer_;
    std::map<std::uint16_t, std::shared_ptr<const audio::MixSound>> sounds_; // null: cannot play
    std::vector<float> buffer_;
};

} // namespace render

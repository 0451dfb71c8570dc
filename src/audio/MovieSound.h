// A sound file made ready for a Flash movie: MP3 frames at a rate the movie's sounds have (11025,
// 22050 or 44100 Hz), mono or stereo. An MP3 file at such a rate goes in as it is; anything else is
// decoded, resampled to the nearest of those rates and encoded.
#pragma once

#include "audio/Pcm.h"

#include <cstdint>
#include <span>
#include <vector>

namespace audio {

struct MovieSound {
    std::vector<std::uint8_t> mp3; // whole MP3 frames
    int rate = 0;
    int channels = 0;
    std::uint32_t sampleCount = 0; // per channel: the sound's own samples, without the encoder's
    int seekSamples = 0;           // samples the decoder gives before the sound's first one
    bool copied = false;           // the file's own frames
    bool cut = false;              // longer than kMaxSoundSeconds: the rest is left out
};

// The rates a movie's MP3 sounds can have.
constexpr int kMovieRates[] = {11025, 22050, 44100};

// The movie rate nearest to a rate (the higher one of two as near).
int nearestMovieRate(int rate);

// AudioError with the reason when the bytes are no sound that can be read, or hold no samples.
MovieSound makeMovieSound(std::span<const std::uint8_t> file);

// The file decoded at its own rate and channels (mono or stereo; never more than kMaxSoundSeconds),
// for those that make their own sound from it. AudioError as above.
Pcm decodeSound(std::span<const std::uint8_t> file);

// The decoder for the file: MPEG audio when it starts like an MP3 file, else libsndfile's readers.
DecodeSummary readSound(std::span<const std::uint8_t> file, PcmSink& sink);

} // namespace audio

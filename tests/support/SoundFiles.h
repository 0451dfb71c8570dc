// Sound files made by the tests: WAV, AIFF and AU written by libsndfile, MP3 written by LAME, each
// into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsound {

using Bytes = std::vector<std::uint8_t>;

// `frames` frames of a 440 Hz tone at half level, interleaved.
std::vector<float> tone(int rate, int channels, std::size_t frames);

// A file of libsndfile's major and sample formats (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...) holding
// the tone.
Bytes soundFile(int format, int rate, int channels, std::size_t frames);

// An MP3 of the tone by LAME at a constant bit rate; with infoFrame, the encoder's Info frame (with
// its delay and padding) opens the file.
Bytes mp3File(int rate, int channels, std::size_t frames, bool infoFrame);

} // namespace testsound

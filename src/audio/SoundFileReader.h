// Reading the sound files that libsndfile knows (WAV with PCM, mu-law or A-law samples, AU, AIFF and
// the rest of its formats) from bytes in memory.
#pragma once

#include "audio/Pcm.h"

#include <cstdint>
#include <span>

namespace audio {

// Decodes the file and hands its samples to sink, never more than kMaxSoundSeconds. AudioError, with
// libsndfile's reason, when the bytes are no sound it can read. What a header claims is never
// believed beyond the bytes that are there.
DecodeSummary readSoundFile(std::span<const std::uint8_t> file, PcmSink& sink);

} // namespace audio

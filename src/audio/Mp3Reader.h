// Decoding MPEG audio (layers I to III, any rate) with libmpg123, from bytes in memory.
#pragma once

#include "audio/Pcm.h"

#include <cstdint>
#include <span>

namespace audio {

// Decodes the file and hands its samples to sink, never more than kMaxSoundSeconds. AudioError when
// no frame can be decoded or the stream changes its rate or channels on the way.
DecodeSummary readMp3(std::span<const std::uint8_t> file, PcmSink& sink);

} // namespace audio

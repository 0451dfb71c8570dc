// A DefineSound's samples decoded: uncompressed 8- and 16-bit samples, ADPCM (2 to 5 bits a
// sample, in packets of 4096), and MP3 (libmpg123, through the audio layer; the samples the
// definition says to skip at the start are skipped, and no more than its sample count is kept).
// Nellymoser and Speex are not decoded.
#pragma once

#include "audio/Pcm.h"
#include "render/Expected.h"
#include "render/SoundEvents.h"

namespace render {

// The sound at its own rate and channels; fails with the reason (a format this decoder does not
// know, data that holds no samples or cannot be decoded).
Expected<audio::Pcm> decodeDefinedSound(const SoundDefinition& sound);

// The format's name as messages give it ("ADPCM", "Nellymoser", "format 9").
std::string soundFormatName(std::uint8_t formatCode);

} // namespace render

// The SWF file header: signature "FWS", version 4, file length, stage rectangle, frame rate and
// frame count.
#pragma once

#include "flash/FSWFStream.h"

#include <cstddef>
#include <cstdint>

namespace flash {

inline constexpr std::uint8_t kSwfVersion = 4;

// Bytes the header takes: 21 for every stage up to 32767 twips wide and high; a larger stage widens
// the rectangle's fields and so the header.
std::size_t movieHeaderSize(std::int32_t width, std::int32_t height);

// Writes the header. fileLength counts the header itself. OverflowError for a negative stage, a frame
// rate beyond 255, a frame count beyond 65535 or a file longer than 4 GiB.
void writeMovieHeader(FSWFStream& out, std::uint64_t fileLength, std::int32_t width, std::int32_t height,
                      int framesPerSecond, std::size_t frameCount);

} // namespace flash

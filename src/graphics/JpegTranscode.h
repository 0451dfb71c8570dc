// Lossless conversion of a JPEG file (typically a progressive one, which the movie cannot show) to
// sequential baseline encoding: the DCT coefficients are copied as they are, only their entropy
// coding changes, so the picture decodes to exactly the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

struct JpegTranscodeOptions {
    // A frame of more pixels than this is refused before anything is allocated for it.
    std::size_t maxPixels = std::size_t{1} << 26;
    // libjpeg's own allocations are limited to this many bytes.
    long maxMemory = 512L << 20;
    // Files with more scans than this are refused (a bound on the work per file).
    int maxScans = 1000;
};

// The new file's bytes. Throws JpegError with libjpeg's message (or ours for the limits above)
// when the input cannot be read; libjpeg never ends the program.
std::vector<std::uint8_t> transcodeToBaseline(std::span<const std::uint8_t> jpeg,
                                              const JpegTranscodeOptions& options = {});

} // namespace graphics

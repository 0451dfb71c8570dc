// The JPEG header probe: JPEG files are embedded as they are, so only their pixel size and whether
// they use progressive encoding are needed. The probe walks the marker segments up to the first
// scan; it decodes nothing.
#pragma once

#include <cstdint>
#include <span>

namespace graphics {

struct JpegProbeResult {
    int width = 0;            // from the last frame header seen; 0 when there was none (or it said 0):
    int height = 0;           // the caller then has no picture to draw
    bool progressive = false; // a progressive Huffman-coded frame header (SOF2) was seen
};

// Throws JpegError with "Not a JPEG file", "Erroneous JPEG marker length", "Bogus SOF marker length"
// or "Premature EOF in JPEG file"; nothing past the end of `data` is ever read. Bytes skipped
// before a marker give "Warning: garbage data found in JPEG file" on standard error; comment
// segments (and APP12 segments when printApp12 is set) are printed on standard output.
JpegProbeResult probeJpeg(std::span<const std::uint8_t> data, bool printApp12 = false);

} // namespace graphics

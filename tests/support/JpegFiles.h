// JPEG files for the tests, written and read with libjpeg.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace testimg {

struct Pixels {
    int width = 0;
    int height = 0;
    int components = 3;             // 3: RGB, 1: grey
    std::vector<std::uint8_t> data; // width × height × components
};

// A smooth pattern with some detail, so the encoded file has many non-zero coefficients.
Pixels testPattern(int width, int height, int components = 3);

enum class JpegCoding { Baseline, Progressive, ArithmeticProgressive };

std::vector<std::uint8_t> encodeJpeg(const Pixels& pixels, JpegCoding coding, int quality = 85);

// Full decode; throws std::runtime_error with libjpeg's message.
Pixels decodeJpeg(std::span<const std::uint8_t> jpeg);

// The code of the first frame header (C0 baseline, C2 progressive, CA arithmetic progressive...),
// found by walking the segments from the start; 0 when there is none.
int frameMarker(std::span<const std::uint8_t> jpeg);

} // namespace testimg

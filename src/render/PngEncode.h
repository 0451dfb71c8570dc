// A drawn frame as PNG bytes (RGBA, or RGB when every pixel is opaque), written with libpng. The
// same picture always gives the same bytes: no time or text chunks.
#pragma once

#include "render/Picture.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace render {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PngError with libpng's message when it cannot encode.
std::vector<std::uint8_t> encodePng(const Picture& picture);

// Reads a PNG (any color type) as straight RGBA; throws PngError when it cannot.
Picture decodePng(const std::vector<std::uint8_t>& bytes);

} // namespace render

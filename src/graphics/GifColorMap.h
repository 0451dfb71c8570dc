// GIF color maps: up to 256 RGB entries.
#pragma once

#include <array>
#include <cstdint>

namespace graphics {

using Rgb = std::array<std::uint8_t, 3>;
using GifColorMap = std::array<Rgb, 256>;

// The 256-entry map used when a file has no global map: levels of the eight primary and secondary
// colors (black, blue, red, magenta, green, cyan, yellow, white), darkening as the index grows.
const GifColorMap& defaultGifColorMap();

} // namespace graphics

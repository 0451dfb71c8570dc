// PNG files for the tests, written with libpng from plain sample values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "GifWriter.h"

namespace testimg {

struct PngPicture {
    int width = 0;
    int height = 0;
    int colorType = 0; // PNG_COLOR_TYPE_GRAY (0), RGB (2), PALETTE (3), GRAY_ALPHA (4), RGB_ALPHA (6)
    int bitDepth = 8;
    bool interlaced = false;
    // width × height × channels sample values (palette indices for palette images), top row first.
    std::vector<std::uint16_t> samples;
    Palette palette;                                         // palette images
    std::vector<std::uint8_t> paletteAlpha;                  // tRNS of a palette image
    std::optional<std::array<std::uint16_t, 3>> transparent; // tRNS of grey (first value) or RGB
};

// Throws std::runtime_error with libpng's message.
std::vector<std::uint8_t> encodePng(const PngPicture& picture);

// One chunk as it stands in a file: length, type, data, CRC; for hand-made files.
std::vector<std::uint8_t> pngChunk(std::string_view type, std::span<const std::uint8_t> data);

} // namespace testimg

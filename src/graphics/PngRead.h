// PNG decoding (through libpng). Every color type and bit depth is brought to 8-bit RGBA; a
// picture of at most 256 distinct colors then becomes color-mapped, any other true-color.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace graphics {

struct ColorMappedImage {
    int width = 0;
    int height = 0;
    int stride = 0;                    // bytes per row: width rounded up to a multiple of 4
    std::vector<std::uint8_t> indices; // height rows of stride bytes, top row first; padding is 0
    int colorCount = 0;                // 1 to 256
    std::vector<std::uint8_t> palette; // colorCount entries of r, g, b, a (straight alpha), in the
                                       // order the colors first appear
    bool hasAlpha = false;             // some color is not fully opaque
};

struct TrueColorImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width × height values 0xAARRGGBB, straight alpha, top row first
    bool hasAlpha = false;
};

using PngImage = std::variant<ColorMappedImage, TrueColorImage>;

struct PngReadOptions {
    std::uint32_t maxWidth = 65535; // larger frames are refused before decoding
    std::uint32_t maxHeight = 65535;
    std::size_t maxPixels = std::size_t{1} << 26; // width × height above this is refused
};

// Throws PngError with libpng's message (or ours for the limits above, or a file that cannot be
// read). libpng's errors never end the program. Reading stops after the last row: compressed data
// that goes on past it is not inflated, and nothing after the image data is read. What was wrong
// after the last row (data that goes on, a damaged end) is added to `warnings`, one line each,
// when given; the picture is still answered.
PngImage readPng(const std::string& path, const PngReadOptions& options = {},
                 std::vector<std::string>* warnings = nullptr);
PngImage readPngMemory(std::span<const std::uint8_t> data, const PngReadOptions& options = {},
                       std::vector<std::string>* warnings = nullptr);

} // namespace graphics

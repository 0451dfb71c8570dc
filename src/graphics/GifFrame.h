// One decoded GIF image as the reader keeps it until the whole file has been read.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/GifColorMap.h"
#include "graphics/gifread.h"

namespace graphics {

struct GifFrame {
    int width = 0;
    int height = 0;
    GifColorMap colorMap{};                // the map in force; entries beyond its size are 0
    std::array<std::uint32_t, 256> uses{}; // how many pixels use each index
    int transparentIndex = -1;
    bool interlaced = false;
    std::vector<std::uint8_t> pixels; // width bytes per row, rows in the order decoded
};

// The picture handed to the caller: color count and bit depth from the indices used, unused
// entries black, an unused transparent index dropped, rows in display order and padded.
GifImage buildGifImage(const GifFrame& frame);

// The stored row that holds display row `row` of an image of `height` rows, written in the
// four-pass interlaced order.
int interlacedSourceRow(int row, int height);

} // namespace graphics

// Bitmaps: JPEG (DefineBits with the movie's JPEGTables, DefineBitsJPEG2, DefineBitsJPEG3 with its
// alpha channel) and lossless pixels (DefineBitsLossless and DefineBitsLossless2: color maps,
// 15-bit and 32-bit pixels), decoded to premultiplied RGBA.
#pragma once

#include "render/Expected.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace render {

// The most pixels one bitmap may hold once decoded (a bound on memory for hostile input; 64 MB).
inline constexpr std::size_t kLargestBitmapPixels = std::size_t{4096} * 4096;

struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // rows of premultiplied R, G, B, A

    const std::uint8_t* at(int x, int y) const
    {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4;
    }
};

// Finds a bitmap of the movie by its character id (nullptr when there is none).
using BitmapLookup = std::function<const Bitmap*(std::uint16_t id)>;

// A JPEG stream (after the character id), with the movie's shared tables for DefineBits (empty
// otherwise). Either may carry the marker pair FF D9 FF D8 before its start, as old movies do.
Expected<Bitmap> decodeJpeg(std::span<const std::uint8_t> image, std::span<const std::uint8_t> tables = {});

// DefineBitsJPEG3 (35) after the character id: the JPEG and its alpha channel packed with zlib.
Expected<Bitmap> decodeJpegWithAlpha(std::span<const std::uint8_t> body);

// DefineBitsLossless (20) or DefineBitsLossless2 (36, with alpha) after the character id.
Expected<Bitmap> decodeLossless(bool withAlpha, std::span<const std::uint8_t> body);

} // namespace render

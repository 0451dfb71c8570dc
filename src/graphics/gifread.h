// The GIF reader: a single-image GIF87a/GIF89a file becomes one color-mapped picture.
//
// Diagnostics go to standard error, each line prefixed "gifread: "; a file the reader cannot use
// gives no result, and the caller draws its substitute. Only files holding exactly one image are
// accepted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace graphics {

struct GifImage {
    int width = 0;
    int height = 0;
    int stride = 0;                   // bytes per row: width rounded up to a multiple of 4
    std::vector<std::uint8_t> pixels; // height rows of stride bytes, top row first; padding is 0
    int colorCount = 0;               // highest index used + 1
    // colorCount entries: r, g, b each; with transparency r, g, b, 255 each, and 0, 0, 0, 0 for
    // the transparent index. Entries no pixel uses are black.
    std::vector<std::uint8_t> colorTable;
    bool transparent = false; // some pixel uses the transparent index
    int bitDepth = 8;         // 8, 4, 2 or 1: the fewest bits that hold every index used
};

struct GifReadOptions {
    // An image of more pixels than this is refused as too large (a clear failure, no result).
    std::size_t maxPixels = std::size_t{1} << 26;
    // The bytes of pixel storage the reader may hold at once; going past it is running out of
    // memory (GifOutOfMemory).
    std::size_t memoryBudget = std::size_t{1} << 28;
    // Also report running out of compressed data.
    bool verbose = false;
};

// Reads the file at `path`. Throws GifOutOfMemory when memory runs out (after writing
// "gifread: fatal error, out of memory"); every other problem gives no result.
std::optional<GifImage> readGif(const std::string& path, const GifReadOptions& options = {});

// The same for a file already in memory; `name` stands for the file in the diagnostics.
std::optional<GifImage> readGifMemory(std::span<const std::uint8_t> data,
                                      const std::string& name = "(memory)",
                                      const GifReadOptions& options = {});

} // namespace graphics

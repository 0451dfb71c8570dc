/*
 * Turns a decoded frame into the caller's image. The highest used index fixes the color count and
 * bit depth, and a transparent index that no pixel uses is dropped. Rows are reordered from
 * interlaced storage and padded to a multiple of four bytes.
 */
#include "graphics/GifFrame.h"

#include <algorithm>
#include <cstring>

namespace graphics {

int interlacedSourceRow(int row, int height)
{
    // Stored order is rows 0, 8, 16…, then 4, 12…, then 2, 6, 10…, then the odd rows. With height
    // 10, display row 6 is stored row 4 (2 + 1 + 1).
    const int pass1 = (height + 7) / 8;
    const int pass2 = (height + 3) / 8;
    const int pass3 = (height + 1) / 4;
    if (row % 8 == 0)
        return row / 8;
    if (row % 8 == 4)
        return pass1 + (row - 4) / 8;
    if (row % 4 == 2)
        return pass1 + pass2 + (row - 2) / 4;
    return pass1 + pass2 + pass3 + (row - 1) / 2;
}

GifImage buildGifImage(const GifFrame& frame)
{
    GifImage image;
    image.width = frame.width;
    image.height = frame.height;

    int transparent = frame.transparentIndex;
    if (transparent >= 0 && frame.uses[static_cast<std::size_t>(transparent)] == 0)
        transparent = -1;
    image.transparent = transparent >= 0;

    int highest = 0;
    for (int i = 0; i < 256; ++i)
        if (frame.uses[static_cast<std::size_t>(i)] != 0)
            highest = i;
    image.colorCount = highest + 1;
    // Example: a highest used index of 5 gives 6 colors at depth 4.
    image.bitDepth = highest < 2 ? 1 : highest < 4 ? 2 : highest < 16 ? 4 : 8;

    // With transparency each entry carries alpha: 255 for every index but the transparent one,
    // which stays all zero. Unused entries stay black.
    const int entrySize = image.transparent ? 4 : 3;
    image.colorTable.assign(static_cast<std::size_t>(image.colorCount) * static_cast<std::size_t>(entrySize),
                            0);
    for (int i = 0; i < image.colorCount; ++i) {
        std::uint8_t* entry =
            &image.colorTable[static_cast<std::size_t>(i) * static_cast<std::size_t>(entrySize)];
        const bool used = frame.uses[static_cast<std::size_t>(i)] != 0;
        if (used && i != transparent)
            std::copy_n(frame.colorMap[static_cast<std::size_t>(i)].begin(), 3, entry);
        if (image.transparent && i != transparent)
            entry[3] = 255;
    }

    // A width of 10 gives a stride of 12; the padding bytes stay 0.
    image.stride = (frame.width + 3) & ~3;
    const auto stride = static_cast<std::size_t>(image.stride);
    const auto width = static_cast<std::size_t>(frame.width);
    image.pixels.assign(stride * static_cast<std::size_t>(frame.height), 0);
    for (int row = 0; row < frame.height; ++row) {
        const int source = frame.interlaced ? interlacedSourceRow(row, frame.height) : row;
        std::memcpy(&image.pixels[static_cast<std::size_t>(row) * stride],
                    &frame.pixels[static_cast<std::size_t>(source) * width], width);
    }
    return image;
}

} // namespace graphics

/*
 * Builds the fallback color map on first use and returns that one table on every call.
 */
#include "graphics/GifColorMap.h"

#include <cstddef>

namespace graphics {

namespace {

GifColorMap makeDefaultMap()
{
    static constexpr std::uint8_t kPattern[8] = {0, 7, 1, 2, 4, 3, 5, 6};
    GifColorMap map{};
    for (int i = 0; i < 256; ++i) {
        // Pattern bits 0, 1 and 2 switch red, green and blue on; the pattern repeats every eight
        // indices.
        const int bits = kPattern[i % 8];
        if (i < 248) {
            // The level falls by 8 for each group of eight: index 0 gives 248, index 8 gives 240.
            const auto level = static_cast<std::uint8_t>(~i & 0xF8);
            map[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(bits & 1 ? level : 0),
                                                static_cast<std::uint8_t>(bits & 2 ? level : 0),
                                                static_cast<std::uint8_t>(bits & 4 ? level : 0)};
        } else {
            // Indices 248 to 255 use level 4.
            map[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(bits & 1 ? 4 : 0),
                                                static_cast<std::uint8_t>(bits & 2 ? 4 : 0),
                                                static_cast<std::uint8_t>(bits & 4)};
        }
    }
    return map;
}

} // namespace

const GifColorMap& defaultGifColorMap()
{
    static const GifColorMap map = makeDefaultMap();
    return map;
}

} // namespace graphics

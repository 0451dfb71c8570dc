// System colors: the classic Windows default color of each system color index.
// Colors are Windows color values 0x00BBGGRR; a value whose top byte is 0x80 names a system
// color by the index in its low 16 bits.
#pragma once

#include <cstdint>

namespace platform {

using ColorRef = std::uint32_t;

constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
constexpr std::uint8_t redOf(ColorRef c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t greenOf(ColorRef c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t blueOf(ColorRef c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

constexpr bool isSystemColor(ColorRef c)
{
    return (c >> 24) == 0x80;
}

// The default color of a system color index (COLOR_BTNFACE = 15, ...); 0 for an unknown index.
ColorRef sysColor(int index);

// A system color reference resolved to its color; any other value unchanged.
ColorRef resolveColor(ColorRef c);

} // namespace platform

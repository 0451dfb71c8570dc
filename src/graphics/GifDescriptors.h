// The fixed-size records of a GIF file (the published GIF89a layout), each read once into named
// fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "graphics/ByteCursor.h"

namespace graphics {

// A 16-bit value stored low byte first, as every GIF number is.
inline int littleEndian16(const std::uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

// The logical screen: its size, whether a global color map follows and of what size, the
// background index and the aspect byte.
struct GifScreenDescriptor {
    static constexpr std::size_t kSize = 7;

    int width = 0;
    int height = 0;
    std::uint8_t flags = 0;
    std::uint8_t backgroundIndex = 0;
    std::uint8_t aspect = 0;

    bool hasGlobalMap() const { return (flags & 0x80) != 0; }
    int globalMapSize() const { return 2 << (flags & 7); }

    // Reads the descriptor; none (and the position unspecified) when the file ends first.
    static std::optional<GifScreenDescriptor> read(ByteCursor& in);
};

// An image's place and size, and whether it has a local color map and is interlaced.
struct GifImageDescriptor {
    static constexpr std::size_t kSize = 9;

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::uint8_t flags = 0;

    bool hasLocalMap() const { return (flags & 0x80) != 0; }
    bool interlaced() const { return (flags & 0x40) != 0; }
    int localMapSize() const { return 1 << ((flags & 7) + 1); }

    static std::optional<GifImageDescriptor> read(ByteCursor& in);
};

// The graphic control extension's block: flags, delay (hundredths of a second) and the
// transparent index, which counts only when the flags say so.
struct GifGraphicControl {
    std::uint8_t flags = 0;
    int delay = 0;
    std::uint8_t transparentIndex = 0;

    bool hasTransparency() const { return (flags & 1) != 0; }

    // From a sub-block of at least 4 bytes.
    static GifGraphicControl fromBlock(const std::uint8_t* block);
};

} // namespace graphics

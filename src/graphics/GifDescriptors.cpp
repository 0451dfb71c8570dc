/*
 * Decodes the screen and image descriptors and the graphic control block from fixed byte offsets.
 * A descriptor read takes all its bytes or none, so short data gives no descriptor and leaves the
 * cursor where it was.
 */
#include "graphics/GifDescriptors.h"

namespace graphics {

std::optional<GifScreenDescriptor> GifScreenDescriptor::read(ByteCursor& in)
{
    std::uint8_t bytes[kSize];
    if (!in.read(bytes, sizeof bytes))
        return std::nullopt;
    GifScreenDescriptor d;
    d.width = littleEndian16(bytes);
    d.height = littleEndian16(bytes + 2);
    d.flags = bytes[4];
    d.backgroundIndex = bytes[5];
    d.aspect = bytes[6];
    return d;
}

std::optional<GifImageDescriptor> GifImageDescriptor::read(ByteCursor& in)
{
    std::uint8_t bytes[kSize];
    if (!in.read(bytes, sizeof bytes))
        return std::nullopt;
    GifImageDescriptor d;
    d.left = littleEndian16(bytes);
    d.top = littleEndian16(bytes + 2);
    d.width = littleEndian16(bytes + 4);
    d.height = littleEndian16(bytes + 6);
    d.flags = bytes[8];
    return d;
}

GifGraphicControl GifGraphicControl::fromBlock(const std::uint8_t* block)
{
    GifGraphicControl c;
    c.flags = block[0];
    // Bytes 1 and 2 are the delay, low byte first.
    c.delay = littleEndian16(block + 1);
    c.transparentIndex = block[3];
    return c;
}

} // namespace graphics

/*
 * Writes the SWF file header and predicts its size. stageBits picks one field width for the stage
 * rectangle, and both movieHeaderSize and writeMovieHeader use it, so the predicted size matches
 * the bytes written for the same stage.
 */
#include "flash/FMovieHeader.h"

#include "flash/FErrors.h"

#include <algorithm>

namespace flash {

namespace {

// The rectangle keeps 16-bit fields as long as the stage fits them and widens beyond.
unsigned stageBits(std::int32_t width, std::int32_t height)
{
    if (width < 0)
        throwOverflow("stage width", width, "the header's frame rectangle (it must not be negative)");
    if (height < 0)
        throwOverflow("stage height", height, "the header's frame rectangle (it must not be negative)");
    const std::int32_t larger = std::max(width, height);
    const unsigned bits = FSWFStream::fieldWidth(magnitude(larger), 1);
    if (bits > 31)
        throwOverflow("stage size", larger, "the header's frame rectangle (at most 31-bit fields)");
    // Stages that need fewer bits are still written with 16-bit fields, which keeps the header
    // size the same for all of them.
    return std::max(16u, bits);
}

} // namespace

std::size_t movieHeaderSize(std::int32_t width, std::int32_t height)
{
    const std::size_t rectBits = 5 + 4 * std::size_t{stageBits(width, height)};
    // Signature 3, version 1, length 4, the rectangle rounded up to whole bytes, rate 2 and frame
    // count 2. With 16-bit fields the rectangle is 69 bits, or 9 bytes, so the header is 21 bytes.
    return 3 + 1 + 4 + (rectBits + 7) / 8 + 2 + 2;
}

void writeMovieHeader(FSWFStream& out, std::uint64_t fileLength, std::int32_t width, std::int32_t height,
                      int framesPerSecond, std::size_t frameCount)
{
    const unsigned bits = stageBits(width, height);
    // Every check runs before the first byte, so a failure leaves out untouched.
    if (fileLength > 0xFFFFFFFFu)
        throwOverflow("movie length", static_cast<std::int64_t>(fileLength),
                      "the header's 32-bit file length");
    const std::uint8_t rate = checkedU8(framesPerSecond, "frame rate");
    const std::uint16_t frames = checkedU16(static_cast<std::int64_t>(frameCount), "movie frame count");

    out.writeU8('F');
    out.writeU8('W');
    out.writeU8('S');
    out.writeU8(kSwfVersion);
    out.writeU32(static_cast<std::uint32_t>(fileLength));
    // xmin and ymin are always 0, and the fields go in the order xmin, xmax, ymin, ymax.
    out.writeBits(bits, 5);
    out.writeBits(0, bits);
    out.writeBits(static_cast<std::uint32_t>(width), bits);
    out.writeBits(0, bits);
    out.writeBits(static_cast<std::uint32_t>(height), bits);
    // The rectangle is padded to a byte boundary before the byte-aligned frame rate.
    out.flushBits();
    out.writeU8(0); // fraction of the frame rate
    // The rate is an 8.8 value stored low byte first, so the whole frames per second come after
    // the zero fraction.
    out.writeU8(rate);
    out.writeU16(frames);
}

} // namespace flash

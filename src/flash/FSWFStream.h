// The one serialiser of the SWF writer: bit fields most significant bit first, little-endian
// integers, tag headers, and large payloads (JPEG data, compressed pixels) that are referenced from
// the stream instead of copied into it and go to the output only when the stream is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace flash {

class FSWFStream {
public:
    // A payload that sits before the completed byte `position`; the stream does not own it.
    struct LargeData {
        std::size_t position;
        const std::uint8_t* data;
        std::size_t size;
    };

    FSWFStream() = default;
    FSWFStream(FSWFStream&&) noexcept = default;
    FSWFStream& operator=(FSWFStream&&) noexcept = default;
    FSWFStream(const FSWFStream&) = delete;
    FSWFStream& operator=(const FSWFStream&) = delete;

    // The low `width` bits (0 to 32) of value, most significant first. Signed values are passed as
    // their two's complement; the caller has chosen a width they fit.
    void writeBits(std::uint32_t value, unsigned width);
    void writeU8(std::uint8_t value);
    void writeU16(std::uint16_t value);
    void writeU32(std::uint32_t value);
    // Bytes through the bit writer: an unaligned stream shifts them.
    void writeBytes(const std::uint8_t* data, std::size_t size);
    // Completes a partly filled byte with zero bits.
    void flushBits();
    bool isAligned() const { return freeBits_ == 8; }

    // Completed bytes plus attached payloads; the byte under assembly is not counted.
    std::size_t byteSize() const { return bytes_.size() + payloadBytes_; }

    // The payload must stay alive, unchanged, until the stream has been written. The stream must be
    // byte-aligned (std::logic_error otherwise).
    void attachLargeData(const std::uint8_t* data, std::size_t size);

    // Moves the other stream's completed bytes and payloads to the end of this one; its byte under
    // assembly is dropped (flush it first). The other stream is left empty. A stream with payloads
    // can only be appended to an aligned one.
    void appendStream(FSWFStream&& other);

    // A tag header (short when length is at most 62 and forceLong is off, else the 63 escape and a
    // 32-bit length), then the body when one is given.
    void writeTag(std::uint16_t code, std::uint32_t length, FSWFStream* body, bool forceLong = false);

    // The same for a body that writeBody(FSWFStream&) produces. Bytes are identical to building the
    // body in its own stream and appending it, but an aligned stream takes the body in place, so a
    // tag costs no buffer of its own.
    template <class WriteBody>
    void writeTagWith(std::uint16_t code, WriteBody&& writeBody, bool forceLong = false);

    // The whole stream with its payloads in order. writeToFile reports whether every byte was
    // accepted; copyToMemory needs byteSize() bytes at destination.
    bool writeToFile(std::FILE* file) const;
    void copyToMemory(std::uint8_t* destination) const;
    std::vector<std::uint8_t> toBytes() const;

    // 0 for 0, else the smallest n with value < 2^n.
    static unsigned unsignedBitCount(std::uint32_t value);
    // extra + unsignedBitCount(largestMagnitude): extra 1 for signed fields, 0 for unsigned ones.
    static unsigned fieldWidth(std::uint32_t largestMagnitude, unsigned extra);

private:
    struct TagMark {
        std::size_t headerAt;
        std::size_t payloadIndex;
        std::size_t payloadBytes;
    };
    TagMark openTag();
    void closeTag(std::uint16_t code, const TagMark& mark, bool forceLong);
    static std::uint32_t tagLength(std::size_t size);

    std::vector<std::uint8_t> bytes_; // completed bytes
    std::uint8_t current_ = 0;        // the byte under assembly
    unsigned freeBits_ = 8;           // free positions in it; 8 when aligned
    std::vector<LargeData> payloads_;
    std::size_t payloadBytes_ = 0;
};

// |value| as an unsigned magnitude (2^31 for the most negative value).
inline std::uint32_t magnitude(std::int32_t value)
{
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

template <class WriteBody>
void FSWFStream::writeTagWith(std::uint16_t code, WriteBody&& writeBody, bool forceLong)
{
    if (!isAligned()) {
        FSWFStream body;
        writeBody(body);
        body.flushBits();
        writeTag(code, tagLength(body.byteSize()), &body, forceLong);
        return;
    }
    const TagMark mark = openTag();
    writeBody(*this);
    flushBits();
    closeTag(code, mark, forceLong);
}

} // namespace flash

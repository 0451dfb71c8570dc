// The one serialiser of the SWF writer: bit fields most significant bit first, little-endian
// integers, tag headers, and large payloads (JPEG data, compressed pixels) that are referenced from
// the stream instead of copied into it and go to the output only when the stream is written.
//
// Bytes are kept in chunks that are never moved once the stream has gone past them, so a stream that
// grows for a whole movie never copies what it holds and keeps at most one partly used chunk beside
// its bytes. A tag written in place stays in one chunk.
#pragma once

#include "flash/FBitWriter.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace flash {

class FByteSink;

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
    void writeU8(std::uint8_t value) { writeBits(value, 8); }
    void writeU16(std::uint16_t value)
    {
        writeBits(static_cast<std::uint32_t>((value & 0xFFu) << 8 | value >> 8), 16);
    }
    void writeU32(std::uint32_t value);
    // Bytes through the bit writer: an unaligned stream shifts them.
    void writeBytes(const std::uint8_t* data, std::size_t size);
    // Completes a partly filled byte with zero bits.
    void flushBits()
    {
        if (pendingBits_ != 0)
            writeBits(0, 8 - pendingBits_);
    }
    bool isAligned() const { return pendingBits_ == 0; }

    // Completed bytes plus attached payloads; the byte under assembly is not counted.
    std::size_t byteSize() const { return chunkedBytes_ + used_ + payloadBytes_; }

    // The payload must stay alive, unchanged, until the stream has been written. The stream must be
    // byte-aligned (std::logic_error otherwise).
    void attachLargeData(const std::uint8_t* data, std::size_t size);

    // Moves the other stream's completed bytes and payloads to the end of this one; its byte under
    // assembly is dropped (flush it first). The other stream is left empty. A stream with payloads
    // can only be appended to an aligned one.
    void appendStream(FSWFStream&& other);
    // The same, copying: the other stream is left as it was.
    void appendCopy(const FSWFStream& other);

    // A tag without a body (ShowFrame, End): its short header alone.
    void writeEmptyTag(std::uint16_t code);
    // The header of a tag whose body of exactly `length` bytes the caller writes next (the short
    // header when length is at most 62). For bodies held elsewhere, such as a clip's recorded tags.
    void writeTagHeader(std::uint16_t code, std::uint32_t length);
    // Bytes a tag with a body of `length` bytes takes, header included.
    static std::size_t tagSize(std::size_t length);

    // A tag whose body writeBody(FSWFStream&) produces, with the short header when the body is at
    // most 62 bytes and forceLong is off, else the 63 escape and a 32-bit length. An aligned stream
    // takes the body in place, so a tag costs no buffer of its own; an unaligned one builds it apart
    // and shifts it in.
    template <class WriteBody>
    void writeTagWith(std::uint16_t code, WriteBody&& writeBody, bool forceLong = false);
    // A tag whose body is bit fields of at most kLargestShortBody bytes (the caller knows the bound),
    // written by writeBody(FBitWriter&) straight into the stream under a short header: one check for
    // room per tag instead of one per field.
    template <class WriteBody>
    void writeShortTag(std::uint16_t code, WriteBody&& writeBody);
    static constexpr std::size_t kLargestShortBody = 62;

    // The whole stream with its payloads in order, as pieces that point into the stream and its
    // payloads (valid while neither changes). writeToFile reports whether every byte was accepted;
    // copyToMemory needs byteSize() bytes at destination.
    void appendParts(std::vector<std::span<const std::uint8_t>>& parts) const;
    bool writeToFile(std::FILE* file) const;
    void copyToMemory(std::uint8_t* destination) const;
    std::vector<std::uint8_t> toBytes() const;
    // Writes the whole stream with its payloads into sink and empties it, keeping its buffer for
    // what follows. The stream must be byte-aligned, with no tag open (std::logic_error otherwise).
    void drainTo(FByteSink& sink);

    // 0 for 0, else the smallest n with value < 2^n.
    static unsigned unsignedBitCount(std::uint32_t value)
    {
        return static_cast<unsigned>(std::bit_width(value));
    }
    // extra + unsignedBitCount(largestMagnitude): extra 1 for signed fields, 0 for unsigned ones.
    static unsigned fieldWidth(std::uint32_t largestMagnitude, unsigned extra)
    {
        return extra + unsignedBitCount(largestMagnitude);
    }

private:
    // A tag header, then the body when one is given.
    void writeTag(std::uint16_t code, std::uint32_t length, FSWFStream* body, bool forceLong = false);

    struct TagMark {
        std::size_t headerAt; // in the current chunk, which a tag never leaves
        std::size_t payloadIndex;
        std::size_t payloadBytes;
        std::size_t headerRoom; // bytes kept for the header: short unless forced long
    };
    TagMark openTag(bool forceLong);
    void closeTag(std::uint16_t code, const TagMark& mark, bool forceLong);
    static std::uint32_t tagLength(std::size_t size);

    // Room for `size` more bytes, and the 8 bytes the bit writer stores at once.
    void reserve(std::size_t size)
    {
        if (capacity_ - used_ < size + kStoreSlack)
            grow(size);
    }
    void grow(std::size_t size);
    // Calls bytes(data, size) and payload(const LargeData&) for every piece in order.
    template <class Bytes, class Payload>
    void visit(Bytes&& bytes, Payload&& payload) const;

    static constexpr std::size_t kStoreSlack = 8;

    struct Chunk {
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t size;
    };
    std::vector<Chunk> chunks_;              // full chunks before the current one
    std::size_t chunkedBytes_ = 0;           // bytes in chunks_
    std::unique_ptr<std::uint8_t[]> buffer_; // the current chunk
    std::size_t used_ = 0;                   // completed bytes in it
    std::size_t capacity_ = 0;
    std::uint64_t pending_ = 0; // the bits of the byte under assembly, in the low bits
    unsigned pendingBits_ = 0;  // 0 to 7
    unsigned openTags_ = 0;     // tags written in place and not yet closed
    std::vector<LargeData> payloads_;
    std::size_t payloadBytes_ = 0;
};

// |value| as an unsigned magnitude (2^31 for the most negative value).
inline std::uint32_t magnitude(std::int32_t value)
{
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

inline void FSWFStream::writeBits(std::uint32_t value, unsigned width)
{
    reserve(0);
    // The pending bits and the new field in one accumulator of at most 7 + 32 bits. Its completed
    // bytes are stored at once, most significant first, by one 8-byte store (the bytes after them are
    // scratch that later writes overwrite).
    const std::uint64_t field = value & ((std::uint64_t{1} << width) - 1u);
    const std::uint64_t bits = pending_ << width | field;
    const unsigned count = pendingBits_ + width;
    if (count >= 8) {
        std::uint64_t word = bits << (64 - count);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        std::memcpy(buffer_.get() + used_, &word, sizeof word);
        used_ += count / 8;
    }
    pendingBits_ = count % 8;
    pending_ = bits & ((std::uint64_t{1} << pendingBits_) - 1u);
}

template <class WriteBody>
void FSWFStream::writeShortTag(std::uint16_t code, WriteBody&& writeBody)
{
    static_assert(FBitWriter::kSlack <= kStoreSlack);
    const auto header = [code](std::size_t length) {
        return static_cast<std::uint16_t>(static_cast<std::size_t>(code) << 6 | length);
    };
    if (!isAligned()) {
        std::uint8_t body[kLargestShortBody + FBitWriter::kSlack];
        FBitWriter bits(body);
        writeBody(bits);
        bits.flushBits();
        const std::size_t length = static_cast<std::size_t>(bits.finish() - body);
        writeU16(header(length));
        writeBytes(body, length);
        return;
    }
    reserve(2 + kLargestShortBody);
    std::uint8_t* const at = buffer_.get() + used_;
    FBitWriter bits(at + 2);
    writeBody(bits);
    bits.flushBits();
    const std::size_t length = static_cast<std::size_t>(bits.finish() - (at + 2));
    const std::uint16_t word = header(length);
    at[0] = static_cast<std::uint8_t>(word);
    at[1] = static_cast<std::uint8_t>(word >> 8);
    used_ += 2 + length;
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
    const TagMark mark = openTag(forceLong);
    writeBody(*this);
    flushBits();
    closeTag(code, mark, forceLong);
}

} // namespace flash

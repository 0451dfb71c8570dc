#include "flash/FSWFStream.h"

#include "flash/FErrors.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace flash {

namespace {
constexpr std::size_t kLongHeader = 6;
constexpr std::size_t kShortHeader = 2;
constexpr std::uint32_t kLargestShortLength = 62;
} // namespace

void FSWFStream::writeBits(std::uint32_t value, unsigned width)
{
    if (width == 0)
        return;
    // The bits already in the byte under assembly, then the new field, in one accumulator of at
    // most 7 + 32 bits; every completed byte leaves from the top.
    const std::uint64_t field = width == 32 ? value : value & ((std::uint32_t{1} << width) - 1u);
    const unsigned used = 8 - freeBits_;
    unsigned pending = used + width;
    const std::uint64_t bits = (std::uint64_t{current_} >> freeBits_) << width | field;
    while (pending >= 8) {
        pending -= 8;
        bytes_.push_back(static_cast<std::uint8_t>(bits >> pending));
    }
    current_ = static_cast<std::uint8_t>(bits << (8 - pending));
    freeBits_ = 8 - pending;
}

void FSWFStream::writeU8(std::uint8_t value)
{
    if (isAligned())
        bytes_.push_back(value);
    else
        writeBits(value, 8);
}

void FSWFStream::writeU16(std::uint16_t value)
{
    writeU8(static_cast<std::uint8_t>(value));
    writeU8(static_cast<std::uint8_t>(value >> 8));
}

void FSWFStream::writeU32(std::uint32_t value)
{
    writeU8(static_cast<std::uint8_t>(value));
    writeU8(static_cast<std::uint8_t>(value >> 8));
    writeU8(static_cast<std::uint8_t>(value >> 16));
    writeU8(static_cast<std::uint8_t>(value >> 24));
}

void FSWFStream::writeBytes(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    if (isAligned()) {
        bytes_.insert(bytes_.end(), data, data + size);
        return;
    }
    for (std::size_t i = 0; i < size; ++i)
        writeBits(data[i], 8);
}

void FSWFStream::flushBits()
{
    if (freeBits_ < 8) {
        bytes_.push_back(current_);
        current_ = 0;
        freeBits_ = 8;
    }
}

void FSWFStream::attachLargeData(const std::uint8_t* data, std::size_t size)
{
    // A payload goes out between whole bytes; inside a partly written byte it would land before bits
    // written ahead of it.
    if (!isAligned())
        throw std::logic_error("a large payload cannot be attached inside a partly written byte");
    payloads_.push_back({bytes_.size(), data, size});
    payloadBytes_ += size;
}

void FSWFStream::appendStream(FSWFStream&& other)
{
    std::size_t from = 0;
    for (const LargeData& payload : other.payloads_) {
        writeBytes(other.bytes_.data() + from, payload.position - from);
        attachLargeData(payload.data, payload.size);
        from = payload.position;
    }
    writeBytes(other.bytes_.data() + from, other.bytes_.size() - from);
    other.bytes_.clear();
    other.payloads_.clear();
    other.payloadBytes_ = 0;
    other.current_ = 0;
    other.freeBits_ = 8;
}

void FSWFStream::writeTag(std::uint16_t code, std::uint32_t length, FSWFStream* body, bool forceLong)
{
    const std::uint16_t shifted = static_cast<std::uint16_t>(code << 6);
    if (length <= kLargestShortLength && !forceLong) {
        writeU16(static_cast<std::uint16_t>(shifted | length));
    } else {
        writeU16(static_cast<std::uint16_t>(shifted | 63u));
        writeU32(length);
    }
    if (body != nullptr)
        appendStream(std::move(*body));
}

std::uint32_t FSWFStream::tagLength(std::size_t size)
{
    if (size > 0xFFFFFFFFu)
        throwOverflow("tag length", static_cast<std::int64_t>(size), "the 32-bit length of a tag header");
    return static_cast<std::uint32_t>(size);
}

FSWFStream::TagMark FSWFStream::openTag()
{
    const TagMark mark{bytes_.size(), payloads_.size(), payloadBytes_};
    bytes_.resize(bytes_.size() + kLongHeader); // room for the long header, filled in by closeTag
    return mark;
}

void FSWFStream::closeTag(std::uint16_t code, const TagMark& mark, bool forceLong)
{
    const std::size_t bodyStart = mark.headerAt + kLongHeader;
    const std::uint32_t length = tagLength(bytes_.size() - bodyStart + (payloadBytes_ - mark.payloadBytes));
    std::uint8_t* header = bytes_.data() + mark.headerAt;
    const std::uint16_t shifted = static_cast<std::uint16_t>(code << 6);
    if (length <= kLargestShortLength && !forceLong) {
        const std::uint16_t word = static_cast<std::uint16_t>(shifted | length);
        header[0] = static_cast<std::uint8_t>(word);
        header[1] = static_cast<std::uint8_t>(word >> 8);
        const std::size_t shift = kLongHeader - kShortHeader;
        std::memmove(header + kShortHeader, header + kLongHeader, bytes_.size() - bodyStart);
        bytes_.resize(bytes_.size() - shift);
        for (std::size_t i = mark.payloadIndex; i < payloads_.size(); ++i)
            payloads_[i].position -= shift;
    } else {
        const std::uint16_t word = static_cast<std::uint16_t>(shifted | 63u);
        header[0] = static_cast<std::uint8_t>(word);
        header[1] = static_cast<std::uint8_t>(word >> 8);
        for (int i = 0; i < 4; ++i)
            header[2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
}

bool FSWFStream::writeToFile(std::FILE* file) const
{
    auto put = [file](const std::uint8_t* data, std::size_t size) {
        return size == 0 || std::fwrite(data, 1, size, file) == size;
    };
    std::size_t cursor = 0;
    for (const LargeData& payload : payloads_) {
        if (!put(bytes_.data() + cursor, payload.position - cursor) || !put(payload.data, payload.size))
            return false;
        cursor = payload.position;
    }
    return put(bytes_.data() + cursor, bytes_.size() - cursor);
}

void FSWFStream::copyToMemory(std::uint8_t* destination) const
{
    auto put = [&destination](const std::uint8_t* data, std::size_t size) {
        if (size != 0)
            std::memcpy(destination, data, size);
        destination += size;
    };
    std::size_t cursor = 0;
    for (const LargeData& payload : payloads_) {
        put(bytes_.data() + cursor, payload.position - cursor);
        put(payload.data, payload.size);
        cursor = payload.position;
    }
    put(bytes_.data() + cursor, bytes_.size() - cursor);
}

std::vector<std::uint8_t> FSWFStream::toBytes() const
{
    std::vector<std::uint8_t> out(byteSize());
    copyToMemory(out.data());
    return out;
}

unsigned FSWFStream::unsignedBitCount(std::uint32_t value)
{
    return static_cast<unsigned>(std::bit_width(value));
}

unsigned FSWFStream::fieldWidth(std::uint32_t largestMagnitude, unsigned extra)
{
    return extra + unsignedBitCount(largestMagnitude);
}

} // namespace flash

/*
 * Implements the byte and bit reads of BitReader over one span. Byte reads discard any partly used
 * bit byte, and multi-byte values are built low byte first from u8. Bit fields pull whole bytes
 * into a buffer and hand out their bits from the top down. A read that runs out sets the overrun
 * flag and yields zeros or a shortened result instead of going further.
 */
#include "render/BitReader.h"

#include <bit>
#include <cstring>

namespace render {

std::uint8_t BitReader::u8()
{
    // Any byte read restarts bit reading, so a later bits() call begins at a fresh byte.
    bitCount_ = 0;
    if (pos_ >= data_.size()) {
        overrun_ = true;
        return 0;
    }
    return data_[pos_++];
}

std::uint16_t BitReader::u16()
{
    // Reading the low byte in its own statement fixes the order of the two reads, which a single
    // expression would leave unspecified.
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
}

std::uint32_t BitReader::u32()
{
    const std::uint32_t low = u16();
    return low | (std::uint32_t{u16()} << 16);
}

double BitReader::f32()
{
    return static_cast<double>(std::bit_cast<float>(u32()));
}

double BitReader::f64Swapped()
{
    // The high word is stored first: the words 0x3FF00000 then 0 give the bits 0x3FF0000000000000,
    // which is 1.0.
    const std::uint64_t high = u32();
    const std::uint64_t low = u32();
    return std::bit_cast<double>(high << 32 | low);
}

std::uint32_t BitReader::bits(unsigned count)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (bitCount_ == 0) {
            if (pos_ >= data_.size()) {
                overrun_ = true;
                // An overrun returns 0 and drops the bits already gathered.
                return 0;
            }
            bitBuffer_ = data_[pos_++];
            bitCount_ = 8;
        }
        --bitCount_;
        // With the buffered byte 0xA0 and count 3, the bits 1, 0, 1 give value 5.
        value = value << 1 | ((bitBuffer_ >> bitCount_) & 1U);
    }
    return static_cast<std::uint32_t>(value);
}

std::int32_t BitReader::sbits(unsigned count)
{
    if (count == 0)
        return 0;
    const std::uint32_t raw = bits(count);
    // At 32 bits the raw value already holds the sign bit, so a plain cast gives it.
    if (count >= 32)
        return static_cast<std::int32_t>(raw);
    const std::uint32_t sign = 1U << (count - 1);
    // Sign extension: count 4 and raw 14 (1110) give sign 8 and (14 ^ 8) - 8 = -2.
    return static_cast<std::int32_t>((raw ^ sign) - sign);
}

std::string BitReader::string()
{
    bitCount_ = 0;
    const std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != 0)
        ++pos_;
    std::string text(reinterpret_cast<const char*>(data_.data() + start), pos_ - start);
    if (pos_ < data_.size())
        ++pos_;
    else
        overrun_ = true;
    return text;
}

std::span<const std::uint8_t> BitReader::bytes(std::size_t n)
{
    bitCount_ = 0;
    // A short read is clipped to what remains rather than failing.
    if (n > remaining()) {
        overrun_ = true;
        n = remaining();
    }
    const auto part = data_.subspan(pos_, n);
    pos_ += n;
    return part;
}

std::span<const std::uint8_t> BitReader::rest()
{
    return bytes(remaining());
}

} // namespace render

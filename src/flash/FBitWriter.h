// Bit fields written straight into memory that the caller has made room for: the fields of a small
// record (a placement, a matrix, a color transform) go out without a capacity check or a call per
// field. Fields are written most significant bit first, as FSWFStream writes them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace flash {

class FBitWriter {
public:
    // Room for the record's bytes and kSlack more must follow `at`.
    static constexpr std::size_t kSlack = 4;

    explicit FBitWriter(std::uint8_t* at) : at_(at) {}

    // The low `width` bits (0 to 32) of value; signed values are passed as their two's complement.
    void writeBits(std::uint32_t value, unsigned width)
    {
        const std::uint64_t field = value & ((std::uint64_t{1} << width) - 1u);
        bits_ = bits_ << width | field;
        count_ += width;
        if (count_ >= 32) {
            count_ -= 32;
            store(static_cast<std::uint32_t>(bits_ >> count_));
            at_ += 4;
        }
    }
    void writeU8(std::uint8_t value) { writeBits(value, 8); }
    void writeU16(std::uint16_t value)
    {
        writeBits(static_cast<std::uint32_t>((value & 0xFFu) << 8 | value >> 8), 16);
    }
    // Completes a partly filled byte with zero bits.
    void flushBits() { writeBits(0, (8 - count_ % 8) % 8); }

    // Stores the whole bytes still held (call after flushBits) and answers where the record ends.
    std::uint8_t* finish()
    {
        if (count_ != 0)
            store(static_cast<std::uint32_t>(bits_ << (32 - count_)));
        at_ += count_ / 8;
        count_ = 0;
        return at_;
    }

private:
    void store(std::uint32_t word)
    {
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap32(word);
        std::memcpy(at_, &word, sizeof word);
    }

    std::uint8_t* at_;
    std::uint64_t bits_ = 0; // the fields not yet stored are its low count_ bits
    unsigned count_ = 0;     // 0 to 31 between calls
};

} // namespace flash

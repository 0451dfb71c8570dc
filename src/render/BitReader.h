// Reads the little-endian bytes and the big-endian bit fields of SWF records from bytes held in
// memory. Nothing is ever read past the end: a read that would go past it answers zeros and marks
// the reader as overrun, which the record readers check once at the end of a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace render {

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32();
    // An 8.8 fixed-point number.
    double fixed8() { return s16() / 256.0; }
    // A 32-bit IEEE float, as SWF stores it (little-endian).
    double f32();
    // A 64-bit IEEE double with its halves swapped, as the action Push stores it.
    double f64Swapped();

    // Unsigned and signed bit fields of up to 32 bits, most significant bit first.
    std::uint32_t bits(unsigned count);
    std::int32_t sbits(unsigned count);
    bool flag() { return bits(1) != 0; }
    // A signed 16.16 fixed-point bit field of `count` bits.
    double fbits(unsigned count) { return sbits(count) / 65536.0; }
    // Drops the rest of the current byte's bits.
    void align() { bitCount_ = 0; }

    // The bytes up to the next zero byte (which is skipped); the rest when there is no zero byte
    // (marked as overrun).
    std::string string();
    // The next n bytes (fewer, and marked as overrun, when fewer remain).
    std::span<const std::uint8_t> bytes(std::size_t n);
    // Everything after the current byte.
    std::span<const std::uint8_t> rest();
    void skip(std::size_t n) { bytes(n); }

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    // Whether a read went past the end.
    bool overrun() const { return overrun_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::uint32_t bitBuffer_ = 0;
    unsigned bitCount_ = 0;
    bool overrun_ = false;
};

} // namespace render

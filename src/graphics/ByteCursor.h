// A read position over bytes held in memory. Every read is checked against the end: nothing is
// ever read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace graphics {

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t remaining() const { return data_.size() - pos_; }
    std::size_t position() const { return pos_; }

    // The next byte, or -1 at the end.
    int byte() { return pos_ < data_.size() ? data_[pos_++] : -1; }

    // Copies n bytes and moves past them; false (and nothing moved) when fewer remain.
    bool read(std::uint8_t* out, std::size_t n)
    {
        if (n > remaining())
            return false;
        if (n != 0)
            std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }

    // Moves past n bytes; false (and nothing moved) when fewer remain.
    bool skip(std::size_t n)
    {
        if (n > remaining())
            return false;
        pos_ += n;
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

} // namespace graphics

// Where a movie's bytes go while the movie is being made: appended in order, with a few bytes that
// were written early (a length, a count) patched once they are known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace flash {

class FByteSink {
public:
    virtual ~FByteSink() = default;
    FByteSink(const FByteSink&) = delete;
    FByteSink& operator=(const FByteSink&) = delete;

    void write(std::span<const std::uint8_t> bytes)
    {
        if (bytes.empty())
            return;
        put(bytes);
        written_ += bytes.size();
    }
    // Replaces bytes written before, at offset (counted from the first byte written).
    virtual void patch(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    // Bytes written so far: the offset of the next one.
    std::uint64_t position() const { return written_; }

protected:
    FByteSink() = default;
    virtual void put(std::span<const std::uint8_t> bytes) = 0;

private:
    std::uint64_t written_ = 0;
};

// The bytes held in memory.
class FMemorySink final : public FByteSink {
public:
    FMemorySink() = default;
    void patch(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

protected:
    void put(std::span<const std::uint8_t> bytes) override;

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace flash

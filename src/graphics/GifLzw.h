// The pieces of a GIF image's compressed data: the data sub-blocks that carry it, and the
// variable-length LZW decoder (as described in the published GIF89a document) that reads codes
// from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/ByteCursor.h"

namespace graphics {

// A sequence of data sub-blocks: a length byte (0 ends the sequence), then that many bytes.
class SubBlockReader {
public:
    explicit SubBlockReader(ByteCursor& in) : in_(in) {}

    // The next data byte; -1 once the sequence has ended or the file gave out (the latter with
    // its diagnostic written).
    int nextByte();

    // Reads one whole block into `out` (room for 255 bytes): its length, 0 at the end of the
    // sequence, -1 when the file gave out. Only at a block boundary.
    int readBlock(std::uint8_t* out);

    // Reads and drops the remaining blocks up to the terminating empty block.
    void skipRest();

    bool ended() const { return ended_; }
    bool failed() const { return failed_; }

private:
    bool nextBlock();

    ByteCursor& in_;
    std::uint8_t block_[255] = {};
    int length_ = 0;
    int pos_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

class LzwDecoder {
public:
    enum class Stop { None, EndCode, OutOfData, Corrupt };

    static constexpr int kMaxCodes = 4096;
    static constexpr int kStackSize = 0x8000;

    // minCodeSize is the byte that precedes the image's data sub-blocks. Above 11 the code table
    // cannot hold the clear code and the decoder stops before its first value.
    LzwDecoder(SubBlockReader& blocks, int minCodeSize, bool verbose);

    // The next decoded value (a color index, possibly beyond the color map), or -1 once the data
    // has stopped; stop() tells why.
    int next();

    // Reads the remaining codes up to the end code without expanding them.
    void skipToEnd();

    Stop stop() const { return stop_; }

private:
    bool reset();
    int readCode();
    void addEntry(int prefix, int suffix);
    bool push(std::uint16_t value);
    // A code or stack position (never negative) as an index into the tables.
    static std::size_t at(int position) { return static_cast<std::size_t>(position); }

    SubBlockReader& blocks_;
    const int minCodeSize_;
    const bool verbose_;
    int clear_ = 0;
    int end_ = 0;
    int width_ = 0;
    int limit_ = 0;
    int nextFree_ = 0;
    bool afterClear_ = true;
    int oldCode_ = 0;
    int firstValue_ = 0;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    Stop stop_ = Stop::None;
    std::array<std::uint16_t, kMaxCodes> prefix_{};
    std::array<std::uint16_t, kMaxCodes> suffix_{};
    std::array<std::uint16_t, kStackSize> stack_{};
    int sp_ = 0;
};

} // namespace graphics

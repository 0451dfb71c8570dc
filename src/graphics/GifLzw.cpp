/*
 * Decodes a GIF image's LZW data. SubBlockReader turns the length-prefixed sub-blocks into one
 * byte stream, and LzwDecoder packs those bytes into codes of growing width. Each code is expanded
 * through the prefix and suffix tables onto a stack, and the values are handed out one per call.
 * Once the reader has ended or failed it reads nothing more; the decoder holds it by reference, so
 * the reader must outlive decoding.
 */
#include "graphics/GifLzw.h"

#include <algorithm>

#include "graphics/GifDiagnostics.h"

namespace graphics {

bool SubBlockReader::nextBlock()
{
    // -1 means the file ended before the length byte; 0 is the terminating empty block.
    const int size = in_.byte();
    if (size < 0) {
        gifMessage("error in getting DataBlock size\n");
        failed_ = true;
        return false;
    }
    if (size == 0) {
        ended_ = true;
        return false;
    }
    if (!in_.read(block_, static_cast<std::size_t>(size))) {
        gifMessage("error in reading DataBlock\n");
        failed_ = true;
        return false;
    }
    length_ = size;
    pos_ = 0;
    return true;
}

int SubBlockReader::nextByte()
{
    // Refills when the current block is used up; after the end or a failure it returns -1.
    while (pos_ == length_) {
        if (ended_ || failed_ || !nextBlock())
            return -1;
    }
    return block_[pos_++];
}

int SubBlockReader::readBlock(std::uint8_t* out)
{
    if (ended_)
        return 0;
    // After nextBlock fails, failed_ tells an exhausted file (-1) from the terminator (0).
    if (failed_ || !nextBlock())
        return failed_ ? -1 : 0;
    std::copy_n(block_, length_, out);
    pos_ = length_;
    return length_;
}

void SubBlockReader::skipRest()
{
    pos_ = length_;
    while (!ended_ && !failed_ && nextBlock())
        pos_ = length_;
}

LzwDecoder::LzwDecoder(SubBlockReader& blocks, int minCodeSize, bool verbose)
    : blocks_(blocks), minCodeSize_(minCodeSize), verbose_(verbose)
{
    // The data starts as if a clear code had just been read.
    if (!reset())
        stop_ = Stop::Corrupt;
}

bool LzwDecoder::reset()
{
    if (minCodeSize_ > 11)
        return false;
    if (clear_ == 0) {
        // First use: entries below the clear code stand for themselves, the rest are empty.
        clear_ = 1 << minCodeSize_;
        end_ = clear_ + 1;
        for (int i = 0; i < clear_; ++i)
            suffix_[at(i)] = static_cast<std::uint16_t>(i);
    } else {
        // Only the entries made since the last reset need emptying again.
        for (int i = clear_ + 2; i < nextFree_; ++i)
            prefix_[at(i)] = suffix_[at(i)] = 0;
    }
    width_ = minCodeSize_ + 1;
    limit_ = 2 * clear_;
    // With minCodeSize 8: clear is 256, end is 257, codes are 9 bits wide up to 512, and the first
    // free entry is 258.
    nextFree_ = clear_ + 2;
    afterClear_ = true;
    return true;
}

int LzwDecoder::readCode()
{
    while (bitCount_ < width_) {
        const int b = blocks_.nextByte();
        if (b < 0)
            return -1;
        // Bytes join above the bits already held, so codes come out low bits first.
        bits_ |= static_cast<std::uint32_t>(b) << bitCount_;
        bitCount_ += 8;
    }
    const int code = static_cast<int>(bits_ & ((1u << width_) - 1));
    bits_ >>= width_;
    bitCount_ -= width_;
    return code;
}

void LzwDecoder::addEntry(int prefix, int suffix)
{
    if (nextFree_ >= kMaxCodes)
        return;
    prefix_[at(nextFree_)] = static_cast<std::uint16_t>(prefix);
    suffix_[at(nextFree_)] = static_cast<std::uint16_t>(suffix);
    ++nextFree_;
    // When nextFree reaches 512 with limit 512, the limit becomes 1024 and codes widen to 10 bits;
    // widening stops at 12 bits.
    if (nextFree_ >= limit_ && limit_ < kMaxCodes) {
        limit_ *= 2;
        ++width_;
    }
}

bool LzwDecoder::push(std::uint16_t value)
{
    if (sp_ >= kStackSize) {
        gifMessage("circular table STACK OVERFLOW!\n");
        stop_ = Stop::Corrupt;
        sp_ = 0;
        return false;
    }
    stack_[at(sp_++)] = value;
    return true;
}

int LzwDecoder::next()
{
    // Values are pushed last to first, so pops give each string in order.
    if (sp_ > 0)
        return stack_[at(--sp_)];
    while (stop_ == Stop::None) {
        int code = readCode();
        if (code < 0) {
            if (verbose_)
                gifMessage("ran off the end of input bits\n");
            stop_ = Stop::OutOfData;
            break;
        }
        if (code == clear_) {
            reset();
            continue;
        }
        if (code == end_) {
            stop_ = Stop::EndCode;
            break;
        }
        // The first code after a clear is a plain value: it is output as it is and adds no entry.
        if (afterClear_) {
            afterClear_ = false;
            oldCode_ = firstValue_ = code;
            return code;
        }
        const int inCode = code;
        // Example with clear 4: after code 1, the undefined code 6 pushes 1, expands code 1 to
        // another 1, and defines entry 6 as 1 followed by 1.
        if (code >= nextFree_) {
            // The code being defined right now: the previous string and its own first value.
            if (!push(static_cast<std::uint16_t>(firstValue_)))
                break;
            code = oldCode_;
        }
        while (code >= clear_) {
            if (!push(suffix_[at(code)]))
                return -1;
            // A code that is its own prefix would loop forever, so decoding stops as corrupt.
            if (code == prefix_[at(code)]) {
                gifMessage("circular table entry BIG ERROR\n");
                stop_ = Stop::Corrupt;
                sp_ = 0;
                return -1;
            }
            code = prefix_[at(code)];
        }
        firstValue_ = suffix_[at(code)];
        if (!push(static_cast<std::uint16_t>(firstValue_)))
            break;
        // The new entry is the previous string plus the first value of this string.
        addEntry(oldCode_, firstValue_);
        oldCode_ = inCode;
        return stack_[at(--sp_)];
    }
    return -1;
}

void LzwDecoder::skipToEnd()
{
    sp_ = 0;
    while (stop_ == Stop::None) {
        const int code = readCode();
        if (code < 0) {
            stop_ = Stop::OutOfData;
        } else if (code == clear_) {
            reset();
        } else if (code == end_) {
            stop_ = Stop::EndCode;
        } else if (afterClear_) {
            afterClear_ = false;
        } else {
            // Entries are still counted, without content, so the code widths keep step with the
            // data.
            addEntry(0, 0);
        }
    }
}

} // namespace graphics

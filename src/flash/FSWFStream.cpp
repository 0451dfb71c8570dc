/*
 * Builds a byte stream from chunks. Full chunks are kept in chunks_, and the current chunk is
 * buffer_, holding used_ bytes. Large payloads are recorded by position and pointer rather than
 * copied, and visit splices them back in; appendCopy, appendParts, writeToFile, copyToMemory and
 * drainTo all output through it. Tags are written either with a known length (writeTag) or in
 * place with openTag and closeTag, which reserve a short header and widen it if the body turns out
 * long. While a tag is open the current chunk grows instead of being split, so a tag's header and
 * body stay in one buffer.
 */
#include "flash/FSWFStream.h"

#include "flash/FByteSink.h"
#include "flash/FErrors.h"

#include <algorithm>
#include <stdexcept>

namespace flash {

namespace {
constexpr std::size_t kLongHeader = 6;
constexpr std::size_t kShortHeader = 2;
constexpr std::uint32_t kLargestShortLength = FSWFStream::kLargestShortBody;
// Chunks start small, so that the many small streams (a shape, a button's records) stay small, and
// double up to a size beyond which a long stream gains nothing from larger ones.
constexpr std::size_t kFirstChunk = 256;
// Chunk sizes double from 256 up to this 64 KiB cap.
constexpr std::size_t kLargestChunk = std::size_t{1} << 16;

std::unique_ptr<std::uint8_t[]> allocate(std::size_t size)
{
    // The bytes are left uninitialised; only the first used_ bytes of a buffer are ever read.
    return std::make_unique_for_overwrite<std::uint8_t[]>(size);
}
} // namespace

void FSWFStream::grow(std::size_t size)
{
    const std::size_t needed = size + kStoreSlack;
    // A new chunk is started only when no tag is open, and only when the current one has bytes, so
    // no empty chunk is stored.
    if (openTags_ == 0 && used_ > 0) {
        // The current chunk is complete: the next one starts here. The byte under assembly lives in
        // pending_, so nothing needs to move.
        const std::size_t next = std::min(capacity_ * 2, kLargestChunk);
        chunks_.push_back({std::move(buffer_), used_});
        chunkedBytes_ += used_;
        // Sizes go 256, 512 and so on up to 65536 and then stay there, except that a single larger
        // request gets a chunk of exactly the size it needs.
        capacity_ = std::max(next, needed);
        buffer_ = allocate(capacity_);
        used_ = 0;
        return;
    }
    // A tag written in place must stay in one chunk: this one grows.
    const std::size_t larger = std::max({capacity_ * 2, used_ + needed, kFirstChunk});
    auto replacement = allocate(larger);
    // An empty buffer may not have been allocated yet, so it is not copied.
    if (used_ != 0)
        std::memcpy(replacement.get(), buffer_.get(), used_);
    buffer_ = std::move(replacement);
    capacity_ = larger;
}

void FSWFStream::writeU32(std::uint32_t value)
{
    // Little-endian: the low half goes first.
    writeU16(static_cast<std::uint16_t>(value));
    writeU16(static_cast<std::uint16_t>(value >> 16));
}

void FSWFStream::writeBytes(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    if (isAligned()) {
        reserve(size);
        std::memcpy(buffer_.get() + used_, data, size);
        used_ += size;
        return;
    }
    // In the middle of a partly written byte, each byte goes through writeBits so that it follows
    // the pending bits.
    for (std::size_t i = 0; i < size; ++i)
        writeBits(data[i], 8);
}

void FSWFStream::attachLargeData(const std::uint8_t* data, std::size_t size)
{
    // A payload goes out between whole bytes; inside a partly written byte it would land before bits
    // written ahead of it.
    if (!isAligned())
        throw std::logic_error("a large payload cannot be attached inside a partly written byte");
    // The position counts only the stream's own bytes (earlier chunks plus used_), not earlier
    // payloads. payloadBytes_ carries their total for the sizes.
    payloads_.push_back({chunkedBytes_ + used_, data, size});
    payloadBytes_ += size;
}

template <class Bytes, class Payload>
void FSWFStream::visit(Bytes&& bytes, Payload&& payload) const
{
    auto payloadIt = payloads_.begin();
    std::size_t start = 0; // of the chunk, among the stream's own bytes
    auto chunk = [&](const std::uint8_t* data, std::size_t size) {
        std::size_t from = 0;
        // A payload at position p inside a chunk goes out after the bytes before it. For a chunk
        // starting at 0 with 10 bytes and a payload at 4, this gives bytes 0 to 4, the payload,
        // then bytes 4 to 10. A payload at the very end of a chunk goes out with that chunk.
        for (; payloadIt != payloads_.end() && payloadIt->position <= start + size; ++payloadIt) {
            const std::size_t at = payloadIt->position - start;
            if (at > from)
                bytes(data + from, at - from);
            from = at;
            payload(*payloadIt);
        }
        if (size > from)
            bytes(data + from, size - from);
        start += size;
    };
    for (const Chunk& c : chunks_)
        chunk(c.data.get(), c.size);
    // The current buffer is visited last, so payloads attached after its last byte are emitted
    // here.
    chunk(buffer_.get(), used_);
}

void FSWFStream::appendStream(FSWFStream&& other)
{
    appendCopy(other);
    // The source is reset to an empty stream. Its payloads are still referenced by pointer from
    // this stream, so their data must outlive it.
    other = FSWFStream();
}

void FSWFStream::appendCopy(const FSWFStream& other)
{
    other.visit([this](const std::uint8_t* data, std::size_t size) { writeBytes(data, size); },
                [this](const LargeData& p) { attachLargeData(p.data, p.size); });
}

void FSWFStream::writeTag(std::uint16_t code, std::uint32_t length, FSWFStream* body, bool forceLong)
{
    // The tag code goes in the upper 10 bits and the length in the lower 6. A length field of 63
    // marks the long form, which is followed by a 32-bit length.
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

void FSWFStream::writeEmptyTag(std::uint16_t code)
{
    writeTag(code, 0, nullptr);
}

void FSWFStream::writeTagHeader(std::uint16_t code, std::uint32_t length)
{
    writeTag(code, length, nullptr);
}

std::size_t FSWFStream::tagSize(std::size_t length)
{
    // The same choice writeTag makes when the long form is not forced.
    return (length <= kLargestShortLength ? kShortHeader : kLongHeader) + length;
}

std::uint32_t FSWFStream::tagLength(std::size_t size)
{
    if (size > 0xFFFFFFFFu)
        throwOverflow("tag length", static_cast<std::int64_t>(size), "the 32-bit length of a tag header");
    return static_cast<std::uint32_t>(size);
}

FSWFStream::TagMark FSWFStream::openTag(bool forceLong)
{
    // Most tags are short: room for the short header, widened in closeTag when the body is long.
    const std::size_t room = forceLong ? kLongHeader : kShortHeader;
    reserve(room);
    // The mark records how many payloads and payload bytes existed before the body, so closeTag
    // counts only what was attached inside the tag.
    const TagMark mark{used_, payloads_.size(), payloadBytes_, room};
    used_ += room;
    // While openTags_ is nonzero, grow enlarges the current chunk rather than splitting it. This
    // keeps headerAt a valid index into buffer_.
    ++openTags_;
    return mark;
}

void FSWFStream::closeTag(std::uint16_t code, const TagMark& mark, bool forceLong)
{
    const std::size_t bodyStart = mark.headerAt + mark.headerRoom;
    // The body length is the bytes in the buffer after the reserved header plus the payload bytes
    // attached since openTag.
    const std::uint32_t length = tagLength(used_ - bodyStart + (payloadBytes_ - mark.payloadBytes));
    const std::uint16_t shifted = static_cast<std::uint16_t>(code << 6);
    if (length <= kLargestShortLength && !forceLong) {
        const std::uint16_t word = static_cast<std::uint16_t>(shifted | length);
        buffer_[mark.headerAt] = static_cast<std::uint8_t>(word);
        buffer_[mark.headerAt + 1] = static_cast<std::uint8_t>(word >> 8);
        --openTags_;
        return;
    }
    // A 2-byte header must widen to 6. For example, a header at 10 with a body at 12 to 112 moves
    // the body to 16 to 116.
    if (mark.headerRoom != kLongHeader) {
        // A long body after all: it moves up to make room for the long header (the tag stays in
        // this chunk, which may grow for it).
        const std::size_t shift = kLongHeader - mark.headerRoom;
        reserve(shift);
        std::memmove(buffer_.get() + bodyStart + shift, buffer_.get() + bodyStart, used_ - bodyStart);
        used_ += shift;
        // Payloads attached inside the body move with it, since their positions index the stream's
        // own bytes.
        for (std::size_t i = mark.payloadIndex; i < payloads_.size(); ++i)
            payloads_[i].position += shift;
    }
    --openTags_;
    std::uint8_t* header = buffer_.get() + mark.headerAt;
    const std::uint16_t word = static_cast<std::uint16_t>(shifted | 63u);
    header[0] = static_cast<std::uint8_t>(word);
    header[1] = static_cast<std::uint8_t>(word >> 8);
    // The 32-bit length follows the code word, low byte first.
    for (int i = 0; i < 4; ++i)
        header[2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

void FSWFStream::appendParts(std::vector<std::span<const std::uint8_t>>& parts) const
{
    visit([&](const std::uint8_t* data, std::size_t size) { parts.emplace_back(data, size); },
          [&](const LargeData& p) {
              // Zero-size payloads add no part.
              if (p.size != 0)
                  parts.emplace_back(p.data, p.size);
          });
}

bool FSWFStream::writeToFile(std::FILE* file) const
{
    bool ok = true;
    auto put = [&](const std::uint8_t* data, std::size_t size) {
        // After the first failed or short write, later writes are skipped, and the whole call
        // reports failure.
        ok = ok && (size == 0 || std::fwrite(data, 1, size, file) == size);
    };
    visit(put, [&](const LargeData& p) { put(p.data, p.size); });
    return ok;
}

void FSWFStream::copyToMemory(std::uint8_t* destination) const
{
    auto put = [&destination](const std::uint8_t* data, std::size_t size) {
        if (size != 0)
            std::memcpy(destination, data, size);
        destination += size;
    };
    visit(put, [&](const LargeData& p) { put(p.data, p.size); });
}

void FSWFStream::drainTo(FByteSink& sink)
{
    // Draining only between whole tags ensures no header still awaits patching and no pending bits
    // are left behind in the stream.
    if (!isAligned() || openTags_ != 0)
        throw std::logic_error("a stream is drained between whole tags");
    visit(
        [&sink](const std::uint8_t* data, std::size_t size) {
            sink.write({data, size});
        },
        [&sink](const LargeData& p) {
            sink.write({p.data, p.size});
        });
    // After draining, the stream is empty and can take more tags; buffer_ keeps its capacity.
    chunks_.clear();
    chunkedBytes_ = 0;
    used_ = 0;
    payloads_.clear();
    payloadBytes_ = 0;
}

std::vector<std::uint8_t> FSWFStream::toBytes() const
{
    // byteSize sizes the vector, and copyToMemory fills it with the stream's own bytes and its
    // payloads in order.
    std::vector<std::uint8_t> out(byteSize());
    copyToMemory(out.data());
    return out;
}

} // namespace flash

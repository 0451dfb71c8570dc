/*
 * Writes a movie clip as one DefineSprite tag whose timeline is recorded piece by piece. The clip
 * moves from Held through Waiting and Writing to Finished. With no sink it keeps its bytes, and
 * writeTo, tagSize and appendParts emit them. After startOutput it waits while its body still fits
 * the short header. Once the body is too long, it writes a long header with placeholder length and
 * frame count, and its timeline then streams into the sink. finish either writes a waiting clip
 * whole or appends End and patches both placeholders in place.
 */
#include "flash/FSprite.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"

#include <array>
#include <stdexcept>

namespace flash {

namespace {
// Two bytes of character id, then two bytes of frame count.
constexpr std::size_t kIdAndFrameCount = 4;
// The End tag is a short header with an empty body.
constexpr std::size_t kEndTag = 2;
// The long header is the 16-bit code-and-length word, then a 32-bit length.
constexpr std::size_t kLongHeader = 6;

// Throws instead of truncating a length that has no room in the 32-bit header field.
std::uint32_t checkedLength(std::uint64_t length)
{
    if (length > 0xFFFFFFFFu)
        throwOverflow("tag length", static_cast<std::int64_t>(length), "the 32-bit length of a tag header");
    return static_cast<std::uint32_t>(length);
}
} // namespace

void FDTSprite::throwFinished()
{
    throw std::logic_error("nothing can be added to a clip that has finished");
}

void FDTSprite::checkHeld() const
{
    if (written_)
        throw std::logic_error("a clip that has written itself to its sink holds no bytes");
}

std::size_t FDTSprite::bodySize() const
{
    // For example, a timeline of 100 bytes gives a body of 4 + 100 + 2 = 106 bytes.
    return kIdAndFrameCount + timeline_.byteSize() + kEndTag;
}

std::size_t FDTSprite::tagSize() const
{
    checkHeld();
    // The header size depends on the body size, so both are worked out from the current timeline.
    return FSWFStream::tagSize(bodySize());
}

void FDTSprite::writeHead(FSWFStream& out) const
{
    // The frame count is checked before the header goes out, so an overflow leaves the stream
    // untouched.
    const std::uint16_t frames =
        checkedU16(static_cast<std::int64_t>(timeline_.frameCount()), "sprite frame count");
    out.writeTagHeader(tag::DefineSprite, checkedLength(bodySize()));
    out.writeU16(characterId());
    out.writeU16(frames);
}

void FDTSprite::writeTo(FSWFStream& out) const
{
    checkHeld();
    writeHead(out);
    timeline_.writeTo(out);
    out.writeEmptyTag(tag::End);
}

void FDTSprite::appendParts(FByteParts& parts) const
{
    checkHeld();
    FSWFStream& head = parts.scratch();
    writeHead(head);
    parts.add(head);
    timeline_.appendParts(parts);
    FSWFStream& end = parts.scratch();
    end.writeEmptyTag(tag::End);
    parts.add(end);
}

void FDTSprite::startOutput(FByteSink& sink)
{
    // A second call, or a call after finish, throws; only a held clip can start.
    if (state_ != State::Held)
        throw std::logic_error("a clip is given its sink once, before it finishes");
    sink_ = &sink;
    state_ = State::Waiting;
    // A clip that is already past the short limit begins writing at once.
    startWhenLong();
}

void FDTSprite::startWhenLong()
{
    // The header's form follows the final length: a clip goes out before it is complete only once it
    // is sure to need the long header. Its length and frame count are filled in when it finishes.
    if (bodySize() <= FSWFStream::kLargestShortBody)
        return;
    FSWFStream head;
    // This length is a placeholder; finish overwrites it with the measured one.
    head.writeTagHeader(tag::DefineSprite, checkedLength(bodySize()));
    head.writeU16(characterId());
    // The frame count placeholder is patched in finish.
    head.writeU16(0);
    // bodyAt_ marks the first byte after the 6-byte header: the length field lies in the 4 bytes
    // before it, and the frame count lies 2 bytes into it.
    bodyAt_ = sink_->position() + kLongHeader;
    head.drainTo(*sink_);
    state_ = State::Writing;
    // From here checkHeld makes tagSize, writeTo and appendParts throw, because the bytes now live
    // in the sink.
    written_ = true;
    // The timeline's tags follow the header directly in the sink.
    timeline_.startOutput(*sink_);
}

void FDTSprite::finish()
{
    // Repeated calls do nothing.
    if (state_ == State::Finished)
        return;
    // The timeline is finished first, so nested clips complete and the frame count is final.
    timeline_.finish();
    if (state_ == State::Waiting) {
        // Short to the end: written whole, now that its length is known.
        FByteParts parts;
        // This runs before written_ is set, because checkHeld would reject it afterwards.
        appendParts(parts);
        for (const auto& part : parts.parts())
            sink_->write(part);
        written_ = true;
    } else if (state_ == State::Writing) {
        FSWFStream end;
        end.writeEmptyTag(tag::End);
        end.drainTo(*sink_);
        // The length is measured after End is drained, so it includes the End tag: a body starting
        // at 100 with the sink at 1106 gives 1006.
        const std::uint32_t length = checkedLength(sink_->position() - bodyAt_);
        const std::uint16_t frames =
            checkedU16(static_cast<std::int64_t>(timeline_.frameCount()), "sprite frame count");
        // Little-endian, as in the tag header.
        const std::array<std::uint8_t, 4> lengthBytes = {
            static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
        const std::array<std::uint8_t, 2> frameBytes = {static_cast<std::uint8_t>(frames),
                                                        static_cast<std::uint8_t>(frames >> 8)};
        sink_->patch(bodyAt_ - 4, lengthBytes);
        // bodyAt_ + 2 skips the 16-bit character id to reach the frame count.
        sink_->patch(bodyAt_ + 2, frameBytes);
    }
    // A clip finished with no sink keeps its bytes, and writeTo can still emit them.
    state_ = State::Finished;
}

} // namespace flash

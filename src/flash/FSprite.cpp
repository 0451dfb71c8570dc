#include "flash/FSprite.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"

namespace flash {

namespace {
constexpr std::size_t kIdAndFrameCount = 4;
constexpr std::size_t kEndTag = 2;
} // namespace

std::size_t FDTSprite::bodySize() const
{
    return kIdAndFrameCount + timeline_.byteSize() + kEndTag;
}

std::size_t FDTSprite::tagSize() const
{
    return FSWFStream::tagSize(bodySize());
}

void FDTSprite::writeHead(FSWFStream& out) const
{
    const std::uint16_t frames =
        checkedU16(static_cast<std::int64_t>(timeline_.frameCount()), "sprite frame count");
    const std::size_t length = bodySize();
    if (length > 0xFFFFFFFFu)
        throwOverflow("tag length", static_cast<std::int64_t>(length), "the 32-bit length of a tag header");
    out.writeTagHeader(tag::DefineSprite, static_cast<std::uint32_t>(length));
    out.writeU16(characterId());
    out.writeU16(frames);
}

void FDTSprite::writeTo(FSWFStream& out) const
{
    writeHead(out);
    timeline_.writeTo(out);
    out.writeEmptyTag(tag::End);
}

void FDTSprite::appendParts(FByteParts& parts) const
{
    FSWFStream& head = parts.scratch();
    writeHead(head);
    parts.add(head);
    timeline_.appendParts(parts);
    FSWFStream& end = parts.scratch();
    end.writeEmptyTag(tag::End);
    parts.add(end);
}

} // namespace flash

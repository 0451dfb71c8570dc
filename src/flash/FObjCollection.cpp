#include "flash/FObjCollection.h"

#include "flash/FErrors.h"
#include "flash/FMovieFile.h"
#include "flash/FMovieHeader.h"
#include "flash/FTagCodes.h"

namespace flash {

namespace {

// The last character id handed out in the movie being built; 0 before the first. Only the start of a
// new movie restarts it (resetCharacterIds), so previewing, writing or dropping a collection never
// lets a later definition take an id already in use.
std::uint16_t lastCharacterId = 0;

} // namespace

std::uint16_t FObjCollection::nextCharacterId()
{
    if (lastCharacterId == 0xFFFF)
        throw OverflowError(
            "more than 65535 character ids in one movie: the 16-bit character id is exhausted");
    return ++lastCharacterId;
}

void FObjCollection::resetCharacterIds()
{
    lastCharacterId = 0;
}

void FObjCollection::movieParts(FByteParts& parts, std::int32_t width, std::int32_t height,
                                int framesPerSecond) const
{
    constexpr std::size_t kEndTag = 2;
    FSWFStream& header = parts.scratch();
    writeMovieHeader(header, movieHeaderSize(width, height) + timeline_.byteSize() + kEndTag, width, height,
                     framesPerSecond, timeline_.frameCount());
    parts.add(header);
    timeline_.appendParts(parts);
    FSWFStream& end = parts.scratch();
    end.writeEmptyTag(tag::End);
    parts.add(end);
}

std::vector<std::uint8_t> FObjCollection::movieBytes(std::int32_t width, std::int32_t height,
                                                     int framesPerSecond) const
{
    FByteParts parts;
    movieParts(parts, width, height, framesPerSecond);
    std::vector<std::uint8_t> bytes(parts.byteSize());
    parts.copyTo(bytes.data());
    return bytes;
}

void FObjCollection::writeMovie(const std::string& path, std::int32_t width, std::int32_t height,
                                int framesPerSecond) const
{
    FByteParts parts;
    movieParts(parts, width, height, framesPerSecond);
    writeFileReplacing(path, parts.parts());
}

} // namespace flash

/*
 * Adds tags to the timeline and produces the movie in one of two ways. A held movie is laid out by
 * movieParts, which feeds both movieBytes and writeMovie. A movie written as it is made goes
 * through startOutput and then finishOutput. On that path the header goes out first with a
 * provisional length and zero frames and is overwritten at headerAt once the End tag is written. A
 * file-scope counter hands out character ids to every collection until it is reset. finished_
 * refuses additions after finishOutput.
 */
#include "flash/FObjCollection.h"

#include "flash/FErrors.h"
#include "flash/FMovieFile.h"
#include "flash/FMovieHeader.h"
#include "flash/FTagCodes.h"

#include <stdexcept>

namespace flash {

namespace {

// The last character id handed out in the movie being built; 0 before the first. Only the start of a
// new movie restarts it (resetCharacterIds), so previewing, writing or dropping a collection never
// lets a later definition take an id already in use.
std::uint16_t lastCharacterId = 0;

} // namespace

std::uint16_t FObjCollection::nextCharacterId()
{
    // The check comes before the increment, so the counter never wraps round to 0.
    if (lastCharacterId == 0xFFFF)
        throw OverflowError(
            "more than 65535 character ids in one movie: the 16-bit character id is exhausted");
    return ++lastCharacterId;
}

void FObjCollection::resetCharacterIds()
{
    lastCharacterId = 0;
}

void FObjCollection::addObject(const FObj& object)
{
    if (finished_)
        throw std::logic_error("nothing can be added to a movie that has been written");
    timeline_.add(object);
}

void FObjCollection::addObject(std::unique_ptr<FObj> object)
{
    if (finished_)
        throw std::logic_error("nothing can be added to a movie that has been written");
    timeline_.add(std::move(object));
}

void FObjCollection::checkHeld() const
{
    if (output_.sink != nullptr)
        throw std::logic_error("a movie written to a sink as it is made is not held");
}

void FObjCollection::startOutput(FByteSink& sink, std::int32_t width, std::int32_t height,
                                 int framesPerSecond)
{
    if (output_.sink != nullptr)
        throw std::logic_error("a movie is written to one sink");
    FSWFStream header;
    // The header is built before output_ is set, so a stage or rate that does not fit throws while
    // the collection is still unattached. The provisional length is just the header's own size.
    // finishOutput rewrites it with the same stage, so the patched header has the same size.
    writeMovieHeader(header, movieHeaderSize(width, height), width, height, framesPerSecond, 0);
    // headerAt is the sink's position now, so the length counts from the header even when the sink
    // already holds earlier bytes.
    output_ = {&sink, sink.position(), width, height, framesPerSecond};
    header.drainTo(sink);
    timeline_.startOutput(sink);
}

std::uint64_t FObjCollection::finishOutput()
{
    if (output_.sink == nullptr || finished_)
        throw std::logic_error("a movie is finished once, after startOutput");
    FByteSink& sink = *output_.sink;
    // Finishing the timeline first releases any tags still waiting behind a clip, so they come
    // before the End tag.
    timeline_.finish();
    // Set before anything more is written, so additions are refused even if the header rewrite
    // below throws.
    finished_ = true;
    FSWFStream end;
    end.writeEmptyTag(tag::End);
    end.drainTo(sink);
    // For example, a header at position 100 and a sink at 1100 after the End tag give a length of
    // 1000.
    const std::uint64_t length = sink.position() - output_.headerAt;
    FSWFStream header;
    writeMovieHeader(header, length, output_.width, output_.height, output_.framesPerSecond,
                     timeline_.frameCount());
    sink.patch(output_.headerAt, header.toBytes());
    return length;
}

void FObjCollection::movieParts(FByteParts& parts, std::int32_t width, std::int32_t height,
                                int framesPerSecond) const
{
    checkHeld();
    // An End tag is a short header with a zero length: 2 bytes.
    constexpr std::size_t kEndTag = 2;
    FSWFStream& header = parts.scratch();
    // The length is worked out from sizes alone, so the movie is never gathered into one buffer
    // just to measure it.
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

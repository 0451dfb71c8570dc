#include "flash/FObjCollection.h"

#include "flash/FErrors.h"
#include "flash/FMovieFile.h"
#include "flash/FMovieHeader.h"

namespace flash {

namespace {

// The last character id handed out in the movie being built; 0 before the first.
std::uint16_t lastCharacterId = 0;

// Restarts the ids when a movie has been written, whether or not the writing succeeded.
struct RestartIdsAfterwards {
    ~RestartIdsAfterwards() { FObjCollection::resetCharacterIds(); }
};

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

FObjCollection::~FObjCollection()
{
    resetCharacterIds();
}

void FObjCollection::addObject(std::unique_ptr<FObj> object)
{
    if (object->isShowFrame())
        ++frameCount_;
    objects_.push_back(std::move(object));
}

FSWFStream FObjCollection::body() const
{
    FSWFStream out;
    for (const auto& object : objects_)
        object->writeTo(out);
    out.writeTag(0, 0, nullptr); // End
    return out;
}

std::vector<std::uint8_t> FObjCollection::movieBytes(std::int32_t width, std::int32_t height,
                                                     int framesPerSecond) const
{
    RestartIdsAfterwards restart;
    const std::size_t headerSize = movieHeaderSize(width, height);
    const FSWFStream tags = body();
    FSWFStream header;
    writeMovieHeader(header, headerSize + tags.byteSize(), width, height, framesPerSecond, frameCount_);

    std::vector<std::uint8_t> bytes(header.byteSize() + tags.byteSize());
    header.copyToMemory(bytes.data());
    tags.copyToMemory(bytes.data() + header.byteSize());
    return bytes;
}

void FObjCollection::writeMovie(const std::string& path, std::int32_t width, std::int32_t height,
                                int framesPerSecond) const
{
    RestartIdsAfterwards restart;
    const std::size_t headerSize = movieHeaderSize(width, height);
    const FSWFStream tags = body();
    FSWFStream header;
    writeMovieHeader(header, headerSize + tags.byteSize(), width, height, framesPerSecond, frameCount_);
    writeFileReplacing(path, {&header, &tags});
}

} // namespace flash

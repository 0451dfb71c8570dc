// The movie: the tags in the order they were added, serialised as they are added (a clip being
// recorded is kept until the movie is written), then written in one pass into a file or memory.
#pragma once

#include "flash/FObj.h"
#include "flash/FTimeline.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace flash {

class FObjCollection {
public:
    FObjCollection() = default;
    FObjCollection(const FObjCollection&) = delete;
    FObjCollection& operator=(const FObjCollection&) = delete;

    // Appends a tag; a show-frame tag counts one frame. The tag is written at once (a temporary will
    // do), except a clip, which is kept until the movie is written.
    void addObject(const FObj& object) { timeline_.add(object); }
    void addObject(std::unique_ptr<FObj> object) { timeline_.add(std::move(object)); }

    std::size_t frameCount() const { return timeline_.frameCount(); }

    // The complete movie file: header (width and height in twips, whole frames per second), every
    // tag in order, the End tag. Both produce the same bytes and leave the character ids alone.
    // OverflowError when a count or the stage does not fit the header; writeMovie raises WriteError
    // naming the path when the file cannot be written, and then leaves any existing file at path as
    // it was. Neither gathers the movie into one buffer on the way.
    std::vector<std::uint8_t> movieBytes(std::int32_t width, std::int32_t height, int framesPerSecond) const;
    void writeMovie(const std::string& path, std::int32_t width, std::int32_t height,
                    int framesPerSecond) const;

    // The process-wide character-id counter: 1 for the first definition of a movie. OverflowError
    // when a movie would need more than 65535 ids. resetCharacterIds starts a new movie: it is called
    // once, before the movie's first definition is made, and nothing else restarts the ids.
    static std::uint16_t nextCharacterId();
    static void resetCharacterIds();

private:
    // Header, tags and End tag as pieces pointing into this collection.
    void movieParts(FByteParts& parts, std::int32_t width, std::int32_t height, int framesPerSecond) const;

    FTimeline timeline_;
};

} // namespace flash

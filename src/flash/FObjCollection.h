// The movie: the tags in the order they were added, serialised as they are added. Either held
// (a clip being recorded is kept until the movie is written) and then written in one pass into a
// file or memory, or written to a sink as it is made, so that it never needs to be held.
#pragma once

#include "flash/FByteSink.h"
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
    // do), except a clip, which is kept until it has finished.
    void addObject(const FObj& object);
    void addObject(std::unique_ptr<FObj> object);

    std::size_t frameCount() const { return timeline_.frameCount(); }

    // The complete movie file: header (width and height in twips, whole frames per second), every
    // tag in order, the End tag. Both produce the same bytes and leave the character ids alone.
    // OverflowError when a count or the stage does not fit the header; writeMovie raises WriteError
    // naming the path when the file cannot be written, and then leaves any existing file at path as
    // it was. Neither gathers the movie into one buffer on the way.
    // For a held movie (std::logic_error once it is written to a sink).
    std::vector<std::uint8_t> movieBytes(std::int32_t width, std::int32_t height, int framesPerSecond) const;
    void writeMovie(const std::string& path, std::int32_t width, std::int32_t height,
                    int framesPerSecond) const;

    // Writes the movie to sink as it is made: the header at once (OverflowError for a stage or frame
    // rate it cannot hold), then the tags added so far and from now on, each as soon as what comes
    // before it is complete (the tags after a clip being recorded wait for its end).
    void startOutput(FByteSink& sink, std::int32_t width, std::int32_t height, int framesPerSecond);
    // Finishes every clip, writes the End tag and fills in the header's file length and frame count
    // (OverflowError when they do not fit); answers the movie's size. Nothing can be added after.
    std::uint64_t finishOutput();

    // The process-wide character-id counter: 1 for the first definition of a movie. OverflowError
    // when a movie would need more than 65535 ids. resetCharacterIds starts a new movie: it is called
    // once, before the movie's first definition is made, and nothing else restarts the ids.
    static std::uint16_t nextCharacterId();
    static void resetCharacterIds();

private:
    // Header, tags and End tag as pieces pointing into this collection.
    void movieParts(FByteParts& parts, std::int32_t width, std::int32_t height, int framesPerSecond) const;

    void checkHeld() const;

    FTimeline timeline_;
    struct Output {
        FByteSink* sink = nullptr;
        std::uint64_t headerAt = 0;
        std::int32_t width = 0, height = 0;
        int framesPerSecond = 0;
    } output_;
    bool finished_ = false;
};

} // namespace flash

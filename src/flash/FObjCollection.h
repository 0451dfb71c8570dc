// The movie: the tags in the order they were added, written in one pass into a file or memory.
#pragma once

#include "flash/FObj.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace flash {

class FObjCollection {
public:
    FObjCollection() = default;
    // Also restarts the character ids, so that a movie abandoned half-built does not leave its ids in
    // use for the next one.
    ~FObjCollection();
    FObjCollection(const FObjCollection&) = delete;
    FObjCollection& operator=(const FObjCollection&) = delete;

    // Appends a tag; a show-frame tag counts one frame.
    void addObject(std::unique_ptr<FObj> object);

    std::size_t frameCount() const { return frameCount_; }
    std::size_t objectCount() const { return objects_.size(); }

    // The complete movie file: header (width and height in twips, whole frames per second), every
    // tag in order, the End tag. Both produce the same bytes and restart the character ids
    // afterwards (also when they fail). OverflowError when a count or the stage does not fit the
    // header; writeMovie raises WriteError naming the path when the file cannot be written, and then
    // leaves any existing file at path as it was.
    std::vector<std::uint8_t> movieBytes(std::int32_t width, std::int32_t height, int framesPerSecond) const;
    void writeMovie(const std::string& path, std::int32_t width, std::int32_t height,
                    int framesPerSecond) const;

    // The process-wide character-id counter: 1 for the first definition of a movie. OverflowError
    // when a movie would need more than 65535 ids.
    static std::uint16_t nextCharacterId();
    static void resetCharacterIds();

private:
    FSWFStream body() const;

    std::vector<std::unique_ptr<FObj>> objects_;
    std::size_t frameCount_ = 0;
};

} // namespace flash

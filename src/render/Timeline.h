// A timeline (the movie's own or a sprite's): the control tags of each frame and the frame labels.
#pragma once

#include "render/MovieFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace render {

struct Frame {
    std::vector<Tag> tags; // placements, removals, actions, in the order of the file
};

struct Timeline {
    std::vector<Frame> frames;
    std::vector<std::pair<std::string, std::size_t>> labels; // name, frame index from 0

    std::size_t frameCount() const { return frames.size(); }
    // The frame index (from 0) of a label, matched without regard to case as players do.
    std::optional<std::size_t> frameOfLabel(const std::string& label) const;
};

// Splits control tags into frames at each ShowFrame. The frame count is the one declared (the
// header's or the sprite's) when it is not 0; frames past the last ShowFrame are empty, and tags
// after the declared count are dropped.
Timeline makeTimeline(const std::vector<Tag>& tags, std::size_t declaredFrames);

} // namespace render

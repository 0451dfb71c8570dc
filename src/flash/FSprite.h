// A movie clip: its own timeline of control tags, written as one definition.
#pragma once

#include "flash/FObj.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace flash {

class FDTSprite : public FDT {
public:
    FDTSprite() = default;

    // Appends a tag to the clip's timeline; a show-frame tag counts one frame.
    void addObject(std::unique_ptr<FObj> object);
    std::size_t frameCount() const { return frameCount_; }

    // Tag 39: id, frame count (OverflowError beyond 65535), the tags, an End tag.
    void writeTo(FSWFStream& out) const override;

private:
    std::vector<std::unique_ptr<FObj>> objects_;
    std::size_t frameCount_ = 0;
};

} // namespace flash

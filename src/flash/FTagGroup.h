// Tags kept together at one place of a timeline and added to later: definitions that a clip needs
// before it, made while the clip is being recorded. A group is written as its tags, with nothing
// around them; an empty group writes nothing.
#pragma once

#include "flash/FObj.h"
#include "flash/FTimeline.h"

#include <memory>

namespace flash {

class FTagGroup : public FObj {
public:
    FTagGroup() = default;

    // Appends a tag to the group (not a show-frame tag: the group is part of one frame).
    void addObject(std::unique_ptr<FObj> tag) { timeline_.add(std::move(tag)); }
    void addObject(const FObj& tag) { timeline_.add(tag); }

    void writeTo(FSWFStream& out) const override { timeline_.writeTo(out); }
    bool keepsGrowing() const override { return true; }
    std::size_t tagSize() const override { return timeline_.byteSize(); }
    void appendParts(FByteParts& parts) const override { timeline_.appendParts(parts); }

private:
    FTimeline timeline_;
};

} // namespace flash

// Tags kept together at one place of a timeline and added to later: definitions that a clip needs
// before it, made while the clip is being recorded. A group is written as its tags, with nothing
// around them; an empty group writes nothing.
#pragma once

#include "flash/FObj.h"
#include "flash/FTimeline.h"

#include <memory>
#include <stdexcept>

namespace flash {

class FTagGroup : public FObj {
public:
    FTagGroup() = default;

    // Appends a tag to the group (not a show-frame tag: the group is part of one frame); a finished
    // group takes no more (std::logic_error).
    void addObject(std::unique_ptr<FObj> tag)
    {
        checkOpen();
        timeline_.add(std::move(tag));
    }
    void addObject(const FObj& tag)
    {
        checkOpen();
        timeline_.add(tag);
    }

    void writeTo(FSWFStream& out) const override { timeline_.writeTo(out); }
    // The group keeps growing until it is finished: what follows it in the movie waits for it.
    bool keepsGrowing() const override { return !finished_; }
    bool holdsLargeData() const override { return timeline_.holdsLargeData(); }
    std::size_t tagSize() const override { return timeline_.byteSize(); }
    void appendParts(FByteParts& parts) const override { timeline_.appendParts(parts); }
    // Given a sink, the group's tags go there as they are added.
    void startOutput(FByteSink& sink) override { timeline_.startOutput(sink); }
    void finish() override
    {
        if (finished_)
            return;
        timeline_.finish();
        finished_ = true;
    }

private:
    void checkOpen() const
    {
        if (finished_)
            throw std::logic_error("a finished group of definitions takes no more tags");
    }

    FTimeline timeline_;
    bool finished_ = false;
};

} // namespace flash

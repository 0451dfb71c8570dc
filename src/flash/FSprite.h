// A movie clip: its own timeline of control tags, written as one definition. The tags are serialised
// as they are added, so a clip recorded frame by frame holds bytes, not tag objects.
#pragma once

#include "flash/FObj.h"
#include "flash/FTimeline.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace flash {

class FDTSprite : public FDT {
public:
    FDTSprite() = default;

    // Appends a tag to the clip's timeline; a show-frame tag counts one frame. The tag is written at
    // once (a temporary, such as a placement made on the stack, will do), except a clip, which is
    // kept until this clip is written.
    void addObject(const FObj& tag) { timeline_.add(tag); }
    void addObject(std::unique_ptr<FObj> tag) { timeline_.add(std::move(tag)); }
    // The same as adding FCTPlaceObject2::move(depth, ...), without making the placement: the change
    // of a placed character, written at once. A null record is left unchanged.
    void addMove(std::uint16_t depth, const FMatrix* matrix, const FCXFormWAlpha* colourTransform)
    {
        timeline_.addMove(depth, matrix, colourTransform);
    }
    std::size_t frameCount() const { return timeline_.frameCount(); }

    // Tag 39: id, frame count (OverflowError beyond 65535), the tags, an End tag.
    void writeTo(FSWFStream& out) const override;
    // A clip can be added to its parent before its frames are recorded.
    bool keepsGrowing() const override { return true; }
    std::size_t tagSize() const override;
    void appendParts(FByteParts& parts) const override;

private:
    std::size_t bodySize() const;
    void writeHead(FSWFStream& out) const;

    FTimeline timeline_;
};

} // namespace flash

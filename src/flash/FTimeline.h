// The tags of a timeline (the movie's or a clip's), serialised as they are added: what a timeline
// holds is bytes, not tag objects. A clip still being recorded is the one exception: it is kept and
// its bytes are written when the timeline's are.
#pragma once

#include "flash/FByteParts.h"
#include "flash/FControlTags.h"
#include "flash/FObj.h"
#include "flash/FSWFStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace flash {

class FTimeline {
public:
    // Writes the tag at once; it may be a temporary (large data it holds is then copied). A tag that
    // keeps growing (a clip) cannot be added by reference (std::logic_error).
    void add(const FObj& tag);
    // Writes the tag at once and drops it, or keeps a clip still being recorded, or a tag whose large
    // data the bytes refer to.
    void add(std::unique_ptr<FObj> tag);
    // FCTPlaceObject2::move(depth, matrix, colourTransform), written without making the placement;
    // a null record is left unchanged.
    void addMove(std::uint16_t depth, const FMatrix* matrix, const FCXFormWAlpha* colourTransform);

    // Show-frame tags added.
    std::size_t frameCount() const { return frameCount_; }
    // Bytes of every tag added, kept clips included as they are now.
    std::size_t byteSize() const;

    // Every tag in order: copied into a stream, or as pieces for a movie being written.
    void writeTo(FSWFStream& out) const;
    void appendParts(FByteParts& parts) const;

private:
    struct Kept {
        std::size_t position; // in bytes_, before which the tag goes
        std::unique_ptr<FObj> tag;
    };

    FSWFStream bytes_;
    std::vector<Kept> kept_;
    std::vector<std::unique_ptr<FObj>> dataHolders_; // written, alive for the large data they hold
    std::size_t frameCount_ = 0;
};

} // namespace flash

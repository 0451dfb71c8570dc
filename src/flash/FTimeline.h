// The tags of a timeline (the movie's or a clip's), serialised as they are added: what a timeline
// holds is bytes, not tag objects. A clip still being recorded is the one tag kept as an object: the
// tags added after it are held behind it until it is complete.
//
// A timeline is held (its bytes stay until they are asked for) until it is given the sink of the
// movie being written, once everything before it has gone there. From then on its bytes go on to the
// sink as it grows, except those behind a clip still being recorded: that clip is given the sink in
// turn, and what follows it goes on once the clip has finished.
#pragma once

#include "flash/FByteParts.h"
#include "flash/FByteSink.h"
#include "flash/FControlTags.h"
#include "flash/FObj.h"
#include "flash/FSWFStream.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace flash {

class FTimeline {
public:
    FTimeline() = default;
    FTimeline(const FTimeline&) = delete;
    FTimeline& operator=(const FTimeline&) = delete;

    // Writes the tag at once; it may be a temporary (large data it holds is then copied). A tag that
    // keeps growing (a clip) cannot be added by reference (std::logic_error).
    void add(const FObj& tag);
    // Writes the tag at once and drops it, or keeps a clip still being recorded, or a tag whose large
    // data the bytes refer to until they have gone on.
    void add(std::unique_ptr<FObj> tag);
    // FCTPlaceObject2::move(depth, matrix, colorTransform), written without making the placement;
    // a null record is left unchanged.
    void addMove(std::uint16_t depth, const FMatrix* matrix, const FCXFormWAlpha* colorTransform)
    {
        FCTPlaceObject2::writeMove(tail(), depth, matrix, colorTransform);
    }
    void addMove(std::uint16_t depth, const FMatrixFields* matrix, const FCXFormWAlpha::Terms* multiply)
    {
        FCTPlaceObject2::writeMove(tail(), depth, matrix, multiply);
    }
    // Show-frame tags added.
    std::size_t frameCount() const { return frameCount_; }
    // Bytes of every tag added, kept clips included as they are now; for a held timeline.
    std::size_t byteSize() const;
    // Whether the bytes refer to large data that tags kept here hold.
    bool holdsLargeData() const;

    // Every tag in order: copied into a stream, or as pieces for a movie being written; for a held
    // timeline.
    void writeTo(FSWFStream& out) const;
    void appendParts(FByteParts& parts) const;

    // Everything before this timeline has gone to sink: its bytes follow, now and as it grows.
    void startOutput(FByteSink& sink);
    // Nothing more will be added: every clip kept here is finished, and with a sink every byte has
    // gone to it.
    void finish();

private:
    // A clip kept as an object, and the tags added after it.
    struct Part {
        std::unique_ptr<FObj> clip;
        FSWFStream after;
    };

    // The stream the next tag goes into.
    FSWFStream& tail() { return parts_.empty() ? head_ : parts_.back().after; }
    bool isFlowing() const { return sink_ != nullptr && parts_.empty(); }
    // With a sink: the front clip has finished, so what follows it can go on.
    bool frontFinished() const { return frontOffered_ && !parts_.front().clip->keepsGrowing(); }
    // Hands everything on to the sink up to the first clip still growing, which is given the sink.
    void handOn();
    void drainWhenLarge();

    FSWFStream head_;                                // tags before the first kept clip
    std::deque<Part> parts_;                         // kept clips in order, each with the tags that follow it
    std::vector<std::unique_ptr<FObj>> dataHolders_; // written, alive for the large data they hold
    std::size_t frameCount_ = 0;
    FByteSink* sink_ = nullptr;
    bool frontOffered_ = false; // whether the first kept clip has been given the sink
};

} // namespace flash

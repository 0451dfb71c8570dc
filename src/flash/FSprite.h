// A movie clip: its own timeline of control tags, written as one definition. The tags are serialised
// as they are added, so a clip recorded frame by frame holds bytes, not tag objects; once its place
// in the movie being written is reached, it writes itself there as it is recorded.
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
    // kept until it has finished. Adding to a finished clip is a std::logic_error.
    void addObject(const FObj& tag)
    {
        checkOpen();
        timeline_.add(tag);
        startWhenLarge();
    }
    void addObject(std::unique_ptr<FObj> tag)
    {
        checkOpen();
        timeline_.add(std::move(tag));
        startWhenLarge();
    }
    // The same as adding FCTPlaceObject2::move(depth, ...), without making the placement: the change
    // of a placed character, written at once. A null record is left unchanged.
    void addMove(std::uint16_t depth, const FMatrix* matrix, const FCXFormWAlpha* colorTransform)
    {
        checkOpen();
        timeline_.addMove(depth, matrix, colorTransform);
        startWhenLarge();
    }
    // The same from the format's integers (FCTPlaceObject2::writeMove): a new matrix, new multiply
    // terms, or both.
    void addMove(std::uint16_t depth, const FMatrixFields* matrix, const FCXFormWAlpha::Terms* multiply)
    {
        checkOpen();
        timeline_.addMove(depth, matrix, multiply);
        startWhenLarge();
    }
    std::size_t frameCount() const { return timeline_.frameCount(); }

    // Tag 39: id, frame count (OverflowError beyond 65535), the tags, an End tag. For a clip that has
    // not written itself to a sink.
    void writeTo(FSWFStream& out) const override;
    // A clip can be added to its parent before its frames are recorded.
    bool keepsGrowing() const override { return state_ != State::Finished; }
    bool holdsLargeData() const override { return timeline_.holdsLargeData(); }
    std::size_t tagSize() const override;
    void appendParts(FByteParts& parts) const override;
    // Written to the sink as soon as the clip is too long for the short tag header (the long one is
    // then written with a length that finish patches), until then held.
    void startOutput(FByteSink& sink) override;
    // Finishes the clips inside, and with a sink completes the clip there (End tag, length, frame
    // count). A clip that has written itself is dropped by its timeline when what follows it goes
    // on: keep no pointer to it past its finish.
    void finish() override;

private:
    enum class State : std::uint8_t {
        Held,    // no sink yet
        Waiting, // given a sink, still short enough for the short header
        Writing, // the header is in the sink, the tags follow as they come
        Finished,
    };

    void checkOpen() const
    {
        if (state_ == State::Finished)
            throwFinished();
    }
    [[noreturn]] static void throwFinished();
    void startWhenLarge()
    {
        if (state_ == State::Waiting)
            startWhenLong();
    }
    void startWhenLong();
    void checkHeld() const;
    std::size_t bodySize() const;
    void writeHead(FSWFStream& out) const;

    FTimeline timeline_;
    State state_ = State::Held;
    bool written_ = false; // by itself, to its sink
    FByteSink* sink_ = nullptr;
    std::uint64_t bodyAt_ = 0; // where its body starts in the sink, once the header is written
};

} // namespace flash

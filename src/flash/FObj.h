// The roots of the tag model: every tag writes itself into a stream; definitions carry the
// character id they were given when made.
#pragma once

#include "flash/FSWFStream.h"

#include <cstddef>
#include <cstdint>

namespace flash {

class FByteParts;
class FByteSink;

class FObj {
public:
    virtual ~FObj() = default;
    FObj(const FObj&) = delete;
    FObj& operator=(const FObj&) = delete;

    // The whole tag, header and body.
    virtual void writeTo(FSWFStream& out) const = 0;
    // True only for the tag that closes a frame.
    virtual bool isShowFrame() const { return false; }
    // True for a tag that can still change after it was added to a timeline (a clip being recorded):
    // the timeline keeps it, and holds the tags added after it, until it has finished.
    virtual bool keepsGrowing() const { return false; }
    // For a tag that keeps growing: everything before it has gone to sink, so it writes itself there,
    // as far as it can now and the rest as it grows (std::logic_error for other tags).
    virtual void startOutput(FByteSink& sink);
    // For a tag that keeps growing: nothing more will be added. keepsGrowing turns false, and a tag
    // that was given a sink has written itself there completely.
    virtual void finish() {}
    // True for a tag whose writeTo refers to data the tag holds (FSWFStream::attachLargeData) instead
    // of copying it: what it wrote is valid only while the tag lives.
    virtual bool holdsLargeData() const { return false; }
    // Bytes writeTo produces, and those bytes as pieces of a movie being written. These write the tag
    // into a scratch stream; a tag that holds its bytes already answers without copying them.
    virtual std::size_t tagSize() const;
    virtual void appendParts(FByteParts& parts) const;

protected:
    FObj() = default;
    // A tag that is a plain value (a placement) may be moved; definitions may not.
    FObj(FObj&&) noexcept = default;
};

// A definition tag. Its character id comes from FObjCollection::nextCharacterId when it is made, so
// ids follow construction order; it never changes.
class FDT : public FObj {
public:
    FDT(const FDT&) = delete; // a definition keeps its id: it is neither copied nor moved
    FDT& operator=(const FDT&) = delete;
    std::uint16_t characterId() const { return characterId_; }

protected:
    FDT();

private:
    std::uint16_t characterId_;
};

// A control tag.
class FCT : public FObj {
protected:
    FCT() = default;
};

} // namespace flash

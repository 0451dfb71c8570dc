// The roots of the tag model: every tag writes itself into a stream; definitions carry the
// character id they were given when made.
#pragma once

#include "flash/FSWFStream.h"

#include <cstdint>

namespace flash {

class FObj {
public:
    virtual ~FObj() = default;
    FObj(const FObj&) = delete;
    FObj& operator=(const FObj&) = delete;

    // The whole tag, header and body.
    virtual void writeTo(FSWFStream& out) const = 0;
    // True only for the tag that closes a frame.
    virtual bool isShowFrame() const { return false; }

protected:
    FObj() = default;
};

// A definition tag. Its character id comes from FObjCollection::nextCharacterId when it is made, so
// ids follow construction order; it never changes.
class FDT : public FObj {
public:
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

// Action records of frame and button scripts, and the DoAction tag that carries a frame's script.
#pragma once

#include "flash/FObj.h"
#include "flash/FRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace flash {

// One action, written straight into the body of the tag that holds it. Codes of 0x80 and above carry
// a 16-bit payload length; a payload that does not fit it raises OverflowError.
class FActionRecord {
public:
    virtual ~FActionRecord() = default;
    virtual void writeTo(FSWFStream& out) const = 0;
    // Bytes the record occupies, for computing branch offsets.
    std::size_t byteSize() const;
};

// An action without payload: the code alone.
class FActionSimple : public FActionRecord {
public:
    std::uint8_t code() const { return code_; }
    void writeTo(FSWFStream& out) const override;

protected:
    explicit FActionSimple(std::uint8_t code) : code_(code) {}

private:
    std::uint8_t code_;
};

class FActionStop : public FActionSimple {
public:
    FActionStop() : FActionSimple(0x07) {}
};
// Stops every sound that is playing.
class FActionStopSounds : public FActionSimple {
public:
    FActionStopSounds() : FActionSimple(0x09) {}
};
class FActionAdd : public FActionSimple {
public:
    FActionAdd() : FActionSimple(0x0A) {}
};
class FActionEquals : public FActionSimple {
public:
    FActionEquals() : FActionSimple(0x0E) {}
};
class FActionNot : public FActionSimple {
public:
    FActionNot() : FActionSimple(0x12) {}
};
class FActionStringEquals : public FActionSimple {
public:
    FActionStringEquals() : FActionSimple(0x13) {}
};
class FActionGetVariable : public FActionSimple {
public:
    FActionGetVariable() : FActionSimple(0x1C) {}
};
class FActionSetVariable : public FActionSimple {
public:
    FActionSetVariable() : FActionSimple(0x1D) {}
};
class FActionSetTarget2 : public FActionSimple {
public:
    FActionSetTarget2() : FActionSimple(0x20) {}
};
class FActionStringAdd : public FActionSimple {
public:
    FActionStringAdd() : FActionSimple(0x21) {}
};

// 0x83: length, the URL and a zero byte, the target and a zero byte.
class FActionGetURL : public FActionRecord {
public:
    FActionGetURL(FString url, FString target) : url_(std::move(url)), target_(std::move(target)) {}
    void writeTo(FSWFStream& out) const override;

private:
    FString url_, target_;
};

// 0x8B: length, the target name and a zero byte.
class FActionSetTarget : public FActionRecord {
public:
    explicit FActionSetTarget(FString target) : target_(std::move(target)) {}
    void writeTo(FSWFStream& out) const override;

private:
    FString target_;
};

// 0x8D: length 1, the number of actions to skip while the frame on the stack is not loaded.
class FActionWaitForFrame2 : public FActionRecord {
public:
    explicit FActionWaitForFrame2(std::uint8_t skipCount) : skipCount_(skipCount) {}
    void writeTo(FSWFStream& out) const override;

private:
    std::uint8_t skipCount_;
};

// 0x96: pushes a string (type 0).
class FActionPush : public FActionRecord {
public:
    explicit FActionPush(FString value) : value_(std::move(value)) {}
    void writeTo(FSWFStream& out) const override;

private:
    FString value_;
};

// 0x99 and 0x9D: a branch by offset bytes counted from the end of this record. OverflowError when
// the offset does not fit 16 bits.
class FActionJump : public FActionRecord {
public:
    explicit FActionJump(int offset);
    void writeTo(FSWFStream& out) const override;

private:
    std::int16_t offset_;
};

class FActionIf : public FActionRecord {
public:
    explicit FActionIf(int offset);
    void writeTo(FSWFStream& out) const override;

private:
    std::int16_t offset_;
};

// 0x9F: goes to the frame on the stack, then plays (play) or stops there.
class FActionGotoFrame2 : public FActionRecord {
public:
    explicit FActionGotoFrame2(bool play) : play_(play) {}
    void writeTo(FSWFStream& out) const override;

private:
    bool play_;
};

// A list of actions in the order added, ended by a zero byte.
class FActionList {
public:
    void add(std::unique_ptr<FActionRecord> action) { actions_.push_back(std::move(action)); }
    std::size_t size() const { return actions_.size(); }
    // The actions only, without the end marker.
    void writeTo(FSWFStream& out) const;

private:
    std::vector<std::unique_ptr<FActionRecord>> actions_;
};

// Tag 12: the actions, then the end marker.
class FCTDoAction : public FCT {
public:
    void addAction(std::unique_ptr<FActionRecord> action) { actions_.add(std::move(action)); }
    void writeTo(FSWFStream& out) const override;

private:
    FActionList actions_;
};

} // namespace flash

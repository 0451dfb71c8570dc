// The base of timed and instant scripts: a start time, a target actor and the owner whose event
// holds the script. Times are milliseconds.
#pragma once

#include "model/ReadGuard.h"
#include "undo/Subject.h"

#include <cstdint>
#include <string>

namespace model {

class Actor;
class ProductionVisitor;
class SEventHandler;

class Script : public undo::Subject, public Readable {
public:
    Script() = default;
    ~Script() override;

    std::int16_t classId() const override { return 1122; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // True when actor is the target, unless skipOwner and actor is the owner.
    virtual bool refersTo(const Actor* actor, bool skipOwner) const;
    // The fix-up run after loading.
    virtual void resolve() {}
    virtual void accept(ProductionVisitor& visitor);
    // Advances the script to time t; false when it has finished.
    virtual bool step(std::int32_t t) = 0;
    virtual void reset() {}
    // Sets the start, kept after the end of the previous script of the group.
    virtual void setStart(std::int32_t t);
    virtual std::int32_t getStart() const { return start_; }
    virtual std::int32_t getEnd() const { return start_; }
    virtual std::string describe() const = 0;
    virtual int kind() const = 0;
    virtual std::string kindName() const { return {}; }
    virtual bool isTimed() const { return false; }
    // Fields that old files store within the script part.
    virtual void readLegacy(ufos::ObjInputStream& in) {}
    virtual void setEnd(std::int32_t t) {}
    virtual bool isSame(const Script& other) const { return this == &other; }
    virtual bool startsBefore(const Script& other) const { return start_ < other.getStart(); }

    Script* next() const { return next_; }
    Script* previous() const { return previous_; }
    void setNext(Script* s) { next_ = s; }
    void setPrevious(Script* s) { previous_ = s; }
    SEventHandler* owner() const { return owner_; }
    void setOwner(SEventHandler* owner) { owner_ = owner; }
    Actor* actor() const { return actor_; }
    void setActor(Actor* actor) { actor_ = actor; }

protected:
    void writeScriptPart(ufos::ObjOutputStream& out) const;
    void readScriptPart(ufos::ObjInputStream& in);

    std::int32_t start_ = 0;

private:
    Script* next_ = nullptr;
    Script* previous_ = nullptr;
    SEventHandler* owner_ = nullptr;
    Actor* actor_ = nullptr;
};

} // namespace model

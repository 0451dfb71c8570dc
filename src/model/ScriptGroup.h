// The scripts of one event that share a target actor and a kind, in order and linked.
#pragma once

#include "model/ReadGuard.h"
#include "model/Script.h"
#include "model/TakenStarts.h"
#include "ufos/Pobject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace model {

class Actor;
class ProductionVisitor;
class Script;

class ScriptGroup : public ufos::Pobject, public Readable {
public:
    ScriptGroup() = default;
    ScriptGroup(bool timed, std::uint8_t kind, Actor* actor) : timed_(timed), kind_(kind), actor_(actor) {}
    ~ScriptGroup() override;

    std::int16_t classId() const override { return 1149; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    virtual bool equals(const ScriptGroup& a, const ScriptGroup& b) const { return &a == &b; }
    // The grouping rule: same timed flag, same actor, same kind (scene links 1-5 count as one kind,
    // the URL operations 21 and 22 as another).
    virtual bool matches(bool timed, int kind, const Actor* actor) const;
    virtual bool kindBetween(int k, int low, int high) const;
    virtual void accept(ProductionVisitor& visitor);
    // Takes the script out and relinks the rest; null when it is not in the group.
    virtual std::unique_ptr<Script> removeScript(Script* script);
    // Removes and destroys the script; answers whether scripts remain.
    virtual bool deleteScript(Script* script);
    virtual void reset();
    // What the group's scripts do: the attribute's name ("Path", "Color") or the operation's.
    virtual std::string description() const;
    virtual void renumberPaths();

    bool timed() const { return timed_; }
    std::uint8_t kind() const { return kind_; }
    Actor* actor() const { return actor_; }
    void setActor(Actor* actor) { actor_ = actor; }
    bool contains(const Script* script) const;
    bool empty() const { return scripts_.empty(); }
    const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }

    // Appends the script and links it with the one before it. The group keeps the order in which
    // its scripts were stored or added, whatever their start times: that is the order they run in.
    void append(std::unique_ptr<Script> script);
    // The first start time from s on that no script of the group has (starts are read as the
    // scripts are added).
    std::int32_t firstFreeStart(std::int32_t s);
    // Links each script with the one before and after it.
    void relink();

private:
    TakenStarts& takenStarts();

    bool timed_ = false;
    std::uint8_t kind_ = 0;
    std::vector<std::unique_ptr<Script>> scripts_;
    Actor* actor_ = nullptr;
    // Built from the scripts when first asked for, kept up as scripts are appended.
    TakenStarts starts_;
    bool startsKnown_ = false;
};

// The closing request of the repair messages.
extern const char* const kReportRequest;

} // namespace model

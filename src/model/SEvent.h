// An event: a type code and the scripts that run when it happens, sorted into script groups.
#pragma once

#include "model/ReadGuard.h"
#include "model/ScriptGroup.h"
#include "undo/Subject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace model {

class Actor;
class ProductionVisitor;
class Script;
class ScriptGroup;
class SEventHandler;

class SEvent : public undo::Subject, public Readable {
public:
    SEvent() = default;
    explicit SEvent(std::uint8_t type) : type_(type) {}
    ~SEvent() override;

    std::int16_t classId() const override { return 1134; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    virtual std::uint8_t type() const { return type_; }
    virtual void setType(std::uint8_t type) { type_ = type; }
    virtual bool equals(const SEvent& a, const SEvent& b) const { return &a == &b; }
    virtual ScriptGroup* groupContaining(const Script* script) const;
    // Visits the event, then each group, until the visitor is done.
    virtual void accept(ProductionVisitor& visitor);
    // The first group the script belongs in, else a new group made from the script.
    virtual ScriptGroup* groupFor(const Script& script);
    virtual void removeGroup(ScriptGroup* group);
    // Appends the script to its group (scripts run in the order they were added), moves its start
    // on past the starts its group already has, and links it. False when the event already holds
    // the script: the "Script duplication prevented." box, and the group stays its only owner.
    virtual bool addScript(std::unique_ptr<Script> script, SEventHandler* owner);
    // Takes the script out of its group (the group goes when it empties); null when not found.
    virtual std::unique_ptr<Script> removeScript(Script* script);
    // Whether a script of this event targets the actor; with clear those scripts are detached.
    virtual bool findScript(const Actor* actor, bool clear);
    virtual void setOwner(SEventHandler* owner);
    virtual void postLoad();
    virtual void reset();
    // Gives up the groups (destroying them).
    virtual void releaseGroups();
    virtual void renumberPaths();

    const std::vector<std::unique_ptr<ScriptGroup>>& groups() const { return groups_; }
    // The "Script duplication prevented." box.
    static void reportDuplicate();
    // The number of scripts in all groups.
    size_t scriptCount() const;

private:
    // While reading, the script is new to every group and paths are numbered once at the end.
    bool insertScript(std::unique_ptr<Script> script, SEventHandler* owner, bool reading);

    std::uint8_t type_ = 0;
    std::vector<std::unique_ptr<ScriptGroup>> groups_;
};

} // namespace model

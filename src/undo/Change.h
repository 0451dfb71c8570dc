// Undoable changes: a change undoes and redoes itself; a group applies its members in order.
#pragma once

#include "ufos/Pobject.h"

#include <memory>
#include <string>
#include <vector>

namespace undo {

class Subject;

class Change : public ufos::Pobject {
public:
    Change() = default;
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    std::int16_t classId() const override { return 102; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // A negative result means failure.
    virtual int undo() = 0;
    virtual int redo() = 0;
    virtual bool equals(const Change& a, const Change& b) const { return &a == &b; }
    virtual std::string name() const { return "change"; }

    // For a group: the group that was open when it began. Not owned.
    ufos::Pobject* link() const { return link_; }
    void setLink(ufos::Pobject* link) { link_ = link; }

private:
    ufos::Pobject* link_ = nullptr;
};

class ChangeGroup : public Change {
public:
    std::int16_t classId() const override { return 106; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // Apply the members in stored order, stopping at the first failure.
    int undo() override;
    int redo() override;
    std::string name() const override { return "group of changes"; }

    void add(std::unique_ptr<Change> change) { changes_.push_back(std::move(change)); }
    bool empty() const { return changes_.empty(); }
    const std::vector<std::unique_ptr<Change>>& changes() const { return changes_; }
    // Takes a member out (an empty nested group when it ends).
    std::unique_ptr<Change> remove(const Change* change);
    ChangeGroup* parent() const { return dynamic_cast<ChangeGroup*>(link()); }

private:
    std::vector<std::unique_ptr<Change>> changes_;
};

// A change of one subject (an actor or a path script).
class SubjectChange : public Change {
public:
    explicit SubjectChange(Subject* subject = nullptr) : subject_(subject) {}
    std::int16_t classId() const override { return 103; }
    Subject* subject() const { return subject_; }

private:
    Subject* subject_;
};

} // namespace undo

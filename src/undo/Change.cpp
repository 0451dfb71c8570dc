/*
 * Serializes changes: every change writes its link first, and a group then writes a 16-bit count
 * and its members; undo and redo of a group walk the members in stored order and stop at the first
 * negative result.
 */
#include "undo/Change.h"

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace undo {

void Change::write(ufos::ObjOutputStream& out) const
{
    out.writeObject(link_);
}

void Change::read(ufos::ObjInputStream& in)
{
    link_ = in.readObject();
}

void ChangeGroup::write(ufos::ObjOutputStream& out) const
{
    Change::write(out);
    out.writeU16(static_cast<std::uint16_t>(changes_.size()));
    for (const auto& change : changes_)
        out.writeObject(change.get());
}

void ChangeGroup::read(ufos::ObjInputStream& in)
{
    Change::read(in);
    const std::uint16_t count = in.readU16();
    // Each member takes at least its tag byte, so a count larger than the bytes left throws before
    // the loop starts.
    in.checkCount(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        Change* change = in.readObjectAs<Change>();
        // A member written as a back reference is owned elsewhere; take answers null for it and it
        // is not added to this group.
        if (auto owned = in.take(change))
            changes_.push_back(std::move(owned));
    }
}

int ChangeGroup::undo()
{
    for (const auto& change : changes_) {
        int r = change->undo();
        if (r < 0)
            return r;
    }
    return 0;
}

int ChangeGroup::redo()
{
    for (const auto& change : changes_) {
        int r = change->redo();
        if (r < 0)
            return r;
    }
    return 0;
}

std::unique_ptr<Change> ChangeGroup::remove(const Change* change)
{
    for (auto it = changes_.begin(); it != changes_.end(); ++it) {
        if (it->get() == change) {
            std::unique_ptr<Change> owned = std::move(*it);
            changes_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

} // namespace undo

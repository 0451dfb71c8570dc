/*
 * Holds one event's scripts in groups, each group owning the scripts that share timing, kind and
 * actor, and keeps them consistent as scripts are added, removed and loaded. Scripts are written
 * as one flat list and regrouped on read through insertScript, which puts each in its matching
 * group (creating one if needed), moves its start to a free slot and tells the script's actor or
 * owner. After a load, postLoad resolves the scripts, relinks each group and renumbers the paths.
 */
#include "model/SEvent.h"

#include "model/Actor.h"
#include "model/ProductionManager.h"
#include "model/SEventHandler.h"
#include "model/Script.h"
#include "model/ScriptGroup.h"
#include "model/Visitor.h"
#include "platform/Assert.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace model {

SEvent::~SEvent() = default;

void SEvent::reportDuplicate()
{
    notify({std::string("A script was about to be added twice to the same event; the second copy "
                        "was not added.\n\n") +
                kReportRequest,
            "Script duplication prevented."});
}

void SEvent::write(ufos::ObjOutputStream& out) const
{
    // The stream keeps no grouping: only the total count and then the scripts in group order.
    out.writeI16(static_cast<std::int16_t>(scriptCount()));
    for (const auto& group : groups_)
        for (const auto& script : group->scripts())
            out.writeObject(script.get());
}

void SEvent::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    groups_.clear();
    // Files before version 50 hold only the event's type byte and no scripts.
    if (in.version() < 50) {
        type_ = in.readU8();
        return;
    }
    const std::int16_t count = in.readI16();
    in.checkCount(count, 1);
    std::unordered_set<const Script*> added;
    for (int i = 0; i < count; ++i) {
        Script* script = in.readObjectAs<Script>();
        if (!script) {
            notify({std::string("A null script was detected in the file. The error has been "
                                "corrected.\n") +
                        kReportRequest,
                    "Warning"});
            continue;
        }
        // takeRead yields nothing for a back reference or for a script still being read; only a
        // repeat within this same event is reported as a duplicate.
        std::unique_ptr<Script> owned = takeRead(in, script);
        if (owned) {
            added.insert(script);
            insertScript(std::move(owned), nullptr, true); // numbered once, below
        } else if (added.count(script)) {
            reportDuplicate();
        }
        // A script that another event already holds stays there.
    }
    renumberPaths();
}

ScriptGroup* SEvent::groupContaining(const Script* script) const
{
    for (const auto& group : groups_)
        if (group->contains(script))
            return group.get();
    return nullptr;
}

void SEvent::accept(ProductionVisitor& visitor)
{
    visitor.visitEvent(*this);
    // The visitor sees the event before its groups, and a visitor that is done stops the walk
    // before the next group.
    for (size_t i = 0; i < groups_.size() && !visitor.isDone(); ++i)
        groups_[i]->accept(visitor);
}

ScriptGroup* SEvent::groupFor(const Script& script)
{
    // The first group matching the script's timing, kind and actor is reused; otherwise a new one
    // is appended, so groups stay in the order they were created.
    for (const auto& group : groups_)
        if (group->matches(script.isTimed(), script.kind(), script.actor()))
            return group.get();
    groups_.push_back(std::make_unique<ScriptGroup>(
        script.isTimed(), static_cast<std::uint8_t>(script.kind()), script.actor()));
    return groups_.back().get();
}

void SEvent::removeGroup(ScriptGroup* group)
{
    groups_.erase(
        std::remove_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == group; }),
        groups_.end());
}

bool SEvent::addScript(std::unique_ptr<Script> script, SEventHandler* owner)
{
    return insertScript(std::move(script), owner, false);
}

bool SEvent::insertScript(std::unique_ptr<Script> script, SEventHandler* owner, bool reading)
{
    if (!script)
        return false;
    // A script this event already holds (in any of its groups) is refused before anything changes:
    // its group stays its only owner. A script just taken from the stream cannot be held yet.
    if (!reading && groupContaining(script.get())) {
        reportDuplicate();
        (void)script.release();
        return false;
    }
    ScriptGroup* group = groupFor(*script);
    VEMO_ASSERT_MSG(group != nullptr, "\"Appropriate script group not available\" == 0", "model/SEvent");
    script->setOwner(owner);
    script->setPrevious(nullptr);
    script->setNext(nullptr);
    // No two scripts of a group start at the same time: the new one moves on (its end with it).
    const std::int32_t s = script->getStart();
    // For example, start 100, free start 150 and end 300 become 150 and 350; the end is capped at
    // the 32-bit maximum.
    const std::int32_t free = group->firstFreeStart(s);
    const std::int64_t e =
        static_cast<std::int64_t>(script->getEnd()) + (static_cast<std::int64_t>(free) - s);
    script->setStart(free);
    script->setEnd(static_cast<std::int32_t>(std::min<std::int64_t>(e, 2147483647)));
    Script* added = script.get();
    const bool timed = added->isTimed();
    group->append(std::move(script));
    // Reading skips the renumbering for each script; read renumbers once after the last.
    if (timed && !reading)
        renumberPaths();
    // The observers of the script's actor are told, or those of its owner when it has no actor.
    undo::Subject* told = added->actor() ? static_cast<undo::Subject*>(added->actor())
                                         : static_cast<undo::Subject*>(added->owner());
    if (told)
        told->notifyObservers({undo::kAdded, added});
    return true;
}

std::unique_ptr<Script> SEvent::removeScript(Script* script)
{
    VEMO_ASSERT_MSG(script != nullptr, "&script != 0", "model/SEvent");
    VEMO_ASSERT_MSG(script->owner() != nullptr, "script.owner", "model/SEvent");
    // The script is taken off its actor's running list even when no group of this event holds it.
    if (Actor* actor = script->actor()) {
        auto& running = actor->currentScripts();
        running.erase(std::remove(running.begin(), running.end(), script), running.end());
    }
    ScriptGroup* group = groupContaining(script);
    if (!group)
        return nullptr;
    std::unique_ptr<Script> owned = group->removeScript(script);
    // An emptied group is dropped, so removal never leaves a group without scripts.
    if (group->empty())
        removeGroup(group);
    undo::Subject* told = owned->actor() ? static_cast<undo::Subject*>(owned->actor())
                                         : static_cast<undo::Subject*>(owned->owner());
    if (told)
        told->notifyObservers({undo::kRemoved, owned.get()});
    return owned;
}

bool SEvent::findScript(const Actor* actor, bool clear)
{
    bool found = false;
    for (const auto& group : groups_)
        for (const auto& script : group->scripts())
            if (script->refersTo(actor, false)) {
                found = true;
                // Without clear, the first reference answers true; with clear, every script whose
                // actor is this one loses it, and then every group tied to it does too.
                if (!clear)
                    return true;
                if (script->actor() == actor)
                    script->setActor(nullptr);
            }
    if (clear)
        for (const auto& group : groups_)
            if (group->actor() == actor)
                group->setActor(nullptr);
    return found;
}

void SEvent::setOwner(SEventHandler* owner)
{
    for (const auto& group : groups_)
        for (const auto& script : group->scripts())
            script->setOwner(owner);
}

void SEvent::postLoad()
{
    for (const auto& group : groups_) {
        for (const auto& script : group->scripts())
            script->resolve();
        group->relink();
    }
    renumberPaths();
}

void SEvent::reset()
{
    for (const auto& group : groups_)
        group->reset();
}

void SEvent::releaseGroups()
{
    // Destroys every group this event holds.
    groups_.clear();
}

void SEvent::renumberPaths()
{
    for (const auto& group : groups_)
        group->renumberPaths();
}

size_t SEvent::scriptCount() const
{
    size_t count = 0;
    for (const auto& group : groups_)
        count += group->scripts().size();
    return count;
}

} // namespace model

/*
 * Keeps a handler's events, writes only the events that hold groups, and reads them back across
 * file versions, turning old files (where each event came with one script) into grouped scripts.
 * Adding a script finds or creates the event of its type, then lets the event place it. Starting
 * an event puts its targeted scripts on each actor's running list. Removing events takes them out
 * of the list before their groups are released. Reading clears both lists first, so a read
 * replaces the handler's contents rather than merging into them.
 */
#include "model/SEventHandler.h"

#include "model/Actor.h"
#include "model/InstantScript.h"
#include "model/SEvent.h"
#include "model/Script.h"
#include "model/ScriptGroup.h"
#include "model/Visitor.h"
#include "platform/Assert.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <algorithm>

namespace model {

SEventHandler::SEventHandler() = default;
SEventHandler::~SEventHandler() = default;

void SEventHandler::write(ufos::ObjOutputStream& out) const
{
    // Player streams carry no name; read checks isPlayer the same way and falls back to
    // "untitled".
    if (!out.isPlayer())
        out.writeString(name_);
    // Only events with groups are counted, so the count matches the entries that follow and empty
    // events vanish on save: three events with one empty writes 2, then two type/object pairs.
    std::int16_t count = 0;
    for (const auto& event : events_)
        if (!event->groups().empty())
            ++count;
    out.writeI16(count);
    for (const auto& event : events_) {
        if (event->groups().empty())
            continue;
        out.writeU8(event->type());
        out.writeObject(event.get());
    }
}

void SEventHandler::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    events_.clear();
    currentScripts_.clear();
    const int v = in.version();
    if (!in.isPlayer() && v >= 64)
        name_ = in.readString();
    else
        name_ = "untitled";
    // Files before version 34 hold no events, so the handler stays empty.
    if (v < 34)
        return;
    const std::int16_t count = in.readI16();
    in.checkCount(count, v >= 50 ? 2 : 1);
    for (int i = 0; i < count; ++i) {
        std::uint8_t type = 0;
        // Before version 50 no type byte precedes the event and setType is skipped, so the event
        // keeps the type it read for itself.
        if (v >= 50)
            type = in.readU8();
        SEvent* event = in.readObjectAs<SEvent>();
        if (!event)
            continue;
        // Ownership comes back only the first time the stream meets the object; a back reference
        // yields null.
        std::unique_ptr<SEvent> owned = takeRead(in, event);
        if (owned)
            owned->setOwner(this);
        if (v < 50) {
            // Old files follow each event with one script. It targets this handler when the
            // handler is an Actor (null otherwise) and goes through addScript so it is grouped and
            // linked.
            Script* script = in.readObjectAs<Script>();
            std::unique_ptr<Script> ownedScript = takeRead(in, script);
            if (ownedScript && owned) {
                ownedScript->setActor(dynamic_cast<Actor*>(this));
                owned->addScript(std::move(ownedScript), this);
            } else if (script && owned && owned->groupContaining(script)) {
                SEvent::reportDuplicate();
            }
            // addScript takes the pointer by value, so after that call ownedScript is empty and
            // only a script with no event reaches this line.
            if (ownedScript) // no event to hold it: it stays with the stream
                in.keepUnowned(std::move(ownedScript));
        } else if (owned) {
            owned->setType(type);
        }
        // An event met again (a back reference) stays with its first owner.
        if (owned)
            events_.push_back(std::move(owned));
    }
}

void SEventHandler::resetForPlay()
{
    currentScripts_.clear();
    for (const auto& event : events_)
        event->reset();
}

bool SEventHandler::acceptsScript(bool timed, int kind) const
{
    // Timed scripts are always refused; instant ones are accepted for oReset or any kind from
    // oGotoN to oGotoUrlFrame inclusive.
    if (timed)
        return false;
    return kind == oReset || (kind >= oGotoN && kind <= oGotoUrlFrame);
}

void SEventHandler::setName(const std::string& name)
{
    name_ = name;
}

std::string SEventHandler::name() const
{
    return name_;
}

void SEventHandler::accept(ProductionVisitor& visitor)
{
    visitor.visitHandler(*this);
    // isDone is checked before each event, so the visitor can stop partway through the list.
    for (size_t i = 0; i < events_.size() && !visitor.isDone(); ++i)
        events_[i]->accept(visitor);
}

bool SEventHandler::addScript(std::uint8_t type, std::unique_ptr<Script> script)
{
    SEvent* event = findEvent(type);
    // The event is created before the script is offered, so a refused script leaves an empty event
    // behind; write drops it.
    if (!event) {
        events_.push_back(std::make_unique<SEvent>(type));
        event = events_.back().get();
    }
    return event->addScript(std::move(script), this);
}

void SEventHandler::startEvent(std::uint8_t type)
{
    SEvent* event = findEvent(type);
    if (!event)
        return;
    // Scripts with no target are skipped, and the find keeps each actor's running list free of
    // duplicates, so starting the same event twice queues nothing new.
    for (const auto& group : event->groups())
        for (const auto& script : group->scripts()) {
            Actor* actor = script->actor();
            if (!actor)
                continue;
            auto& running = actor->currentScripts();
            if (std::find(running.begin(), running.end(), script.get()) == running.end())
                running.push_back(script.get());
        }
}

void SEventHandler::removeEvent(std::uint8_t type)
{
    SEvent* event = findEvent(type);
    if (!event)
        return;
    // The event leaves the list before its groups are released, and the unique_ptr destroys it
    // when the method returns.
    std::unique_ptr<SEvent> owned = takeEvent(event);
    owned->releaseGroups();
}

Script* SEventHandler::firstScript(std::uint8_t type) const
{
    SEvent* event = findEvent(type);
    // Null when there is no event, no group, or an empty first group; only the first group's first
    // script is returned.
    if (!event || event->groups().empty() || event->groups().front()->scripts().empty())
        return nullptr;
    return event->groups().front()->scripts().front().get();
}

SEvent* SEventHandler::findEvent(std::uint8_t type) const
{
    // The first event of the type wins; addScript reuses an existing event, so types normally stay
    // unique.
    for (const auto& event : events_)
        if (event->type() == type)
            return event.get();
    return nullptr;
}

SEvent* SEventHandler::eventContaining(const Script* script) const
{
    for (const auto& event : events_)
        if (event->groupContaining(script))
            return event.get();
    return nullptr;
}

void SEventHandler::postLoad()
{
    for (const auto& event : events_)
        event->postLoad();
}

void SEventHandler::removeAllEvents()
{
    while (!events_.empty()) {
        VEMO_ASSERT_MSG(events_.front() != nullptr, "event", "model/SEventHandler");
        // Each event is moved out and erased before releaseGroups, so the list never holds an
        // event being torn down.
        std::unique_ptr<SEvent> event = std::move(events_.front());
        events_.erase(events_.begin());
        event->releaseGroups();
    }
}

std::unique_ptr<SEvent> SEventHandler::takeEvent(const SEvent* event)
{
    // Matched by address with a linear scan.
    for (auto it = events_.begin(); it != events_.end(); ++it)
        if (it->get() == event) {
            std::unique_ptr<SEvent> owned = std::move(*it);
            events_.erase(it);
            return owned;
        }
    return nullptr;
}

void SEventHandler::appendEvent(std::unique_ptr<SEvent> event)
{
    if (event)
        events_.push_back(std::move(event));
}

} // namespace model

/*
 * Holds one group's scripts as owned pointers, in the order they run, and keeps each script's
 * previous and next links in step with that order. Streaming writes the timed flag, kind, count,
 * scripts and actor; reading rebuilds them, skipping null and repeated scripts and keeping only
 * those takeRead hands over, then relinks. matches decides whether a new script belongs here.
 * append links a script in place, while removeScript and read rebuild every link. Taken start
 * times are cached lazily and dropped whenever a script leaves, since TakenStarts cannot release a
 * single time.
 */
#include "model/ScriptGroup.h"

#include "model/Actor.h"
#include "model/Attributes.h"
#include "model/InstantScript.h"
#include "model/Path.h"
#include "model/ProductionManager.h"
#include "model/Script.h"
#include "model/Visitor.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <algorithm>
#include <unordered_set>

namespace model {

const char* const kReportRequest =
    "Please note what you did just before this happened and report it to the makers of this program.";

namespace {
// The scene links count as one kind, the URL operations as another.
int kindClass(bool timed, int kind)
{
    // Timed groups compare kinds exactly; for untimed ones, oGoBack and oGotoN both map to oGotoN,
    // so scripts of either kind fall into one group.
    if (timed)
        return kind;
    if (kind >= oGotoN && kind <= oGoBack)
        return oGotoN;
    if (kind == oGotoUrl || kind == oGotoUrlFrame)
        return oGotoUrl;
    return kind;
}
} // namespace

ScriptGroup::~ScriptGroup() = default;

void ScriptGroup::write(ufos::ObjOutputStream& out) const
{
    out.writeBool(timed_);
    out.writeU8(kind_);
    out.writeI16(static_cast<std::int16_t>(scripts_.size()));
    for (const auto& script : scripts_)
        out.writeObject(script.get());
    out.writeObject(actor_);
}

void ScriptGroup::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    // The start cache is marked stale because it described the scripts being replaced.
    scripts_.clear();
    startsKnown_ = false;
    timed_ = in.readBool();
    kind_ = in.readU8();
    const std::int16_t count = in.readI16();
    in.checkCount(count, 1);
    std::unordered_set<const Script*> listed;
    for (int i = 0; i < count; ++i) {
        Script* script = in.readObjectAs<Script>();
        if (!script)
            continue;
        // A second copy of the same pointer is reported and skipped, so no script is owned twice.
        if (!listed.insert(script).second) {
            notify({std::string("Error will be automatically corrected.\n\n") + kReportRequest,
                    "Duplicate script detected while loading ScriptGroup."});
            continue;
        }
        if (std::unique_ptr<Script> owned = takeRead(in, script))
            scripts_.push_back(std::move(owned));
        // A script another group holds stays there.
    }
    actor_ = in.readObjectAs<Actor>();
    // Links follow the order of the kept scripts, so a skipped entry simply closes up.
    relink();
}

bool ScriptGroup::matches(bool timed, int kind, const Actor* actor) const
{
    // The timed flags are compared first, so both kindClass calls use the same flag.
    return timed == timed_ && actor == actor_ && kindClass(timed, kind) == kindClass(timed_, kind_);
}

bool ScriptGroup::kindBetween(int k, int low, int high) const
{
    // Both the given kind and the group's own kind must lie in the inclusive range.
    return k >= low && k <= high && kind_ >= low && kind_ <= high;
}

void ScriptGroup::accept(ProductionVisitor& visitor)
{
    visitor.visitGroup(*this);
    // The visitor sees the group before its scripts, and isDone is checked before each script.
    for (size_t i = 0; i < scripts_.size() && !visitor.isDone(); ++i)
        scripts_[i]->accept(visitor);
}

std::unique_ptr<Script> ScriptGroup::removeScript(Script* script)
{
    for (auto it = scripts_.begin(); it != scripts_.end(); ++it)
        if (it->get() == script) {
            std::unique_ptr<Script> owned = std::move(*it);
            scripts_.erase(it);
            owned->setNext(nullptr);
            owned->setPrevious(nullptr);
            // The cache cannot release one time, so it is dropped and rebuilt on the next request.
            startsKnown_ = false;
            relink();
            return owned;
        }
    return nullptr;
}

bool ScriptGroup::deleteScript(Script* script)
{
    removeScript(script);
    // The removed script is destroyed as the returned pointer goes out of scope; a script not in
    // the group changes nothing.
    return !scripts_.empty();
}

void ScriptGroup::reset()
{
    for (const auto& script : scripts_)
        script->reset();
}

std::string ScriptGroup::description() const
{
    return timed_ ? attributeName(kind_) : operationShortName(kind_);
}

void ScriptGroup::renumberPaths()
{
    if (!timed_ || kind_ != aPath)
        return;
    // Numbers count positions, so other scripts use one up: Path, other script, Path get 1 and 3.
    std::int32_t number = 1;
    for (const auto& script : scripts_)
        if (auto* path = dynamic_cast<Path*>(script.get()))
            path->setPathExtra(number++);
        else
            ++number;
}

bool ScriptGroup::contains(const Script* script) const
{
    return std::any_of(scripts_.begin(), scripts_.end(), [&](const auto& s) { return s.get() == script; });
}

TakenStarts& ScriptGroup::takenStarts()
{
    // Rebuilt from every script only when stale; otherwise append keeps it current.
    if (!startsKnown_) {
        starts_.clear();
        for (const auto& script : scripts_)
            starts_.take(script->getStart());
        startsKnown_ = true;
    }
    return starts_;
}

std::int32_t ScriptGroup::firstFreeStart(std::int32_t s)
{
    // For example, with starts 0, 1 and 2 taken, firstFreeStart(0) walks 0, 1, 2 and answers 3,
    // and firstFreeStart(5) answers 5.
    return takenStarts().firstFree(s);
}

void ScriptGroup::append(std::unique_ptr<Script> script)
{
    // A stale cache is left alone, because it will pick up this script when rebuilt.
    if (startsKnown_)
        starts_.take(script->getStart());
    Script* before = scripts_.empty() ? nullptr : scripts_.back().get();
    script->setPrevious(before);
    script->setNext(nullptr);
    if (before)
        before->setNext(script.get());
    scripts_.push_back(std::move(script));
}

void ScriptGroup::relink()
{
    Script* previous = nullptr;
    for (const auto& script : scripts_) {
        script->setPrevious(previous);
        script->setNext(nullptr);
        if (previous)
            previous->setNext(script.get());
        previous = script.get();
    }
}

} // namespace model

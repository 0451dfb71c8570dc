/*
 * Keeps a group's children as entries that are either owned or only listed, and passes most actor
 * operations down to each child after doing the group's own part. Reading decides for each stored
 * child whether the group takes ownership of it, lists it as shared, or skips it. Insertion and
 * deletion keep the parent link and the observer notifications in step. The drop functions prune
 * shared entries recursively through owned subgroups.
 */
#include "model/ActorGroup.h"

#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/Visitor.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "undo/ChangeManager.h"

#include <algorithm>

namespace model {

std::unique_ptr<Actor> ChildEntry::release()
{
    // shared_ is cleared first, so afterwards get() returns null whether the entry owned or only
    // listed its actor.
    shared_ = nullptr;
    return std::move(owned_);
}

std::unique_ptr<Actor> ChildEntry::share()
{
    // shared_ is set before the move, so get() keeps returning the same actor after ownership has
    // gone. A listed entry is unchanged and gives null.
    if (owned_)
        shared_ = owned_.get();
    return std::move(owned_);
}

ActorGroup::~ActorGroup() = default;

void ActorGroup::write(ufos::ObjOutputStream& out) const
{
    Actor::write(out);
    // Every entry is written, owned or shared, after a 16-bit count.
    out.writeI16(static_cast<std::int16_t>(children_.size()));
    for (const auto& child : children_)
        out.writeObject(child.get());
}

void ActorGroup::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    Actor::read(in);
    // Before version 34 no child list was stored, so the group is left empty.
    children_.clear();
    if (in.version() >= 34)
        readChildren(in);
}

void ActorGroup::readChildren(ufos::ObjInputStream& in)
{
    const std::int16_t count = in.readI16();
    in.checkCount(count, 1);
    // The set starts with the existing children, so an object met again is not listed twice.
    std::unordered_set<const Actor*> listed;
    for (const auto& c : children_)
        listed.insert(c.get());
    for (int i = 0; i < count; ++i) {
        Actor* child = in.readObjectAs<Actor>();
        // A null object or the group itself is never made its own child.
        if (!child || child == this)
            continue;
        if (std::unique_ptr<Actor> owned = takeRead(in, child)) {
            owned->setParent(this);
            listed.insert(child);
            children_.push_back(ChildEntry::owned(std::move(owned)));
        } else if (keepsSharedChildren() && !child->beingRead() && listed.insert(child).second) {
            // Listed here, owned elsewhere (a common layer); the scene checks it after reading.
            children_.push_back(ChildEntry::shared(child));
        }
        // Otherwise the actor belongs to another group already and is not listed twice.
    }
}

void ActorGroup::resetForPlay()
{
    Actor::resetForPlay();
    for (const auto& child : children_)
        child->resetForPlay();
}

void ActorGroup::accept(ProductionVisitor& visitor)
{
    SEventHandler::accept(visitor);
    // The visitor can stop partway; isDone is checked before each child, after the group's own
    // handlers.
    for (size_t i = 0; i < children_.size() && !visitor.isDone(); ++i)
        children_[i]->accept(visitor);
}

void ActorGroup::startEvent(std::uint8_t type)
{
    Actor::startEvent(type);
    for (const auto& child : children_)
        child->startEvent(type);
}

void ActorGroup::postLoad()
{
    Actor::postLoad();
    for (const auto& child : children_)
        child->postLoad();
}

void ActorGroup::removeAllEvents()
{
    Actor::removeAllEvents();
    for (const auto& child : children_)
        child->removeAllEvents();
}

bool ActorGroup::refersTo(const Actor* actor, bool skipSelf, bool clear)
{
    // This returns at the first of the group or its children that reports a reference, so with
    // clear the later children are not visited.
    if (Actor::refersTo(actor, skipSelf, clear))
        return true;
    for (const auto& child : children_)
        if (child->refersTo(actor, skipSelf, clear))
            return true;
    return false;
}

void ActorGroup::runScripts(std::int32_t t)
{
    Actor::runScripts(t);
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->runScripts(t);
}

bool ActorGroup::contains(const Actor* actor, int* index) const
{
    if (Actor::contains(actor, index))
        return true;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->contains(actor, nullptr)) {
            if (index)
                *index = static_cast<int>(i);
            return true;
        }
    return false;
}

void ActorGroup::setPosition(int x, int y, int mode, bool propagate)
{
    // The old position must be taken before the base call overwrites x_ and y_.
    const int oldX = x_;
    const int oldY = y_;
    Actor::setPosition(x, y, mode, propagate);
    if (!propagate)
        return;
    // The children move by the group's own displacement: a new position for mode 0, the same
    // delta for the adding and subtracting modes of undo and redo.
    for (const auto& child : children_) {
        if (mode == kSetRecord) {
            const Point p = child->getPosition();
            // Moving the group from 10 to 15 moves a child at 40 to 45; each child records its own
            // undoable change.
            child->setPosition(p.x + (x - oldX), p.y + (y - oldY), mode, propagate);
        } else {
            child->setPosition(x, y, mode, propagate);
        }
    }
}

void ActorGroup::setShown(bool shown)
{
    Actor::setShown(shown);
    // The children get the flag even when the group itself refused to hide.
    for (const auto& child : children_)
        child->setShown(shown);
    changed();
}

void ActorGroup::collectActors(std::unordered_set<const Actor*>& into) const
{
    Actor::collectActors(into);
    for (const auto& child : children_)
        if (child.isOwned())
            child->collectActors(into);
}

void ActorGroup::insertActor(std::unique_ptr<Actor> actor, int index)
{
    if (!actor)
        return;
    Actor* added = actor.get();
    // An out-of-range index, including a negative one, appends.
    if (index < 0 || index > static_cast<int>(children_.size()))
        index = static_cast<int>(children_.size());
    children_.insert(children_.begin() + index, ChildEntry::owned(std::move(actor)));
    added->setParent(this);
    if (autoFits())
        fitToChildren();
    // Observers are told after the parent link and any refit are in place.
    notifyObservers({undo::kAdded, added});
}

void ActorGroup::insertShared(Actor* actor, int index)
{
    if (index < 0 || index > static_cast<int>(children_.size()))
        index = static_cast<int>(children_.size());
    // Unlike insertActor, this sets no parent, refits nothing and notifies no observer.
    children_.insert(children_.begin() + index, ChildEntry::shared(actor));
}

void ActorGroup::addActor(std::unique_ptr<Actor> actor)
{
    insertActor(std::move(actor), static_cast<int>(children_.size()));
}

bool ActorGroup::deleteActor(Actor* actor, std::unique_ptr<Actor>* taken)
{
    if (indexOf(actor) < 0)
        return false;
    ProductionManager* manager = ProductionManager::currentManager();
    Production* production = manager ? manager->production() : nullptr;
    // The first call only checks for references; the second, after the user agrees, detaches them.
    // A refusal leaves everything as it was.
    if (production && production->anySceneRefers(actor, true, false)) {
        if (!ask({"One or more actions uses this actor.\nThese actions will be detached from this "
                  "actor.\nProceed?",
                  "Delete Actor", platform::MbIcon::Question}))
            return false;
        production->anySceneRefers(actor, true, true);
    }
    // Observers are told while the actor is still in the list.
    notifyObservers({undo::kRemoved, actor});
    std::unique_ptr<Actor> owned = takeChild(actor);
    undo::ChangeManager::destroyCurrent();
    // owned still keeps an owned actor alive here; when taken is not given, the actor is destroyed
    // on return. A shared actor lives on with its owner.
    actor->setParent(nullptr);
    if (taken)
        *taken = std::move(owned);
    return true;
}

void ActorGroup::removeActor(Actor* actor)
{
    std::unique_ptr<Actor> owned;
    // Only an owned actor loses its events; a shared one keeps them.
    if (deleteActor(actor, &owned) && owned)
        owned->removeAllEvents();
}

bool ActorGroup::fitToChildren()
{
    if (children_.empty())
        return false;
    Rect united;
    // Children with empty bounds do not widen the union: bounds (0,0,10,10) and (5,5,20,30) give a
    // group at 0,0 that is 20 wide and 30 high.
    for (const auto& child : children_)
        united = united.unite(child->getBounds());
    const Rect before = getBounds();
    // Both the design and the current rectangle are set, so the group matches its children at
    // once, in editing and in play.
    x_ = static_cast<std::int16_t>(united.left);
    y_ = static_cast<std::int16_t>(united.top);
    width_ = static_cast<std::int16_t>(united.width());
    height_ = static_cast<std::int16_t>(united.height());
    currentX_ = static_cast<float>(united.left);
    currentY_ = static_cast<float>(united.top);
    currentWidth_ = static_cast<float>(united.width());
    currentHeight_ = static_cast<float>(united.height());
    // The previous bounds are rounded from the current values.
    return !(before == united);
}

// Matches by pointer identity; -1 when the actor is not listed.
int ActorGroup::indexOf(const Actor* actor) const
{
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == actor)
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<Actor> ActorGroup::takeChild(const Actor* actor)
{
    const int index = indexOf(actor);
    if (index < 0)
        return nullptr;
    // Release comes before erase, so erasing the entry does not destroy an owned actor.
    std::unique_ptr<Actor> owned = children_[static_cast<size_t>(index)].release();
    children_.erase(children_.begin() + index);
    return owned;
}

void ActorGroup::dropSharedReferencesTo(const std::unordered_set<const Actor*>& actors)
{
    children_.erase(
        std::remove_if(children_.begin(), children_.end(),
                       [&](const ChildEntry& c) { return !c.isOwned() && actors.count(c.get()); }),
        children_.end());
    // Only owned subgroups are searched; a shared group's own list is left alone.
    for (const auto& child : children_)
        if (child.isOwned())
            if (auto* group = dynamic_cast<ActorGroup*>(child.get()))
                group->dropSharedReferencesTo(actors);
}

void ActorGroup::dropSharedReferencesOutside(const std::unordered_set<const Actor*>& actors)
{
    children_.erase(
        std::remove_if(children_.begin(), children_.end(),
                       [&](const ChildEntry& c) { return !c.isOwned() && actors.count(c.get()) == 0; }),
        children_.end());
    // As above, only owned subgroups are searched.
    for (const auto& child : children_)
        if (child.isOwned())
            if (auto* group = dynamic_cast<ActorGroup*>(child.get()))
                group->dropSharedReferencesOutside(actors);
}

} // namespace model

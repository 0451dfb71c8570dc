// An actor that holds an ordered list of child actors, bottom first.
#pragma once

#include "model/Actor.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace model {

// One entry of a group's child list: an actor the group owns, or one it only lists (a common layer
// that a scene shows and the production owns). The two are held apart, the owned one as the
// owner, the listed one as a plain pointer, so that dropping an entry destroys only what it owns.
class ChildEntry {
public:
    static ChildEntry owned(std::unique_ptr<Actor> actor) { return ChildEntry(std::move(actor), nullptr); }
    static ChildEntry shared(Actor* actor) { return ChildEntry(nullptr, actor); }

    Actor* get() const { return owned_ ? owned_.get() : shared_; }
    Actor* operator->() const { return get(); }
    Actor& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isOwned() const { return owned_ != nullptr; }
    // Hands the owned actor over (null for a listed one) and leaves the entry empty.
    std::unique_ptr<Actor> release();
    // Keeps listing the actor, but hands its ownership over.
    std::unique_ptr<Actor> share();

private:
    ChildEntry(std::unique_ptr<Actor> owned, Actor* shared) : owned_(std::move(owned)), shared_(shared) {}

    std::unique_ptr<Actor> owned_;
    Actor* shared_ = nullptr;
};

class ActorGroup : public Actor {
public:
    ActorGroup() = default;
    ActorGroup(int x, int y, int width, int height) : Actor(x, y, width, height) {}
    ~ActorGroup() override;

    std::int16_t classId() const override { return 1135; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    void resetForPlay() override;
    void accept(ProductionVisitor& visitor) override;
    void startEvent(std::uint8_t type) override;
    void postLoad() override;
    void removeAllEvents() override;
    bool refersTo(const Actor* actor, bool skipSelf, bool clear) override;
    void runScripts(std::int32_t t) override;
    bool contains(const Actor* actor, int* index = nullptr) const override;
    void setPosition(int x, int y, int mode, bool propagate) override;
    void setShown(bool shown) override;
    void collectActors(std::unordered_set<const Actor*>& into) const override;

    // Inserts at index (clamped to the list), makes this group the parent.
    virtual void insertActor(std::unique_ptr<Actor> actor, int index);
    virtual void addActor(std::unique_ptr<Actor> actor);
    // Takes the child out after asking, when scripts refer to it. The child is handed to `taken`
    // (when given), else destroyed. Answers whether it proceeded.
    virtual bool deleteActor(Actor* actor, std::unique_ptr<Actor>* taken = nullptr);
    // deleteActor, then the child's events go and the child is destroyed.
    virtual void removeActor(Actor* actor);
    // The union of the children's bounds becomes the group's rectangle; true when it changed.
    virtual bool fitToChildren();
    virtual bool autoFits() const { return false; }

    const std::vector<ChildEntry>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Actor* childAt(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int indexOf(const Actor* actor) const;
    // Takes the entry out of the list (an owning entry hands its actor over; a shared one gives null).
    std::unique_ptr<Actor> takeChild(const Actor* actor);
    // Lists an actor this group does not own (a common layer); its parent stays as it is.
    void insertShared(Actor* actor, int index);
    // Drops every shared entry, here and below, that points at one of the actors.
    void dropSharedReferencesTo(const std::unordered_set<const Actor*>& actors);
    // Drops every shared entry, here and below, that points at an actor outside the set.
    void dropSharedReferencesOutside(const std::unordered_set<const Actor*>& actors);

protected:
    // Appends a stored child list: a count and that many objects.
    void readChildren(ufos::ObjInputStream& in);
    // Whether a child met as a back reference while reading may be listed without being owned.
    virtual bool keepsSharedChildren() const { return false; }
    std::vector<ChildEntry>& mutableChildren() { return children_; }

private:
    std::vector<ChildEntry> children_;
};

} // namespace model

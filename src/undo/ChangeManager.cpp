/*
 * Keeps one lazily created manager with a stack of done changes and a stack of undone changes;
 * undo moves the top change from the first to the second and redo moves it back. While a group is
 * open, recorded changes go into it instead of the done stack, and groups nest through their links
 * to the group that was open when each began.
 */
#include "undo/ChangeManager.h"

#include "platform/Assert.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace undo {

namespace {
std::unique_ptr<ChangeManager>& instance()
{
    static std::unique_ptr<ChangeManager> manager;
    return manager;
}
} // namespace

ChangeManager& ChangeManager::current()
{
    if (!instance())
        instance() = std::make_unique<ChangeManager>();
    return *instance();
}

void ChangeManager::destroyCurrent()
{
    instance().reset();
}

bool ChangeManager::exists()
{
    return instance() != nullptr;
}

ChangeManager::~ChangeManager() = default;

void ChangeManager::write(ufos::ObjOutputStream& out) const
{
    out.writeObject(instance().get());
    out.writeObject(openGroup_);
}

void ChangeManager::read(ufos::ObjInputStream& in)
{
    in.readObject();
    openGroup_ = in.readObjectAs<ChangeGroup>();
}

void ChangeManager::record(std::unique_ptr<Change> change)
{
    if (openGroup_)
        openGroup_->add(std::move(change));
    else
        done_.push_back(std::move(change));
    // Any new change discards every undone change, so redo is only offered right after an undo.
    undone_.clear();
}

int ChangeManager::undo()
{
    if (!canUndo())
        return -1;
    std::unique_ptr<Change> change = std::move(done_.back());
    done_.pop_back();
    Change* c = change.get();
    // Moved to the redo stack before its undo runs, so it stays there even when undo returns a
    // negative result.
    undone_.push_back(std::move(change));
    return c->undo();
}

int ChangeManager::redo()
{
    if (!canRedo())
        return -1;
    std::unique_ptr<Change> change = std::move(undone_.back());
    undone_.pop_back();
    Change* c = change.get();
    done_.push_back(std::move(change));
    return c->redo();
}

std::string ChangeManager::undoName() const
{
    return done_.empty() ? std::string() : done_.back()->name();
}

std::string ChangeManager::redoName() const
{
    return undone_.empty() ? std::string() : undone_.back()->name();
}

void ChangeManager::beginGroup()
{
    auto group = std::make_unique<ChangeGroup>();
    group->setLink(openGroup_);
    ChangeGroup* raw = group.get();
    // Recorded into the outer open group, or onto the done stack when none is open, before
    // becoming the open group itself.
    record(std::move(group));
    openGroup_ = raw;
}

void ChangeManager::endGroup()
{
    if (!openGroup_)
        return;
    ChangeGroup* group = openGroup_;
    ChangeGroup* parent = group->parent();
    openGroup_ = parent;
    if (!group->empty())
        return;
    // An empty group leaves no trace: it is taken out of whatever holds it.
    if (parent) {
        // remove hands the group back, and it is destroyed along with the discarded result.
        parent->remove(group);
        return;
    }
    VEMO_ASSERT_MSG(!done_.empty() && dynamic_cast<ChangeGroup*>(done_.back().get()) == group,
                    "TYPESAFE_DOWNCAST(doneChanges->Top(), ChangeGroup)", "undo/ChangeManager");
    done_.pop_back();
}

} // namespace undo

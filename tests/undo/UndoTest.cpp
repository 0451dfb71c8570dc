/*
 * Tests the undo layer: Subject notices and the observers that hear them, the modified flag that
 * every notice sets, and the process-wide ChangeManager with its done and redo stacks and nested
 * groups. LoggedChange writes each undo or redo into the fixture's journal, so the order of calls
 * can be compared. Each test starts and ends without a current manager.
 */
#include <gtest/gtest.h>

#include "undo/ChangeManager.h"
#include "undo/Modified.h"
#include "undo/Subject.h"

#include <string>
#include <vector>

namespace {

// A change that logs what it did into a shared journal and answers a chosen result.
class LoggedChange : public undo::Change {
public:
    // The journal is held by reference; TearDown destroys the manager before the fixture's journal
    // member goes away, so no recorded change outlives it.
    LoggedChange(std::vector<std::string>& journal, std::string label, int result = 0)
        : journal_(journal), label_(std::move(label)), result_(result)
    {
    }
    // Answers the chosen result, so a -1 can make one member of a group fail.
    int undo() override
    {
        journal_.push_back("undo " + label_);
        return result_;
    }
    int redo() override
    {
        journal_.push_back("redo " + label_);
        return result_;
    }
    std::string name() const override { return label_; }

private:
    std::vector<std::string>& journal_;
    std::string label_;
    int result_;
};

class RecordingObserver : public undo::ObserverRef {
public:
    void update(const undo::UpdateData& notice) override
    {
        kinds.push_back(notice.kind);
        // On the destroyed notice the observer detaches itself; the kinds 2, 3, 1 expected below
        // come from changed(), the kAdded notice and the subject's destruction.
        if (notice.kind == undo::kDestroyed)
            observe(nullptr); // leaves, as observers are expected to
    }
    std::vector<int> kinds;
};

class Undo : public ::testing::Test {
protected:
    void SetUp() override { undo::ChangeManager::destroyCurrent(); }
    void TearDown() override { undo::ChangeManager::destroyCurrent(); }
    std::vector<std::string> journal;
};

TEST_F(Undo, EveryNoticeMarksTheDesignModified)
{
    undo::Subject subject;
    undo::setModified(false);
    subject.changed(); // no observers at all
    EXPECT_TRUE(undo::isModified());

    undo::setModified(false);
    {
        // Destroying a subject also sends a notice, which marks the design modified.
        undo::Subject doomed;
    }
    EXPECT_TRUE(undo::isModified());
}

TEST_F(Undo, ObserversHearEveryKindAndLeaveOnDestruction)
{
    RecordingObserver a, b;
    {
        undo::Subject subject;
        a.observe(&subject);
        b.observe(&subject);
        subject.changed();
        subject.notifyObservers({undo::kAdded, &subject});
        EXPECT_EQ(subject.observers().size(), 2u);
    }
    EXPECT_EQ(a.kinds, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(b.kinds, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(a.subject(), nullptr);

    undo::Subject other;
    {
        RecordingObserver shortLived;
        shortLived.observe(&other);
    }
    EXPECT_TRUE(other.observers().empty()); // a destroyed observer leaves the list
}

TEST_F(Undo, UndoAndRedoMoveChangesBetweenTheStacks)
{
    auto& cm = undo::ChangeManager::current();
    // With nothing recorded, undo and redo both answer -1.
    EXPECT_EQ(cm.undo(), -1);
    EXPECT_EQ(cm.redo(), -1);
    cm.record(std::make_unique<LoggedChange>(journal, "position"));
    cm.record(std::make_unique<LoggedChange>(journal, "size"));
    EXPECT_EQ(cm.undoName(), "size");
    EXPECT_EQ(cm.undo(), 0);
    EXPECT_EQ(cm.undoName(), "position");
    EXPECT_EQ(cm.redoName(), "size");
    EXPECT_EQ(cm.redo(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"undo size", "redo size"}));

    // Recording after an undo forgets what could have been redone.
    cm.undo();
    ASSERT_TRUE(cm.canRedo());
    cm.record(std::make_unique<LoggedChange>(journal, "other"));
    EXPECT_FALSE(cm.canRedo());
    EXPECT_EQ(cm.redoName(), "");
}

TEST_F(Undo, GroupsApplyMembersInOrderAndStopAtAFailure)
{
    auto& cm = undo::ChangeManager::current();
    cm.beginGroup();
    cm.record(std::make_unique<LoggedChange>(journal, "a"));
    cm.record(std::make_unique<LoggedChange>(journal, "b", -1));
    cm.record(std::make_unique<LoggedChange>(journal, "c"));
    cm.endGroup();
    EXPECT_EQ(cm.openGroup(), nullptr);
    ASSERT_EQ(cm.doneCount(), 1u);
    // The group undoes its members in recording order and stops at b's -1, so c is never undone
    // and the group's undo answers -1.
    EXPECT_EQ(cm.undo(), -1);
    EXPECT_EQ(journal, (std::vector<std::string>{"undo a", "undo b"}));
}

TEST_F(Undo, EmptyGroupsLeaveNoTrace)
{
    auto& cm = undo::ChangeManager::current();
    cm.record(std::make_unique<LoggedChange>(journal, "before"));
    cm.beginGroup();
    cm.endGroup();
    EXPECT_EQ(cm.doneCount(), 1u);
    EXPECT_EQ(cm.undoName(), "before");

    // A nested empty group is taken out of its parent, never out of the done changes.
    cm.beginGroup();
    cm.record(std::make_unique<LoggedChange>(journal, "inside"));
    cm.beginGroup();
    cm.endGroup();
    cm.endGroup();
    // The outer group is one done change after "before", and undoing it reaches only "inside",
    // because the empty nested group was removed.
    ASSERT_EQ(cm.doneCount(), 2u);
    EXPECT_EQ(cm.undo(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"undo inside"}));
}

TEST_F(Undo, TheProcessWideManagerIsMadeOnFirstUseAndCanBeDiscarded)
{
    EXPECT_FALSE(undo::ChangeManager::exists());
    undo::ChangeManager::current().record(std::make_unique<LoggedChange>(journal, "x"));
    EXPECT_TRUE(undo::ChangeManager::exists());
    undo::ChangeManager::destroyCurrent();
    // After destroyCurrent, current() makes a fresh manager with nothing to undo.
    EXPECT_FALSE(undo::ChangeManager::current().canUndo());
}

} // namespace

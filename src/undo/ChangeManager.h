// The change manager: one per process, created on first use, keeping the done and undone changes.
#pragma once

#include "undo/Change.h"

#include <memory>
#include <string>
#include <vector>

namespace undo {

class ChangeManager : public ufos::Pobject {
public:
    // The process-wide manager, created on first use.
    static ChangeManager& current();
    // Destroys the process-wide manager (and with it the undo history), if there is one.
    static void destroyCurrent();
    static bool exists();

    ChangeManager() = default;
    ~ChangeManager() override;
    ChangeManager(const ChangeManager&) = delete;
    ChangeManager& operator=(const ChangeManager&) = delete;

    std::int16_t classId() const override { return 101; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // Into the open group if there is one, else onto the done changes; forgets the undone ones.
    void record(std::unique_ptr<Change> change);
    int undo();
    int redo();
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    std::string undoName() const;
    std::string redoName() const;
    void beginGroup();
    void endGroup();

    ChangeGroup* openGroup() const { return openGroup_; }
    size_t doneCount() const { return done_.size(); }
    size_t undoneCount() const { return undone_.size(); }

private:
    std::vector<std::unique_ptr<Change>> done_;
    std::vector<std::unique_ptr<Change>> undone_;
    ChangeGroup* openGroup_ = nullptr; // owned by the done changes or by its parent group
};

} // namespace undo

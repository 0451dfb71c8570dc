// Buttons: the characters shown in each state, and the actions run on state transitions.
#pragma once

#include "flash/FActions.h"
#include "flash/FObj.h"
#include "flash/FRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace flash {

class FAButtonRecord {
public:
    virtual ~FAButtonRecord() = default;
    virtual void writeTo(FSWFStream& out) const = 0;
};

// A character shown in the states whose flags are set, at a depth, with a matrix and a color
// transform (none writes the transform that changes nothing).
class FButtonRecord2 : public FAButtonRecord {
public:
    FButtonRecord2(bool hitTest, bool down, bool over, bool up, std::uint16_t characterId,
                   std::uint16_t depth, FMatrix matrix, std::optional<FCXFormWAlpha> colorTransform);

    std::uint16_t characterId() const { return characterId_; }
    void writeTo(FSWFStream& out) const override;

private:
    bool hitTest_, down_, over_, up_;
    std::uint16_t characterId_, depth_;
    FMatrix matrix_;
    std::optional<FCXFormWAlpha> colorTransform_;
};

// Actions run on any of the transitions set with addCondition.
class FActionCondition {
public:
    // Transition types 1 to 9: 1 over-down to idle, 2 idle to over-down, 3 out-down to idle,
    // 4 out-down to over-down, 5 over-down to out-down, 6 over-down to over-up (release),
    // 7 over-up to over-down (press), 8 over-up to idle (roll out), 9 idle to over-up (roll over).
    // Other types set nothing.
    void addCondition(int type);
    void addAction(std::unique_ptr<FActionRecord> action) { actions_.add(std::move(action)); }

    std::uint16_t conditions() const { return conditions_; }
    const FActionList& actions() const { return actions_; }

private:
    std::uint16_t conditions_ = 0;
    FActionList actions_;
};

// Tag 34: id, track-as-menu, the records, then the action conditions, each linked to the next by its
// size. A button without conditions has an action offset of 0. Sizes beyond 16 bits raise
// OverflowError.
class FDTDefineButton2 : public FDT {
public:
    explicit FDTDefineButton2(bool trackAsMenu) : trackAsMenu_(trackAsMenu) {}

    void addButtonRecord(std::unique_ptr<FButtonRecord2> record) { records_.push_back(std::move(record)); }
    void addActionCondition(std::unique_ptr<FActionCondition> condition)
    {
        conditions_.push_back(std::move(condition));
    }
    const std::vector<std::unique_ptr<FButtonRecord2>>& records() const { return records_; }

    void writeTo(FSWFStream& out) const override;

private:
    bool trackAsMenu_;
    std::vector<std::unique_ptr<FButtonRecord2>> records_;
    std::vector<std::unique_ptr<FActionCondition>> conditions_;
};

} // namespace flash

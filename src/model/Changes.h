// Undoable moves and resizes of an actor or a path script's waypoint.
#pragma once

#include "undo/Change.h"

#include <string>

namespace model {

// Holds a move as the offset (dx, dy) and not as a position, so undo and redo can be replayed in
// any matching pair.
class PositionChange : public undo::SubjectChange {
public:
    PositionChange(undo::Subject* subject, int dx, int dy) : SubjectChange(subject), dx_(dx), dy_(dy) {}
    int undo() override;
    int redo() override;
    std::string name() const override { return "position"; }
    int dx() const { return dx_; }
    int dy() const { return dy_; }

private:
    // Stored as 32-bit fields, although the constructor and the getters use int.
    std::int32_t dx_, dy_;
};

// Holds a resize as the delta (dw, dh), in the same form as PositionChange.
class SizeChange : public undo::SubjectChange {
public:
    SizeChange(undo::Subject* subject, int dw, int dh) : SubjectChange(subject), dw_(dw), dh_(dh) {}
    int undo() override;
    int redo() override;
    std::string name() const override { return "size"; }
    int dw() const { return dw_; }
    int dh() const { return dh_; }

private:
    // Like PositionChange, the deltas are the only state besides the subject.
    std::int32_t dw_, dh_;
};

} // namespace model

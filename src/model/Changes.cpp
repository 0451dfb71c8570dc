/*
 * Undo and redo for position and size changes: each change keeps a delta, undo subtracts it from
 * the subject and redo adds it back, both through one shared helper. The helper tries the subject
 * as an Actor first and then as a Path. A subject of any other type is left untouched and yields
 * -1, while a handled subject yields 0.
 */
#include "model/Changes.h"

#include "model/Actor.h"
#include "model/Basics.h"
#include "model/Path.h"

namespace model {

namespace {
int move(undo::Subject* subject, int dx, int dy, int mode)
{
    if (auto* actor = dynamic_cast<Actor*>(subject)) {
        // Only the actor call takes the extra true argument, so the two setters are not
        // interchangeable.
        actor->setPosition(dx, dy, mode, true);
        return 0;
    }
    if (auto* path = dynamic_cast<Path*>(subject)) {
        path->setTargetPosition(dx, dy, mode);
        return 0;
    }
    return -1;
}

int resize(undo::Subject* subject, int dw, int dh, int mode)
{
    if (auto* actor = dynamic_cast<Actor*>(subject)) {
        actor->setSize(dw, dh, mode);
        return 0;
    }
    if (auto* path = dynamic_cast<Path*>(subject)) {
        path->setTargetSize(dw, dh, mode);
        return 0;
    }
    return -1;
}
} // namespace

int PositionChange::undo()
{
    return move(subject(), dx_, dy_, kSetSubtract);
}

int PositionChange::redo()
{
    return move(subject(), dx_, dy_, kSetAdd);
}

int SizeChange::undo()
{
    return resize(subject(), dw_, dh_, kSetSubtract);
}

int SizeChange::redo()
{
    return resize(subject(), dw_, dh_, kSetAdd);
}

} // namespace model

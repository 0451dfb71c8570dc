/*
 * Writes and reads the part every script shares (start time, then target actor), answers whether a
 * script targets an actor, and keeps a script's start after the end of the script before it in its
 * group.
 */
#include "model/Script.h"

#include "model/Actor.h"
#include "model/Visitor.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

Script::~Script() = default;

void Script::write(ufos::ObjOutputStream& out) const
{
    writeScriptPart(out);
}

void Script::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    readScriptPart(in);
}

void Script::writeScriptPart(ufos::ObjOutputStream& out) const
{
    out.writeI32(start_);
    out.writeObject(actor_);
}

void Script::readScriptPart(ufos::ObjInputStream& in)
{
    start_ = in.readI32();
    readLegacy(in);
    // Before version 50 the target is not stored and stays null for the owner to set.
    actor_ = in.version() >= 50 ? in.readObjectAs<Actor>() : nullptr;
}

bool Script::refersTo(const Actor* actor, bool skipOwner) const
{
    if (actor != actor_)
        return false;
    return !(skipOwner && static_cast<const SEventHandler*>(actor) == owner_);
}

void Script::accept(ProductionVisitor& visitor)
{
    visitor.visitScript(*this);
}

void Script::setStart(std::int32_t t)
{
    start_ = t;
    // For example, if the previous script ends at 500, setStart(300) gives 501, while
    // setStart(600) keeps 600.
    if (previous_ && start_ < previous_->getEnd())
        start_ = previous_->getEnd() + 1;
    changed();
}

} // namespace model

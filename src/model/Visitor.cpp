/*
 * Records whether the most recently visited event is a scene start, and keeps the largest end
 * among the scripts visited after such an event. write and read stream both fields in the same
 * order.
 */
#include "model/Visitor.h"

#include "model/Basics.h"
#include "model/SEvent.h"
#include "model/Script.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <algorithm>

namespace model {

void LatestStartOfSceneActionFinder::write(ufos::ObjOutputStream& out) const
{
    out.writeBool(inSceneStart_);
    out.writeI32(latest_);
}

void LatestStartOfSceneActionFinder::read(ufos::ObjInputStream& in)
{
    inSceneStart_ = in.readBool();
    latest_ = in.readI32();
}

void LatestStartOfSceneActionFinder::visitEvent(SEvent& event)
{
    inSceneStart_ = event.type() == kEventSceneStart;
}

void LatestStartOfSceneActionFinder::visitScript(Script& script)
{
    // Scripts under other events are ignored, and std::max means latest_ never decreases.
    if (inSceneStart_)
        latest_ = std::max(latest_, script.getEnd());
}

} // namespace model

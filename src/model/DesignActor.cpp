/*
 * Design actors accept only path scripts among timed kinds, and the event handler decides instant
 * kinds.
 */
#include "model/DesignActor.h"

#include "model/Attributes.h"

namespace model {

bool DesignActor::acceptsScript(bool timed, int kind) const
{
    if (timed)
        return kind == aPath;
    return SEventHandler::acceptsScript(timed, kind);
}

} // namespace model

#include "model/DesignActor.h"

namespace model {

bool DesignActor::acceptsScript(bool timed, int kind) const
{
    if (timed)
        return kind == 1;
    return SEventHandler::acceptsScript(timed, kind);
}

} // namespace model

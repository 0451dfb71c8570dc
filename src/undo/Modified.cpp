/*
 * Keeps one process-wide modified flag, read by isModified and set by setModified.
 */
#include "undo/Modified.h"

namespace undo {

namespace {
bool modifiedFlag = false;
}

bool isModified()
{
    return modifiedFlag;
}

void setModified(bool modified)
{
    modifiedFlag = modified;
}

} // namespace undo

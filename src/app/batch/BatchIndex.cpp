/*
 * Turns one batch entry into the index page's entry: warnings and error are moved out, the status
 * becomes its name, and an unset size, scene count or frame count becomes zero.
 */
#include "app/batch/BatchIndex.h"

namespace app {

IndexEntry indexEntry(BatchEntry design)
{
    IndexEntry e;
    e.source = design.source;
    e.destination = design.destination;
    e.status = statusName(design.status);
    e.warnings = std::move(design.warnings);
    e.error = std::move(design.error);
    e.bytes = design.bytes.value_or(0);
    e.scenes = static_cast<int>(design.scenes.value_or(0));
    e.frames = static_cast<int>(design.frames.value_or(0));
    return e;
}

} // namespace app

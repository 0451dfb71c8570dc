// Adding edges to a shape: an edge of no length has no valid encoding and draws nothing, so it is
// left out.
#pragma once

#include "flash/FDTShapes.h"

#include <cstdint>
#include <memory>

namespace swf {

inline void addStraightEdge(flash::FDTDefineShape3& shape, std::int32_t dx, std::int32_t dy)
{
    if (dx != 0 || dy != 0)
        shape.addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(dx, dy));
}

inline void addCurvedEdge(flash::FDTDefineShape3& shape, std::int32_t controlDx, std::int32_t controlDy,
                          std::int32_t anchorDx, std::int32_t anchorDy)
{
    if (controlDx == 0 && controlDy == 0 && anchorDx == 0 && anchorDy == 0)
        return;
    if (controlDx == 0 && controlDy == 0) // a curve without bend is the straight edge
        return addStraightEdge(shape, anchorDx, anchorDy);
    shape.addShapeRecord(
        std::make_unique<flash::FShapeRecEdgeCurved>(controlDx, controlDy, anchorDx, anchorDy));
}

} // namespace swf

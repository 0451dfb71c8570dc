// Adding edges to a shape: an edge of no length has no valid encoding and draws nothing, so it is
// left out.
#pragma once

#include "flash/FDTShapes.h"
#include "flash/Twips.h"

#include <cstdint>
#include <memory>

namespace swf {

inline void addStraightEdge(flash::FDTDefineShape3& shape, flash::Twips dx, flash::Twips dy)
{
    if (dx != flash::Twips() || dy != flash::Twips())
        shape.addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(dx.value(), dy.value()));
}

inline void addCurvedEdge(flash::FDTDefineShape3& shape, flash::Twips controlDx, flash::Twips controlDy,
                          flash::Twips anchorDx, flash::Twips anchorDy)
{
    const flash::Twips none;
    if (controlDx == none && controlDy == none) // a curve without bend is the straight edge (or nothing)
        return addStraightEdge(shape, anchorDx, anchorDy);
    shape.addShapeRecord(std::make_unique<flash::FShapeRecEdgeCurved>(controlDx.value(), controlDy.value(),
                                                                      anchorDx.value(), anchorDy.value()));
}

} // namespace swf

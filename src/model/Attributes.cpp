/*
 * Maps attribute ids to the names shown for them and to the largest value a timed script drives
 * each to.
 */
#include "model/Attributes.h"

namespace model {

std::string attributeName(int id)
{
    switch (id) {
    case aPath:
        return "Path";
    case aColor:
        return "Color";
    case aIntensity:
        return "Intensity";
    case aShadow:
        return "Shadow";
    case aJitter:
        return "Jitter";
    case aFontHeight:
        return "Font Height";
    case aRotation:
        return "Rotation";
    case aArcSweepAngle:
        return "Arc Sweep Angle";
    default:
        return "Unknown attribute " + std::to_string(id);
    }
}

int attributeMax(int id)
{
    switch (id) {
    case aShadow:
    case aJitter:
        return 100;
    case aFontHeight:
        return 127;
    case aRotation:
    case aArcSweepAngle:
        return 360;
    default:
        // Path, color, intensity and any unknown id share the maximum of 10000.
        return 10000;
    }
}

} // namespace model

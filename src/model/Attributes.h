// The numbered attributes through which timed scripts act on actors.
#pragma once

#include <cstdint>
#include <string>

namespace model {

enum AttributeId : std::uint8_t {
    aPath = 1,
    aColor = 2,
    aIntensity = 3,
    aShadow = 4,
    aJitter = 5,
    aFontHeight = 6,
    aRotation = 7,
    aArcSweepAngle = 8,
};

// "Path", "Color", ...; "Unknown attribute %d" for any other id.
std::string attributeName(int id);
// The largest value a timed script drives the attribute to.
int attributeMax(int id);

} // namespace model

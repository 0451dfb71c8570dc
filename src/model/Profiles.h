// The eleven intensity profiles that shape a timed script's progress.
#pragma once

#include <cstdint>
#include <string>

namespace model {

enum ProfileType : std::uint8_t {
    kLinear = 0,
    kExponential = 1,
    kLog = 2,
    kSinusoidal = 3,
    kCosinusoidal = 4,
    kHalfSine = 5,
    kHalfCosine = 6,
    kSquare75 = 7,
    kSquare50 = 8,
    kSquare25 = 9,
    kAlwaysOn = 10,
};

constexpr std::uint8_t kRepeatBit = 0x80;

std::string profileName(int type);

// Progress 0 ... 10000 of time t between start and end (or within the period when repeating).
std::int32_t profileProgress(std::int32_t t, std::int32_t start, std::int32_t end, std::uint8_t profile,
                             std::int32_t period);
// The progress shaped by the profile type, clamped to 0 ... 10000. An unknown type is reported and
// leaves the progress unshaped. The curved types answer progress 0 ... 10000 from a table per type,
// filled on its first use from computeShapedProgress.
std::int32_t shapeProgress(std::int32_t p, int type);
// The same, computed from the profile's formula in extended precision on every call.
std::int32_t computeShapedProgress(std::int32_t p, int type);
// The shaped progress 0 ... 10000 at time t: shapeProgress of profileProgress.
std::int32_t shapedProgressAt(std::int32_t t, std::int32_t start, std::int32_t end, std::uint8_t profile,
                              std::int32_t period);
// The value from a to b at shaped progress q, as a single-precision number.
float valueAtProgress(std::int32_t a, std::int32_t b, std::int32_t q);
// The value from a to b at time t: valueAtProgress at shapedProgressAt.
float evaluateProfile(std::int32_t a, std::int32_t b, std::int32_t t, std::int32_t start, std::int32_t end,
                      std::uint8_t profile, std::int32_t period);

} // namespace model

// The Windows MulDiv: value × numerator / denominator in 64 bits, rounded to the nearest integer
// (halves away from zero); -1 when the denominator is 0.
#pragma once

#include <cmath>
#include <cstdint>

namespace swf {

inline std::int32_t mulDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        return -1;
    const double r =
        static_cast<double>(value) * static_cast<double>(numerator) / static_cast<double>(denominator);
    return static_cast<std::int32_t>(r >= 0 ? std::floor(r + 0.5) : std::ceil(r - 0.5));
}

} // namespace swf

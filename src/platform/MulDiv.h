// The Windows MulDiv: value × numerator / denominator with a 64-bit product, rounded to the
// nearest integer with halves away from zero; -1 when the denominator is 0.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace platform {

inline std::int32_t mulDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = value * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude =
        (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace platform

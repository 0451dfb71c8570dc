#include "flash/Twips.h"

#include <cmath>

namespace flash {

namespace {
// std::floor, without the library's bit-by-bit version on processors it cannot assume: below 2^52 a
// double converts to an integer exactly, and truncation is the floor or one above it.
double floorOf(double v)
{
    constexpr double kExact = 4503599627370496.0; // 2^52
    if (!(std::fabs(v) < kExact))
        return std::floor(v); // large, infinite or not a number
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t > v ? t - 1.0 : t;
}
} // namespace

Twips Twips::roundedFromPixels(float pixels)
{
    const double v = static_cast<double>(pixels) * kPerPixel;
    const double f = floorOf(v);
    return Twips(static_cast<std::int32_t>(f) + ((v - f) >= 0.5 ? 1 : 0));
}

} // namespace flash

// Twips, the unit of SWF geometry: a twentieth of a pixel. Stage sizes, placements, shapes and text
// heights are given in twips; a design gives pixels.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace flash {

class Twips {
public:
    static constexpr std::int32_t kPerPixel = 20;

    constexpr Twips() = default;
    constexpr explicit Twips(std::int32_t twips) : value_(twips) {}

    // Whole pixels, exactly.
    static constexpr Twips fromPixels(std::int32_t pixels) { return Twips(pixels * kPerPixel); }
    // Pixels with a fraction, to the nearest twip, halves rounded up (as the player expects of
    // positions and sizes).
    static Twips roundedFromPixels(float pixels)
    {
        const double v = static_cast<double>(pixels) * kPerPixel;
        const double f = floorOf(v);
        return Twips(static_cast<std::int32_t>(f) + ((v - f) >= 0.5 ? 1 : 0));
    }

    constexpr std::int32_t value() const { return value_; }
    // Whole pixels, the fraction dropped toward zero.
    constexpr std::int32_t toPixels() const { return value_ / kPerPixel; }

    constexpr Twips operator-() const { return Twips(-value_); }
    constexpr Twips operator+(Twips other) const { return Twips(value_ + other.value_); }
    constexpr Twips operator-(Twips other) const { return Twips(value_ - other.value_); }
    constexpr Twips& operator+=(Twips other)
    {
        value_ += other.value_;
        return *this;
    }
    constexpr Twips& operator-=(Twips other)
    {
        value_ -= other.value_;
        return *this;
    }
    constexpr Twips operator*(std::int32_t factor) const { return Twips(value_ * factor); }
    // Integer division, toward zero: half of a length is `length / 2`.
    constexpr Twips operator/(std::int32_t divisor) const { return Twips(value_ / divisor); }
    constexpr auto operator<=>(const Twips&) const = default;

private:
    // std::floor, without the library's bit-by-bit version on processors it cannot assume: below
    // 2^52 a double converts to an integer exactly, and truncation is the floor or one above it.
    static double floorOf(double v)
    {
        constexpr double kExact = 4503599627370496.0; // 2^52
        if (!(std::fabs(v) < kExact))
            return std::floor(v); // large, infinite or not a number
        const double t = static_cast<double>(static_cast<std::int64_t>(v));
        return t > v ? t - 1.0 : t;
    }

    std::int32_t value_ = 0;
};

// A width and height, or the two coordinates of a point.
struct TwipsSize {
    Twips width, height;
    constexpr bool operator==(const TwipsSize&) const = default;
};
struct TwipsPoint {
    Twips x, y;
    constexpr bool operator==(const TwipsPoint&) const = default;
};

} // namespace flash

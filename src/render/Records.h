// The records many tags share: colors, rectangles, matrices and color transforms, in the units
// the movie stores (twips: 1/20 of a pixel).
#pragma once

#include "render/BitReader.h"

#include <algorithm>
#include <cstdint>

namespace render {

// Twips per pixel at the stage's own size.
inline constexpr double kTwipsPerPixel = 20.0;

// A color with straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A rectangle in twips.
struct Rect {
    std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::int64_t width() const { return std::int64_t{xMax} - xMin; }
    std::int64_t height() const { return std::int64_t{yMax} - yMin; }
};

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty (the format's scale, rotate-skew and translate fields).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This matrix applied after `inner`: (this * inner)(p) = this(inner(p)).
    Matrix operator*(const Matrix& inner) const
    {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    // The inverse; all zeros (which draws nothing) for a matrix that has none.
    Matrix inverse() const;
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
};

// Multiplies and adds per channel, applied to straight colors, rounded to the nearest level and
// clamped to 0..255, as the player computes them. Multipliers are 8.8 fixed point (256 leaves a
// channel as it is).
struct ColorTransform {
    std::int32_t rMul = 256, gMul = 256, bMul = 256, aMul = 256;
    std::int32_t rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;

    static std::uint8_t channel(std::int32_t value, std::int32_t mul, std::int32_t add)
    {
        return static_cast<std::uint8_t>(std::clamp(((value * mul + 128) >> 8) + add, 0, 255));
    }
    Rgba apply(Rgba c) const
    {
        return {channel(c.r, rMul, rAdd), channel(c.g, gMul, gAdd), channel(c.b, bMul, bAdd),
                channel(c.a, aMul, aAdd)};
    }
    bool isIdentity() const
    {
        return rMul == 256 && gMul == 256 && bMul == 256 && aMul == 256 && rAdd == 0 && gAdd == 0 &&
               bAdd == 0 && aAdd == 0;
    }
    // This transform applied after `inner`, as one transform (unclamped in between, as players
    // combine nested transforms).
    ColorTransform operator*(const ColorTransform& inner) const;
};

Rgba readRgb(BitReader& in);
Rgba readRgba(BitReader& in);
// ARGB, as lossless bitmaps with alpha store a pixel.
Rgba readArgb(BitReader& in);
Rect readRect(BitReader& in);
Matrix readMatrix(BitReader& in);
ColorTransform readColorTransform(BitReader& in);
ColorTransform readColorTransformWithAlpha(BitReader& in);

} // namespace render

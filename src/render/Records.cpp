/*
 * Holds the out-of-line parts of the record types: inverting a matrix, combining two color
 * transforms, and reading colors, rectangles, matrices and color transforms from the bit stream.
 * The readers consume fields in the format's order. The rectangle, matrix and transform readers
 * align to a byte before and after, because these records are bit-packed but start and end on byte
 * boundaries.
 */
#include "render/Records.h"

#include <cmath>

namespace render {

namespace {

// Products of two 8.8 multipliers are kept within what 32 bits and later sums safely hold.
constexpr std::int64_t kLargestMultiplier = 1 << 20;
constexpr std::int64_t kLargestAddend = 1 << 20;

// Clamps to [-limit, limit] before narrowing, so any int64 result fits the int32 fields.
std::int32_t bounded(std::int64_t value, std::int64_t limit)
{
    return static_cast<std::int32_t>(std::clamp(value, -limit, limit));
}

} // namespace

Matrix Matrix::inverse() const
{
    const double det = determinant();
    // A singular or non-finite matrix gives all zeros instead of dividing by zero.
    if (det == 0 || !std::isfinite(det))
        return {0, 0, 0, 0, 0, 0};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // For x' = 2x + 10 (a = 2, tx = 10) this gives ia = 0.5 and tx = -5, and 0.5(2x + 10) - 5 = x.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

ColorTransform ColorTransform::operator*(const ColorTransform& inner) const
{
    ColorTransform out;
    const auto mul = [](std::int32_t outer, std::int32_t in) {
        // Rounded 8.8 product: 128 * 128 (0.5 * 0.5) gives (16384 + 128) >> 8 = 64, a quarter.
        return bounded((std::int64_t{outer} * in + 128) >> 8, kLargestMultiplier);
    };
    const auto add = [](std::int32_t outerMul, std::int32_t innerAdd, std::int32_t outerAdd) {
        // The inner addend goes through the outer multiplier before the outer addend is added, as
        // outer(inner(c)) would do it: inner add 100, outer multiplier 128 and outer add 10 give
        // 50 + 10 = 60.
        return bounded(((std::int64_t{innerAdd} * outerMul + 128) >> 8) + outerAdd, kLargestAddend);
    };
    out.rMul = mul(rMul, inner.rMul);
    out.gMul = mul(gMul, inner.gMul);
    out.bMul = mul(bMul, inner.bMul);
    out.aMul = mul(aMul, inner.aMul);
    out.rAdd = add(rMul, inner.rAdd, rAdd);
    out.gAdd = add(gMul, inner.gAdd, gAdd);
    out.bAdd = add(bMul, inner.bAdd, bAdd);
    out.aAdd = add(aMul, inner.aAdd, aAdd);
    return out;
}

Rgba readRgb(BitReader& in)
{
    // Alpha stays at Rgba's default of 255.
    Rgba c;
    c.r = in.u8();
    c.g = in.u8();
    c.b = in.u8();
    return c;
}

Rgba readRgba(BitReader& in)
{
    Rgba c = readRgb(in);
    c.a = in.u8();
    return c;
}

Rgba readArgb(BitReader& in)
{
    Rgba c;
    c.a = in.u8();
    c.r = in.u8();
    c.g = in.u8();
    c.b = in.u8();
    return c;
}

Rect readRect(BitReader& in)
{
    in.align();
    // A 5-bit field gives the width shared by all four signed values.
    const unsigned bits = in.bits(5);
    Rect r;
    r.xMin = in.sbits(bits);
    r.xMax = in.sbits(bits);
    r.yMin = in.sbits(bits);
    r.yMax = in.sbits(bits);
    in.align();
    return r;
}

Matrix readMatrix(BitReader& in)
{
    in.align();
    Matrix m;
    // Both parts are optional: without the scale flag a and d stay 1, and without the rotate flag
    // b and c stay 0. The translation always follows, with its own width field.
    if (in.flag()) {
        const unsigned bits = in.bits(5);
        m.a = in.fbits(bits);
        m.d = in.fbits(bits);
    }
    if (in.flag()) {
        const unsigned bits = in.bits(5);
        m.b = in.fbits(bits);
        m.c = in.fbits(bits);
    }
    const unsigned bits = in.bits(5);
    m.tx = in.sbits(bits);
    m.ty = in.sbits(bits);
    in.align();
    return m;
}

namespace {

ColorTransform readTransform(BitReader& in, bool withAlpha)
{
    in.align();
    ColorTransform t;
    // The add flag comes first in the stream, but the multipliers are stored before the addends.
    const bool hasAdd = in.flag();
    const bool hasMul = in.flag();
    const unsigned bits = in.bits(4);
    if (hasMul) {
        t.rMul = in.sbits(bits);
        t.gMul = in.sbits(bits);
        t.bMul = in.sbits(bits);
        // Without alpha, aMul and aAdd keep their identity values.
        if (withAlpha)
            t.aMul = in.sbits(bits);
    }
    if (hasAdd) {
        t.rAdd = in.sbits(bits);
        t.gAdd = in.sbits(bits);
        t.bAdd = in.sbits(bits);
        if (withAlpha)
            t.aAdd = in.sbits(bits);
    }
    in.align();
    return t;
}

} // namespace

ColorTransform readColorTransform(BitReader& in)
{
    return readTransform(in, false);
}

ColorTransform readColorTransformWithAlpha(BitReader& in)
{
    return readTransform(in, true);
}

} // namespace render

// Records that many tags share: colors, rectangles, matrices, color transforms and strings.
// They are small values; each writes itself into a stream given to it.
#pragma once

#include "flash/FBitWriter.h"
#include "flash/FSWFStream.h"
#include "flash/Twips.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace flash {

class FColor {
public:
    FColor() = default;                                              // opaque black, written without alpha
    FColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue); // alpha 255, RGB
    FColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha); // RGBA

    std::uint8_t red() const { return red_; }
    std::uint8_t green() const { return green_; }
    std::uint8_t blue() const { return blue_; }
    std::uint8_t alpha() const { return alpha_; }
    bool withAlpha() const { return withAlpha_; }
    void setWithAlpha(bool withAlpha) { withAlpha_ = withAlpha; }

    // Red, green, blue, then alpha when the with-alpha flag is set.
    void writeTo(FSWFStream& out) const;
    // Red, green, blue, alpha whatever the flag (the tags that require RGBA).
    void writeRgba(FSWFStream& out) const;

    bool operator==(const FColor&) const = default;

private:
    std::uint8_t red_ = 0;
    std::uint8_t green_ = 0;
    std::uint8_t blue_ = 0;
    std::uint8_t alpha_ = 255;
    bool withAlpha_ = false;
};

// A rectangle in twips. The field width follows the largest coordinate; coordinates beyond
// +-(2^30 - 1) twips do not fit the 5-bit width field and raise OverflowError.
class FRect {
public:
    FRect(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax);
    FRect(Twips xmin, Twips ymin, Twips xmax, Twips ymax)
        : FRect(xmin.value(), ymin.value(), xmax.value(), ymax.value())
    {
    }

    std::int32_t xmin() const { return xmin_; }
    std::int32_t ymin() const { return ymin_; }
    std::int32_t xmax() const { return xmax_; }
    std::int32_t ymax() const { return ymax_; }

    // Nbits (5 bits), xmin, xmax, ymin, ymax, then byte alignment.
    void writeTo(FSWFStream& out) const;

private:
    std::int32_t xmin_, ymin_, xmax_, ymax_;
    unsigned bits_;
};

// A placement matrix as the format's integers: scale and skew in 16.16 fixed point, translation in
// twips. Each group is written in the width its largest magnitude needs (at most 31 bits).
struct FMatrixFields {
    bool hasScale = false, hasRotate = false;
    std::int32_t scaleX = 0, scaleY = 0;
    std::int32_t rotateSkew0 = 0, rotateSkew1 = 0;
    std::int32_t translateX = 0, translateY = 0;
};

// OverflowError naming `what` and the widest of values, for a field of at most `limit` bits.
[[noreturn]] void throwTooWide(std::initializer_list<std::int32_t> values, unsigned limit, const char* what);

// The signed width of the largest magnitude among values or'ed together (FSWFStream::fieldWidth
// with extra 1); OverflowError naming `what` and the widest value when it passes limit.
inline unsigned checkedSignedWidth(std::initializer_list<std::int32_t> values, unsigned limit,
                                   const char* what)
{
    std::uint32_t any = 0;
    for (std::int32_t v : values)
        any |= magnitude(v);
    const unsigned bits = FSWFStream::fieldWidth(any, 1);
    if (bits > limit)
        throwTooWide(values, limit, what);
    return bits;
}

// has-scale, scale width and the two scales; has-rotate, rotate width and the two skews; the
// translate width and the two translations; byte alignment. OverflowError for a value beyond 31
// bits, before anything is written.
template <class Bits>
void writeMatrixFields(Bits& out, const FMatrixFields& m)
{
    const unsigned scaleBits = m.hasScale ? checkedSignedWidth({m.scaleX, m.scaleY}, 31, "matrix scale") : 0;
    const unsigned rotateBits =
        m.hasRotate ? checkedSignedWidth({m.rotateSkew0, m.rotateSkew1}, 31, "matrix skew") : 0;
    const unsigned translateBits = checkedSignedWidth({m.translateX, m.translateY}, 31, "matrix translation");
    out.writeBits(m.hasScale ? 1 : 0, 1);
    if (m.hasScale) {
        out.writeBits(scaleBits, 5);
        out.writeBits(static_cast<std::uint32_t>(m.scaleX), scaleBits);
        out.writeBits(static_cast<std::uint32_t>(m.scaleY), scaleBits);
    }
    out.writeBits(m.hasRotate ? 1 : 0, 1);
    if (m.hasRotate) {
        out.writeBits(rotateBits, 5);
        out.writeBits(static_cast<std::uint32_t>(m.rotateSkew0), rotateBits);
        out.writeBits(static_cast<std::uint32_t>(m.rotateSkew1), rotateBits);
    }
    out.writeBits(translateBits, 5);
    out.writeBits(static_cast<std::uint32_t>(m.translateX), translateBits);
    out.writeBits(static_cast<std::uint32_t>(m.translateY), translateBits);
    out.flushBits();
}

// A placement matrix, as a record: the fields above, or the identity (written as one zero byte).
// Values that need more than 31 bits raise OverflowError when it is made.
class FMatrix {
public:
    FMatrix(); // the identity, written as one zero byte
    explicit FMatrix(const FMatrixFields& fields);
    // A translation alone; the same with a scale; with a rotation or skew; with both.
    static FMatrix translation(std::int32_t x, std::int32_t y);
    static FMatrix scaled(std::int32_t scaleX, std::int32_t scaleY, std::int32_t translateX,
                          std::int32_t translateY);
    static FMatrix skewed(std::int32_t rotateSkew0, std::int32_t rotateSkew1, std::int32_t translateX,
                          std::int32_t translateY);
    static FMatrix scaledAndSkewed(std::int32_t scaleX, std::int32_t scaleY, std::int32_t rotateSkew0,
                                   std::int32_t rotateSkew1, std::int32_t translateX,
                                   std::int32_t translateY);

    bool isIdentity() const { return identity_; }
    const FMatrixFields& fields() const { return fields_; }
    bool hasScale() const { return fields_.hasScale; }
    bool hasRotate() const { return fields_.hasRotate; }
    std::int32_t scaleX() const { return fields_.scaleX; }
    std::int32_t scaleY() const { return fields_.scaleY; }
    std::int32_t rotateSkew0() const { return fields_.rotateSkew0; }
    std::int32_t rotateSkew1() const { return fields_.rotateSkew1; }
    std::int32_t translateX() const { return fields_.translateX; }
    std::int32_t translateY() const { return fields_.translateY; }

    void writeTo(FSWFStream& out) const;
    void writeTo(FBitWriter& out) const;
    // The most bytes a matrix takes: three 5-bit widths, two flags and six 31-bit fields.
    static constexpr std::size_t kLargestSize = 26;

private:
    template <class Bits>
    void writeFields(Bits& out) const;

    bool identity_ = true;
    FMatrixFields fields_;
};

// The multiply terms of a color transform alone (8.8 fixed point, 256 is 1.0), for red, green,
// blue and alpha: written as has-add 0, has-mult 1, the width (4 bits), the four terms, byte
// alignment. OverflowError for a term beyond 15 bits, before anything is written.
template <class Bits>
void writeMultiplyFields(Bits& out, const std::array<std::int32_t, 4>& mult)
{
    const unsigned bits =
        checkedSignedWidth({mult[0], mult[1], mult[2], mult[3]}, 15, "colour transform term");
    out.writeBits(0b01u << 4 | bits, 6);
    for (std::int32_t term : mult)
        out.writeBits(static_cast<std::uint32_t>(term), bits);
    out.flushBits();
}

// A color transform as placements and button records carry it: multiply terms in 8.8 fixed point
// (256 is 1.0) and add terms, for red, green, blue and alpha. The 4-bit width field limits every
// term to a 15-bit signed field (-16383 to 16383); a larger term raises OverflowError.
class FCXFormWAlpha {
public:
    using Terms = std::array<std::int32_t, 4>; // red, green, blue, alpha

    // Multiply terms alone; add terms alone; both; neither (the transform that changes nothing).
    static FCXFormWAlpha multiply(Terms mult);
    static FCXFormWAlpha add(Terms add);
    static FCXFormWAlpha multiplyAndAdd(Terms mult, Terms add);
    static FCXFormWAlpha none();

    // has-add, has-mult, width (4 bits), the multiply terms, the add terms, byte alignment.
    void writeTo(FSWFStream& out) const;
    void writeTo(FBitWriter& out) const;
    // The most bytes a color transform takes: two flags, a 4-bit width and eight 15-bit terms.
    static constexpr std::size_t kLargestSize = 16;

private:
    template <class Bits>
    void writeFields(Bits& out) const;

    FCXFormWAlpha(bool hasAdd, bool hasMult, const Terms& mult, const Terms& add);

    bool hasAdd_, hasMult_;
    Terms mult_;
    Terms add_;
    unsigned bits_;
};

// A string of single-byte characters.
class FString {
public:
    FString() = default;
    FString(std::string text) : text_(std::move(text)) {}
    FString(const char* text) : text_(text) {}

    const std::string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }

    // The characters, then a zero byte when terminated.
    void writeTo(FSWFStream& out, bool terminated = true) const;

private:
    std::string text_;
};

} // namespace flash

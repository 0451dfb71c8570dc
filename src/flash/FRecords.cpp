/*
 * Builds the records that tags share. Each constructor checks its values and stores the bit width
 * they need, so an out-of-range value throws when the record is made and not halfway through a
 * write. Bit-packed records go through templated writeFields to either an FSWFStream or an
 * FBitWriter. throwTooWide names the value that caused the overflow.
 */
#include "flash/FRecords.h"

#include "flash/FErrors.h"

#include <algorithm>
#include <initializer_list>

namespace flash {

// The value of the largest magnitude among values (the first of equals) is named.
void throwTooWide(std::initializer_list<std::int32_t> values, unsigned limit, const char* what)
{
    std::uint32_t largest = 0;
    std::int32_t widest = 0;
    for (std::int32_t v : values) {
        // The comparison is strict, so the first of equal magnitudes is kept: for {-5, 5}, -5 is
        // named.
        if (magnitude(v) > largest) {
            largest = magnitude(v);
            widest = v;
        }
    }
    throwOverflow(what, widest, "a signed field of at most " + std::to_string(limit) + " bits");
}

// Alpha is 255 but withAlpha_ is false, so writeTo emits three bytes until setWithAlpha(true).
FColor::FColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    : red_(red), green_(green), blue_(blue), alpha_(255), withAlpha_(false)
{
}

FColor::FColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
    : red_(red), green_(green), blue_(blue), alpha_(alpha), withAlpha_(true)
{
}

void FColor::writeTo(FSWFStream& out) const
{
    out.writeU8(red_);
    out.writeU8(green_);
    out.writeU8(blue_);
    if (withAlpha_)
        out.writeU8(alpha_);
}

void FColor::writeRgba(FSWFStream& out) const
{
    out.writeU8(red_);
    out.writeU8(green_);
    out.writeU8(blue_);
    out.writeU8(alpha_);
}

FRect::FRect(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax)
    : xmin_(xmin), ymin_(ymin), xmax_(xmax), ymax_(ymax),
      bits_(checkedSignedWidth({xmin, ymin, xmax, ymax}, 31, "rectangle coordinate"))
{
}

void FRect::writeTo(FSWFStream& out) const
{
    out.writeBits(bits_, 5);
    // The write order is xmin, xmax, ymin, ymax, which differs from the constructor's argument
    // order.
    out.writeBits(static_cast<std::uint32_t>(xmin_), bits_);
    out.writeBits(static_cast<std::uint32_t>(xmax_), bits_);
    out.writeBits(static_cast<std::uint32_t>(ymin_), bits_);
    out.writeBits(static_cast<std::uint32_t>(ymax_), bits_);
    // The rectangle ends on a byte boundary, ready for the byte fields that follow it.
    out.flushBits();
}

FMatrix::FMatrix() = default;

// identity_ is false even when every field is zero, so such a matrix is written with full fields
// and not as the one zero byte.
FMatrix::FMatrix(const FMatrixFields& fields) : identity_(false), fields_(fields)
{
    // Checked when made, as the placement that holds it is written later.
    if (fields.hasScale)
        checkedSignedWidth({fields.scaleX, fields.scaleY}, 31, "matrix scale");
    if (fields.hasRotate)
        checkedSignedWidth({fields.rotateSkew0, fields.rotateSkew1}, 31, "matrix skew");
    // Translation is always checked; scale and skew are checked only when their flag is set,
    // matching what writeMatrixFields writes.
    checkedSignedWidth({fields.translateX, fields.translateY}, 31, "matrix translation");
}

FMatrix FMatrix::translation(std::int32_t x, std::int32_t y)
{
    // The fields not named keep their defaults, so hasScale and hasRotate stay false.
    return FMatrix(FMatrixFields{.translateX = x, .translateY = y});
}

FMatrix FMatrix::scaled(std::int32_t scaleX, std::int32_t scaleY, std::int32_t translateX,
                        std::int32_t translateY)
{
    return FMatrix(FMatrixFields{.hasScale = true,
                                 .scaleX = scaleX,
                                 .scaleY = scaleY,
                                 .translateX = translateX,
                                 .translateY = translateY});
}

FMatrix FMatrix::skewed(std::int32_t rotateSkew0, std::int32_t rotateSkew1, std::int32_t translateX,
                        std::int32_t translateY)
{
    return FMatrix(FMatrixFields{.hasRotate = true,
                                 .rotateSkew0 = rotateSkew0,
                                 .rotateSkew1 = rotateSkew1,
                                 .translateX = translateX,
                                 .translateY = translateY});
}

FMatrix FMatrix::scaledAndSkewed(std::int32_t scaleX, std::int32_t scaleY, std::int32_t rotateSkew0,
                                 std::int32_t rotateSkew1, std::int32_t translateX, std::int32_t translateY)
{
    return FMatrix(FMatrixFields{.hasScale = true,
                                 .hasRotate = true,
                                 .scaleX = scaleX,
                                 .scaleY = scaleY,
                                 .rotateSkew0 = rotateSkew0,
                                 .rotateSkew1 = rotateSkew1,
                                 .translateX = translateX,
                                 .translateY = translateY});
}

template <class Bits>
void FMatrix::writeFields(Bits& out) const
{
    // A zero byte decodes as no scale, no rotation and a translate width of 0, which is the same
    // as the layout writeMatrixFields would give zero fields.
    if (identity_)
        out.writeU8(0);
    else
        writeMatrixFields(out, fields_);
}

void FMatrix::writeTo(FSWFStream& out) const
{
    writeFields(out);
}

void FMatrix::writeTo(FBitWriter& out) const
{
    writeFields(out);
}

FCXFormWAlpha::FCXFormWAlpha(bool hasAdd, bool hasMult, const Terms& mult, const Terms& add)
    : hasAdd_(hasAdd), hasMult_(hasMult), mult_(mult), add_(add),
      bits_(checkedSignedWidth({mult[0], mult[1], mult[2], mult[3], add[0], add[1], add[2], add[3]}, 15,
                               "colour transform term"))
{
}

FCXFormWAlpha FCXFormWAlpha::multiply(Terms mult)
{
    // The unused add terms are zeros and so do not affect the width.
    return FCXFormWAlpha(false, true, mult, Terms{});
}

FCXFormWAlpha FCXFormWAlpha::add(Terms add)
{
    return FCXFormWAlpha(true, false, Terms{}, add);
}

FCXFormWAlpha FCXFormWAlpha::multiplyAndAdd(Terms mult, Terms add)
{
    return FCXFormWAlpha(true, true, mult, add);
}

FCXFormWAlpha FCXFormWAlpha::none()
{
    return FCXFormWAlpha(false, false, Terms{}, Terms{});
}

template <class Bits>
void FCXFormWAlpha::writeFields(Bits& out) const
{
    // The has-add flag comes before has-mult, but the multiply terms are written before the add
    // terms.
    out.writeBits(hasAdd_ ? 1 : 0, 1);
    out.writeBits(hasMult_ ? 1 : 0, 1);
    out.writeBits(bits_, 4);
    if (hasMult_) {
        for (std::int32_t term : mult_)
            out.writeBits(static_cast<std::uint32_t>(term), bits_);
    }
    if (hasAdd_) {
        for (std::int32_t term : add_)
            out.writeBits(static_cast<std::uint32_t>(term), bits_);
    }
    // The transform ends on a byte boundary.
    out.flushBits();
}

void FCXFormWAlpha::writeTo(FSWFStream& out) const
{
    writeFields(out);
}

void FCXFormWAlpha::writeTo(FBitWriter& out) const
{
    writeFields(out);
}

void FString::writeTo(FSWFStream& out, bool terminated) const
{
    // The characters are copied byte for byte, with no conversion.
    out.writeBytes(reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size());
    if (terminated)
        out.writeU8(0);
}

} // namespace flash

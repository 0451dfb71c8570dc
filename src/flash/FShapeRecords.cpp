/*
 * Encodes a shape's outline records into the bit stream, each record emitting its type bits and
 * fields through FSWFStream::writeBits, most significant bit first. Straight and curved edges
 * whose deltas exceed 17 signed bits are cut into several edges whose end points add up to the
 * original delta exactly. Style change records pass an FIndexWidths from record to record: the
 * widths in force size and bound the style indices written, and a record with new style arrays
 * replaces them for the records after it. The end record pads the stream to a byte boundary.
 */
#include "flash/FShapeRecords.h"

#include "flash/FErrors.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace flash {

namespace {

// Edge records keep width - 2 in four bits: deltas of up to 17 bits, that is +-65535 twips.
constexpr std::int64_t kLargestEdgeDelta = 65535;

// The width is 1 + bit_width of the magnitude, the extra bit for the sign: 65535 needs 16 bits, so
// 17, the most the 4-bit (width - 2) field allows (15 + 2).
unsigned edgeWidth(std::int64_t largestMagnitude)
{
    // An edge needs at least 2 bits; only a zero-length edge would ask for fewer.
    return std::max(2u, FSWFStream::fieldWidth(static_cast<std::uint32_t>(largestMagnitude), 1));
}

void writeStraight(FSWFStream& out, std::int64_t dx, std::int64_t dy)
{
    // A zero-length edge (0, 0) is not general and has dx 0, so it takes the vertical form with dy
    // 0 at the 2-bit minimum width.
    const bool general = dx != 0 && dy != 0;
    const bool vertical = !general && dx == 0;
    const unsigned bits = edgeWidth(std::max(std::llabs(dx), std::llabs(dy)));
    out.writeBits(1, 1); // edge
    out.writeBits(1, 1); // straight
    out.writeBits(bits - 2, 4);
    out.writeBits(general ? 1 : 0, 1);
    if (general) {
        // Deltas go as their two's complement cut to the width: dx -3 with dy 1 gives width 3, and
        // dx is written as 101.
        out.writeBits(static_cast<std::uint32_t>(dx), bits);
        out.writeBits(static_cast<std::uint32_t>(dy), bits);
    } else {
        out.writeBits(vertical ? 1 : 0, 1);
        out.writeBits(static_cast<std::uint32_t>(vertical ? dy : dx), bits);
    }
}

void writeCurved(FSWFStream& out, std::int64_t cx, std::int64_t cy, std::int64_t ax, std::int64_t ay)
{
    // All four deltas share one width, taken from the largest magnitude.
    const unsigned bits =
        edgeWidth(std::max({std::llabs(cx), std::llabs(cy), std::llabs(ax), std::llabs(ay)}));
    out.writeBits(1, 1); // edge
    out.writeBits(0, 1); // curved
    out.writeBits(bits - 2, 4);
    out.writeBits(static_cast<std::uint32_t>(cx), bits);
    out.writeBits(static_cast<std::uint32_t>(cy), bits);
    out.writeBits(static_cast<std::uint32_t>(ax), bits);
    out.writeBits(static_cast<std::uint32_t>(ay), bits);
}

// n divided by 2^shift, rounded to the nearest integer with halves up.
std::int64_t roundedShift(std::int64_t n, unsigned shift)
{
    const std::int64_t d = std::int64_t{1} << shift;
    const std::int64_t q = n + d / 2;
    // This is floor((n + d/2) / d); the negative branch turns C++'s truncating division into
    // floor. Example: n = -3, shift 1 gives q = -2 and a result of -1 (-1.5 rounded up); n = 3
    // gives 2.
    return q >= 0 ? q / d : -((-q + d - 1) / d);
}

// Splits the curve at its middle until every piece fits. The start is the origin, the control point
// is c, the anchor c + a; the halves' points are rounded, but every piece starts where the one before
// ended, and the last ends at the anchor.
void writeCurvedSplit(FSWFStream& out, std::int64_t cx, std::int64_t cy, std::int64_t ax, std::int64_t ay)
{
    if (std::max({std::llabs(cx), std::llabs(cy), std::llabs(ax), std::llabs(ay)}) <= kLargestEdgeDelta) {
        writeCurved(out, cx, cy, ax, ay);
        return;
    }
    // The halves come from splitting at the curve's middle: with start 0, control c and anchor e,
    // the first half is 0, c/2, (2c + e)/4 and the second is (2c + e)/4, (c + e)/2, e. Rounding
    // the absolute points and passing their differences keeps the deltas summing to e. Example: c
    // = a = (100000, 0) gives e = 200000, q1 = 50000, m = 100000, q2 = 150000, so two curves with
    // deltas of 50000.
    const std::int64_t ex = cx + ax, ey = cy + ay;                                           // the anchor
    const std::int64_t q1x = roundedShift(cx, 1), q1y = roundedShift(cy, 1);                 // first control
    const std::int64_t mx = roundedShift(2 * cx + ex, 2), my = roundedShift(2 * cy + ey, 2); // middle
    const std::int64_t q2x = roundedShift(cx + ex, 1), q2y = roundedShift(cy + ey, 1);       // second control
    writeCurvedSplit(out, q1x, q1y, mx - q1x, my - q1y);
    writeCurvedSplit(out, q2x - mx, q2y - my, ex - q2x, ey - q2y);
}

void checkIndex(std::uint32_t index, unsigned bits, const char* what)
{
    // The bits < 32 test keeps the shift defined. With width 0, only index 0 passes, and it is
    // written as no bits.
    if (bits < 32 && index >= (std::uint32_t{1} << bits))
        throwOverflow(what, index,
                      "the shape's " + std::to_string(bits) + "-bit style index (it names no style)");
}

} // namespace

FShapeRecChange::FShapeRecChange(bool newStyles, bool lineStyle, bool fillStyle1, bool fillStyle0,
                                 bool moveTo, std::int32_t moveX, std::int32_t moveY, std::uint32_t fill0,
                                 std::uint32_t fill1, std::uint32_t line,
                                 std::unique_ptr<FFillStyleArray> fillStyles,
                                 std::unique_ptr<FLineStyleArray> lineStyles)
    : newStyles_(newStyles), lineStyle_(lineStyle), fillStyle1_(fillStyle1), fillStyle0_(fillStyle0),
      moveTo_(moveTo), moveX_(moveX), moveY_(moveY), fill0_(fill0), fill1_(fill1), line_(line),
      moveBits_(FSWFStream::fieldWidth(std::max(magnitude(moveX), magnitude(moveY)), 1)),
      fillStyles_(std::move(fillStyles)), lineStyles_(std::move(lineStyles))
{
    // A magnitude of 2^30 or more needs 31 + 1 bits, more than the 5-bit width field written by
    // writeTo holds; the error names the coordinate with the larger magnitude.
    if (moveBits_ > 31)
        throwOverflow("move", magnitude(moveX) > magnitude(moveY) ? moveX : moveY,
                      "a style change record (at most 31-bit moves)");
    // Missing arrays become empty ones, so writeTo can dereference both when it writes new styles.
    if (newStyles_) {
        if (!fillStyles_)
            fillStyles_ = std::make_unique<FFillStyleArray>();
        if (!lineStyles_)
            lineStyles_ = std::make_unique<FLineStyleArray>();
    }
}

std::unique_ptr<FShapeRecChange> FShapeRecChange::make(bool newStyles, bool moveTo, std::int32_t x,
                                                       std::int32_t y, const FStyleSelection& styles,
                                                       std::unique_ptr<FFillStyleArray> fillStyles,
                                                       std::unique_ptr<FLineStyleArray> lineStyles)
{
    // Each flag records whether the selection names that style; an absent index is stored as 0 and
    // is never written.
    return std::unique_ptr<FShapeRecChange>(new FShapeRecChange(
        newStyles, styles.line.has_value(), styles.fill1.has_value(), styles.fill0.has_value(), moveTo, x, y,
        styles.fill0.value_or(0), styles.fill1.value_or(0), styles.line.value_or(0), std::move(fillStyles),
        std::move(lineStyles)));
}

std::unique_ptr<FShapeRecChange> FShapeRecChange::moveTo(std::int32_t x, std::int32_t y,
                                                         FStyleSelection styles)
{
    return make(false, true, x, y, styles, nullptr, nullptr);
}

std::unique_ptr<FShapeRecChange> FShapeRecChange::select(FStyleSelection styles)
{
    return make(false, false, 0, 0, styles, nullptr, nullptr);
}

std::unique_ptr<FShapeRecChange> FShapeRecChange::newStyles(std::unique_ptr<FFillStyleArray> fillStyles,
                                                            std::unique_ptr<FLineStyleArray> lineStyles,
                                                            FStyleSelection styles)
{
    return make(true, false, 0, 0, styles, std::move(fillStyles), std::move(lineStyles));
}

void FShapeRecChange::writeTo(FSWFStream& out, FIndexWidths& widths) const
{
    out.writeBits(0, 1); // not an edge
    out.writeBits(newStyles_ ? 1 : 0, 1);
    out.writeBits(lineStyle_ ? 1 : 0, 1);
    out.writeBits(fillStyle1_ ? 1 : 0, 1);
    out.writeBits(fillStyle0_ ? 1 : 0, 1);
    out.writeBits(moveTo_ ? 1 : 0, 1);
    if (moveTo_) {
        // The move width goes first in 5 bits, then both coordinates at that width.
        out.writeBits(moveBits_, 5);
        out.writeBits(static_cast<std::uint32_t>(moveX_), moveBits_);
        out.writeBits(static_cast<std::uint32_t>(moveY_), moveBits_);
    }
    // Indices are checked against the widths in force on entry; the fields follow in the order
    // fill 0, fill 1, line.
    if (fillStyle0_) {
        checkIndex(fill0_, widths.fill, "fill style 0 index");
        out.writeBits(fill0_, widths.fill);
    }
    if (fillStyle1_) {
        checkIndex(fill1_, widths.fill, "fill style 1 index");
        out.writeBits(fill1_, widths.fill);
    }
    if (lineStyle_) {
        checkIndex(line_, widths.line, "line style index");
        out.writeBits(line_, widths.line);
    }
    if (newStyles_) {
        // The arrays are byte-aligned structures; the new index widths follow them and hold for
        // the rest of the shape.
        out.flushBits();
        fillStyles_->writeTo(out);
        lineStyles_->writeTo(out);
        // The widths are replaced only after both arrays are written, so they hold for the records
        // that follow. Example: 3 fill styles give 2 bits. More than 15 bits (32768 styles or
        // more) cannot go in the 4-bit fields.
        widths.fill = FSWFStream::unsignedBitCount(static_cast<std::uint32_t>(fillStyles_->size()));
        widths.line = FSWFStream::unsignedBitCount(static_cast<std::uint32_t>(lineStyles_->size()));
        if (widths.fill > 15 || widths.line > 15)
            throwOverflow("style count",
                          static_cast<std::int64_t>(std::max(fillStyles_->size(), lineStyles_->size())),
                          "the 4-bit style index width (at most 32767 styles)");
        out.writeBits(widths.fill, 4);
        out.writeBits(widths.line, 4);
    }
}

void FShapeRecEdgeStraight::writeTo(FSWFStream& out, FIndexWidths&) const
{
    const std::int64_t dx = dx_, dy = dy_;
    const std::int64_t largest = std::max(std::llabs(dx), std::llabs(dy));
    // pieces is the ceiling of largest / 65535, and at least 1, so a zero-length edge is still
    // written. The 64-bit arithmetic keeps dx * (i + 1) from overflowing.
    const std::int64_t pieces =
        std::max<std::int64_t>(1, (largest + kLargestEdgeDelta - 1) / kLargestEdgeDelta);
    // Piece i goes from i/n to (i+1)/n of the way (truncated), so the pieces add up to (dx, dy)
    // exactly and none is longer than the format allows.
    for (std::int64_t i = 0; i < pieces; ++i)
        writeStraight(out, dx * (i + 1) / pieces - dx * i / pieces, dy * (i + 1) / pieces - dy * i / pieces);
}

void FShapeRecEdgeCurved::writeTo(FSWFStream& out, FIndexWidths&) const
{
    writeCurvedSplit(out, controlDx_, controlDy_, anchorDx_, anchorDy_);
}

void FShapeRecEnd::writeTo(FSWFStream& out, FIndexWidths&) const
{
    // The non-edge type bit and five clear flags make the end record; flushBits then pads the last
    // byte with zeros.
    out.writeBits(0, 6);
    out.flushBits();
}

} // namespace flash

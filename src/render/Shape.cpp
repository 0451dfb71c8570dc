/*
 * Parses shape tags and font glyphs into a Shape: its bounds, one or more layers of fill and line
 * styles, and the edges drawn with them. readShape and readGlyph set up the first layer and the
 * style-index bit widths. readRecords then walks the bit-packed records, keeping the pen position
 * and the current style indices, and appends edges to the newest layer. The tag code selects the
 * format's variants: RGBA colors only for DefineShape3, 16-bit style counts for any tag but
 * DefineShape, and mid-shape style arrays only for tags other than DefineShape and the glyph case,
 * which passes 0.
 */
#include "render/Shape.h"

#include "render/TagCodes.h"

#include <string>

namespace render {

namespace {

constexpr std::uint8_t kFillSolid = 0x00;
constexpr std::uint8_t kFillLinear = 0x10;
constexpr std::uint8_t kFillRadial = 0x12;
constexpr std::uint8_t kFillFocalRadial = 0x13;
constexpr std::uint8_t kFillTiledBitmap = 0x40;
constexpr std::uint8_t kFillClippedBitmap = 0x41;
constexpr std::uint8_t kFillTiledHardBitmap = 0x42;
constexpr std::uint8_t kFillClippedHardBitmap = 0x43;
constexpr std::uint8_t kExtendedCount = 0xFF;
// Only the low four bits of a gradient's count byte hold the number of stops.
constexpr unsigned kGradientCountMask = 0x0F;

// Flag bits of a style-change record, read as one 5-bit field.
constexpr unsigned kNewStyles = 0x10;
constexpr unsigned kLineStyle = 0x08;
constexpr unsigned kFillStyle1 = 0x04;
constexpr unsigned kFillStyle0 = 0x02;
constexpr unsigned kMoveTo = 0x01;

struct StyleArrays {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
};

std::size_t readCount(BitReader& in, bool extended)
{
    std::size_t count = in.u8();
    // 0xFF means a 16-bit count follows, but only where extended is true; in DefineShape, 255 is
    // itself the count.
    if (count == kExtendedCount && extended)
        count = in.u16();
    return count;
}

Expected<FillStyle> readFillStyle(std::uint16_t tagCode, BitReader& in)
{
    FillStyle style;
    const std::uint8_t type = in.u8();
    // Only DefineShape3 stores colors with alpha; other tags read RGB and keep alpha at 255.
    const bool alpha = tagCode == tag::DefineShape3;
    switch (type) {
    case kFillSolid:
        style.color = alpha ? readRgba(in) : readRgb(in);
        return style;
    case kFillLinear:
    case kFillRadial:
    case kFillFocalRadial: {
        // Focal radial gradients are read as plain radial ones.
        style.kind = type == kFillLinear ? FillKind::LinearGradient : FillKind::RadialGradient;
        style.matrix = readMatrix(in);
        const unsigned count = in.u8() & kGradientCountMask;
        for (unsigned i = 0; i < count; ++i) {
            GradientStop stop;
            stop.ratio = in.u8();
            stop.color = alpha ? readRgba(in) : readRgb(in);
            style.stops.push_back(stop);
        }
        if (type == kFillFocalRadial)
            in.u16(); // the focal point, drawn as a plain radial gradient
        return style;
    }
    case kFillTiledBitmap:
    case kFillClippedBitmap:
    case kFillTiledHardBitmap:
    case kFillClippedHardBitmap:
        style.kind = FillKind::Bitmap;
        style.bitmapId = in.u16();
        style.matrix = readMatrix(in);
        // Types 0x40 and 0x42 repeat the bitmap; types 0x40 and 0x41 are smoothed.
        style.tiled = type == kFillTiledBitmap || type == kFillTiledHardBitmap;
        style.smoothed = type == kFillTiledBitmap || type == kFillClippedBitmap;
        return style;
    default:
        // An unknown type ends parsing, because the style's length is not known and what follows
        // cannot be found.
        return readError("a fill style of unknown kind " + std::to_string(type));
    }
}

Expected<StyleArrays> readStyleArrays(std::uint16_t tagCode, BitReader& in)
{
    StyleArrays arrays;
    const bool extended = tagCode != tag::DefineShape;
    const std::size_t fillCount = readCount(in, extended);
    for (std::size_t i = 0; i < fillCount; ++i) {
        Expected<FillStyle> fill = readFillStyle(tagCode, in);
        if (!fill)
            return platform::Unexpected(fill.error());
        // Checked after each style, so a short tag is reported instead of filling styles from
        // missing bits.
        if (in.overrun())
            return readError("the fill styles are cut short");
        arrays.fills.push_back(std::move(*fill));
    }
    const std::size_t lineCount = readCount(in, extended);
    for (std::size_t i = 0; i < lineCount; ++i) {
        LineStyle line;
        line.width = in.u16();
        line.color = tagCode == tag::DefineShape3 ? readRgba(in) : readRgb(in);
        if (in.overrun())
            return readError("the line styles are cut short");
        arrays.lines.push_back(line);
    }
    return arrays;
}

// Reads records into layers (the first one given); answers whether the records ended as they
// should, with an end record, within kLargestEdgeCount edges.
bool readRecords(std::uint16_t tagCode, BitReader& in, std::vector<ShapeLayer>& layers, unsigned fillBits,
                 unsigned lineBits)
{
    Point at;
    std::uint32_t fill0 = 0, fill1 = 0, line = 0;
    std::size_t edges = 0;
    while (true) {
        const bool isEdge = in.flag();
        // Reading past the end counts as a cut-short shape.
        if (in.overrun())
            return false;
        if (!isEdge) {
            const unsigned flags = in.bits(5);
            // All five flags clear is the end record; it counts as a proper end only if those bits
            // were really there.
            if (flags == 0)
                return !in.overrun();
            if (flags & kMoveTo) {
                const unsigned bits = in.bits(5);
                // A move sets an absolute position; the edges that follow are relative to the
                // current one.
                at.x = in.sbits(bits);
                at.y = in.sbits(bits);
            }
            std::uint32_t newFill0 = fill0, newFill1 = fill1, newLine = line;
            if (flags & kFillStyle0)
                newFill0 = in.bits(fillBits);
            if (flags & kFillStyle1)
                newFill1 = in.bits(fillBits);
            if (flags & kLineStyle)
                newLine = in.bits(lineBits);
            // Glyphs pass tag code 0, so, like DefineShape, they never start new arrays here.
            if ((flags & kNewStyles) && tagCode != tag::DefineShape && tagCode != 0) {
                Expected<StyleArrays> arrays = readStyleArrays(tagCode, in);
                if (!arrays)
                    return false;
                ShapeLayer layer;
                layer.fills = std::move(arrays->fills);
                layer.lines = std::move(arrays->lines);
                layers.push_back(std::move(layer));
                // Indices read after this point use the new arrays' widths.
                fillBits = in.bits(4);
                lineBits = in.bits(4);
                // A selection made with the new arrays refers to them; none made keeps none.
                newFill0 = (flags & kFillStyle0) ? newFill0 : 0;
                newFill1 = (flags & kFillStyle1) ? newFill1 : 0;
                newLine = (flags & kLineStyle) ? newLine : 0;
            }
            fill0 = newFill0;
            fill1 = newFill1;
            line = newLine;
            continue;
        }
        // The count covers the edges of every layer, bounding the work and memory a single shape
        // can take.
        if (++edges > kLargestEdgeCount)
            return false;
        const bool straight = in.flag();
        // The field stores the width minus 2, so 0 means 2-bit deltas.
        const unsigned bits = in.bits(4) + 2;
        Edge edge;
        edge.from = at;
        edge.fill0 = fill0;
        edge.fill1 = fill1;
        edge.line = line;
        if (straight) {
            double dx = 0, dy = 0;
            // A general line has both deltas; otherwise a second flag picks a vertical line (dy
            // only) or a horizontal one (dx only).
            if (in.flag()) {
                dx = in.sbits(bits);
                dy = in.sbits(bits);
            } else if (in.flag()) {
                dy = in.sbits(bits);
            } else {
                dx = in.sbits(bits);
            }
            edge.to = {at.x + dx, at.y + dy};
            // A straight edge keeps its control point on its end point.
            edge.control = edge.to;
        } else {
            edge.curved = true;
            // The control point is relative to the pen and the anchor is relative to the control
            // point: from (0, 0) with deltas 10, 0, 0, 10, the curve bends at (10, 0) and ends at
            // (10, 10).
            edge.control.x = at.x + in.sbits(bits);
            edge.control.y = at.y + in.sbits(bits);
            edge.to.x = edge.control.x + in.sbits(bits);
            edge.to.y = edge.control.y + in.sbits(bits);
        }
        if (in.overrun())
            return false;
        at = edge.to;
        // Edges go to the newest layer, so styles from a later style-array record apply only to
        // edges after it.
        layers.back().edges.push_back(edge);
    }
}

} // namespace

Expected<Shape> readShape(std::uint16_t tagCode, BitReader& in)
{
    Shape shape;
    shape.bounds = readRect(in);
    Expected<StyleArrays> arrays = readStyleArrays(tagCode, in);
    // Only a failure in the first style arrays fails the shape; later problems set truncated and
    // keep what was read.
    if (!arrays)
        return platform::Unexpected(arrays.error());
    ShapeLayer first;
    first.fills = std::move(arrays->fills);
    first.lines = std::move(arrays->lines);
    shape.layers.push_back(std::move(first));
    const unsigned fillBits = in.bits(4);
    const unsigned lineBits = in.bits(4);
    shape.truncated = !readRecords(tagCode, in, shape.layers, fillBits, lineBits);
    return shape;
}

Shape readGlyph(std::span<const std::uint8_t> bytes)
{
    BitReader in(bytes);
    Shape shape;
    ShapeLayer layer;
    // Glyphs carry no style arrays, so their fill indices refer to this single default fill style.
    layer.fills.push_back(FillStyle{});
    shape.layers.push_back(std::move(layer));
    const unsigned fillBits = in.bits(4);
    const unsigned lineBits = in.bits(4);
    shape.truncated = !readRecords(0, in, shape.layers, fillBits, lineBits);
    return shape;
}

} // namespace render

/*
 * Writes shape outlines and DefineShape3 tags. FDTDefineShape3 collects fill and line styles until
 * finishStyleArrays moves them into an FShapeWStyle, which computes the index widths from the
 * style counts. Records are then added to that shape, and writeTo emits the id, the bounds and the
 * shape.
 */
#include "flash/FDTShapes.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"
#include "platform/Assert.h"

#include <stdexcept>
#include <string>

namespace flash {

namespace {

// The width is the bit count of the largest index, the style count: 5 styles need 3 bits, and
// 32767 need 15. 32768 styles need 16 bits, which the 4-bit width field cannot hold, so they
// throw.
unsigned indexWidth(std::size_t styleCount, const char* what)
{
    const unsigned bits = FSWFStream::unsignedBitCount(static_cast<std::uint32_t>(styleCount));
    if (bits > 15)
        throwOverflow(what, static_cast<std::int64_t>(styleCount),
                      "the 4-bit style index width (at most 32767 styles)");
    return bits;
}

} // namespace

void FShape::writeTo(FSWFStream& out) const
{
    out.writeBits(widths_.fill, 4);
    out.writeBits(widths_.line, 4);
    // The records get a copy, so whatever they do to it, the stored widths are unchanged for the
    // next write.
    FIndexWidths widths = widths_;
    for (const auto& record : records_)
        record->writeTo(out, widths);
}

FShapeWStyle::FShapeWStyle(FFillStyleArray fillStyles, FLineStyleArray lineStyles)
    : fillStyles_(std::move(fillStyles)),
      lineStyles_(std::move(lineStyles)), widths_{indexWidth(fillStyles_.size(), "fill style count"),
                                                  indexWidth(lineStyles_.size(), "line style count")}
{
}

void FShapeWStyle::writeTo(FSWFStream& out) const
{
    fillStyles_.writeTo(out);
    lineStyles_.writeTo(out);
    out.writeBits(widths_.fill, 4);
    out.writeBits(widths_.line, 4);
    FIndexWidths widths = widths_;
    for (const auto& record : records_)
        record->writeTo(out, widths);
    // Aligns to a byte once every record's bits are out; FShape leaves this to its end record.
    out.flushBits();
}

FDTDefineShape3::FDTDefineShape3(FRect bounds) : bounds_(bounds) {}

void FDTDefineShape3::addShapeRecord(std::unique_ptr<FShapeRec> record)
{
    VEMO_ASSERT_AT(styleArraysFinished_, "styleArraysFinished", "FDTShapes", 615);
    shape_->addRecord(std::move(record));
}

std::uint32_t FDTDefineShape3::addFillStyle(std::unique_ptr<FFillStyle> style)
{
    VEMO_ASSERT_AT(!styleArraysFinished_, "!styleArraysFinished", "FDTShapes", 627);
    return fillStyles_.add(std::move(style));
}

std::uint32_t FDTDefineShape3::addSolidFillStyle(FColor color)
{
    VEMO_ASSERT_AT(!styleArraysFinished_, "!styleArraysFinished", "FDTShapes", 637);
    // DefineShape3 colors carry alpha, so the flag is forced on whatever the caller passed.
    color.setWithAlpha(true);
    return fillStyles_.add(std::make_unique<FFillStyleSolid>(color));
}

std::uint32_t FDTDefineShape3::addLineStyle(int width, FColor color)
{
    VEMO_ASSERT_AT(!styleArraysFinished_, "!styleArraysFinished", "FDTShapes", 645);
    color.setWithAlpha(true);
    return lineStyles_.add(std::make_unique<FLineStyle>(width, color));
}

void FDTDefineShape3::finishStyleArrays()
{
    if (styleArraysFinished_)
        return;
    // The widths are fixed here from the style counts, so a style added afterwards would have no
    // valid index; the asserts reject that.
    shape_ = std::make_unique<FShapeWStyle>(std::move(fillStyles_), std::move(lineStyles_));
    // Resets the moved-from arrays to a known empty state.
    fillStyles_ = FFillStyleArray();
    lineStyles_ = FLineStyleArray();
    styleArraysFinished_ = true;
}

void FDTDefineShape3::writeTo(FSWFStream& out) const
{
    // shape_ exists only after finishStyleArrays.
    if (!shape_)
        throw std::logic_error("shape " + std::to_string(characterId()) +
                               " written before its style arrays were finished");
    out.writeTagWith(tag::DefineShape3, [&](FSWFStream& body) {
        body.writeU16(characterId());
        bounds_.writeTo(body);
        shape_->writeTo(body);
    });
}

} // namespace flash

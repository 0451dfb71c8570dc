/*
 * Serialises shape fill styles, line styles, gradients and their arrays into a stream. Each style
 * writes a type byte and then its fields, and each array writes a count and then its elements in
 * order.
 */
#include "flash/FStyles.h"

#include "flash/FErrors.h"

namespace flash {

namespace {

void writeStyleCount(FSWFStream& out, std::size_t count, const char* what)
{
    const std::uint16_t n = checkedU16(static_cast<std::int64_t>(count), what);
    // A count of 255 or more takes the extended form: 300 is written as FF 2C 01. Counts above
    // 65535 throw in checkedU16.
    if (n < 255) {
        out.writeU8(static_cast<std::uint8_t>(n));
    } else {
        out.writeU8(255);
        out.writeU16(n);
    }
}

} // namespace

void FFillStyleSolid::writeTo(FSWFStream& out) const
{
    out.writeU8(0x00);
    color_.writeRgba(out);
}

void FGradRecord::writeTo(FSWFStream& out) const
{
    out.writeU8(ratio_);
    color_.writeRgba(out);
}

void FGradient::writeTo(FSWFStream& out) const
{
    // A gradient with 0 records, or with more than 8, throws before any byte is written.
    if (records_.empty() || records_.size() > 8)
        throwOverflow("gradient record count", static_cast<std::int64_t>(records_.size()),
                      "a shape gradient (1 to 8 records)");
    out.writeU8(static_cast<std::uint8_t>(records_.size()));
    for (const auto& record : records_)
        record->writeTo(out);
}

void FFillStyleGradient::writeTo(FSWFStream& out) const
{
    // 0x10 for linear, 0x12 for radial.
    out.writeU8(linear_ ? 0x10 : 0x12);
    matrix_.writeTo(out);
    gradient_.writeTo(out);
}

void FFillStyleBitmap::writeTo(FSWFStream& out) const
{
    // 0x40 for tiled, 0x41 for clipped.
    out.writeU8(tiled_ ? 0x40 : 0x41);
    out.writeU16(bitmapId_);
    matrix_.writeTo(out);
}

// The width is checked here, so an overflow is raised at construction and not at write time.
FLineStyle::FLineStyle(int width, FColor color) : width_(checkedU16(width, "line width")), color_(color) {}

void FLineStyle::writeTo(FSWFStream& out) const
{
    out.writeU16(width_);
    color_.writeRgba(out);
}

std::uint32_t FFillStyleArray::add(std::unique_ptr<FAFillStyle> style)
{
    styles_.push_back(std::move(style));
    // The new size is the 1-based index of the style just added: the first style gets 1.
    return static_cast<std::uint32_t>(styles_.size());
}

void FFillStyleArray::writeTo(FSWFStream& out) const
{
    writeStyleCount(out, styles_.size(), "fill style count");
    for (const auto& style : styles_)
        style->writeTo(out);
}

std::uint32_t FLineStyleArray::add(std::unique_ptr<FALineStyle> style)
{
    styles_.push_back(std::move(style));
    // Line styles are numbered the same way as fill styles.
    return static_cast<std::uint32_t>(styles_.size());
}

void FLineStyleArray::writeTo(FSWFStream& out) const
{
    writeStyleCount(out, styles_.size(), "line style count");
    for (const auto& style : styles_)
        style->writeTo(out);
}

} // namespace flash

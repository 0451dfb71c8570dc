/*
 * Writes static text as DefineText2 and text fields as DefineEditText. For DefineText2, each
 * record first reports the bit widths its glyph indices and advances need. The tag stores the
 * largest of these once, and every record then writes its fields at those shared widths. Glyph
 * runs longer than 127 are split, with an empty style-change byte written before each later piece.
 * DefineEditText writes a 16-bit flag word and then only the fields whose flags are set.
 */
#include "flash/FText.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"

#include <algorithm>

namespace flash {

namespace {

// The glyph count of a record is a 7-bit field.
constexpr std::size_t kLargestGlyphRun = 127;
// The style-change type bit with no field flags set.
constexpr std::uint8_t kEmptyStyleChange = 0x80;

} // namespace

// Absent values are stored as 0, but their flags stay clear, so they are never written; the
// present values are range-checked here.
FTextChangeRecord::FTextChangeRecord(const FTextStyle& style)
    : hasFont_(style.fontId.has_value()), hasColor_(style.color.has_value()),
      hasXOffset_(style.xOffset.has_value()), hasYOffset_(style.yOffset.has_value()),
      fontId_(style.fontId.value_or(0)), textHeight_(checkedU16(style.textHeight, "text height")),
      color_(style.color.value_or(FColor())),
      xOffset_(checkedS16(style.xOffset.value_or(0), "text x offset")),
      yOffset_(checkedS16(style.yOffset.value_or(0), "text y offset"))
{
}

// A style change has no glyph fields, so it ignores the shared widths.
void FTextChangeRecord::writeTo(FSWFStream& out, unsigned, unsigned) const
{
    // The type bit, 3 reserved bits, then the font, color, y and x flags: together one byte.
    out.writeBits(1, 1); // a style change
    out.writeBits(0, 3);
    out.writeBits(hasFont_ ? 1 : 0, 1);
    out.writeBits(hasColor_ ? 1 : 0, 1);
    out.writeBits(hasYOffset_ ? 1 : 0, 1);
    out.writeBits(hasXOffset_ ? 1 : 0, 1);
    if (hasFont_)
        out.writeU16(fontId_);
    if (hasColor_)
        color_.writeRgba(out);
    // The fields follow in the order color, x, y, height, which is not the flag order.
    if (hasXOffset_)
        out.writeU16(static_cast<std::uint16_t>(xOffset_));
    if (hasYOffset_)
        out.writeU16(static_cast<std::uint16_t>(yOffset_));
    // The height is written only together with a font.
    if (hasFont_)
        out.writeU16(textHeight_);
}

void FTextGlyphRecord::addEntry(int glyphIndex, int advance)
{
    // Checking at insertion means that writeTo never meets a value outside 16 bits.
    entries_.push_back({checkedU16(glyphIndex, "glyph index"), checkedS16(advance, "glyph advance")});
}

unsigned FTextGlyphRecord::glyphBitsNeeded() const
{
    // An empty run reports 0, so it never widens the shared width.
    unsigned bits = 0;
    for (const GlyphEntry& e : entries_)
        bits = std::max(bits, FSWFStream::fieldWidth(e.glyphIndex, 1));
    return bits;
}

unsigned FTextGlyphRecord::advanceBitsNeeded() const
{
    // Advances are measured as unsigned 16-bit values: a negative advance then gets 17 bits, whose
    // low bits read back as the same signed value.
    unsigned bits = 0;
    for (const GlyphEntry& e : entries_)
        bits = std::max(bits, FSWFStream::fieldWidth(static_cast<std::uint16_t>(e.advance), 1));
    return bits;
}

void FTextGlyphRecord::writeTo(FSWFStream& out, unsigned glyphBits, unsigned advanceBits) const
{
    // For 300 entries the runs start at 0, 127 and 254, holding 127, 127 and 46 glyphs. With no
    // entries the loop never runs.
    for (std::size_t start = 0; start < entries_.size(); start += kLargestGlyphRun) {
        const std::size_t count = std::min(kLargestGlyphRun, entries_.size() - start);
        if (start > 0) {
            // The 0x80 byte has to start on a byte boundary.
            out.flushBits();
            out.writeU8(kEmptyStyleChange);
        }
        out.writeBits(0, 1); // a glyph record
        out.writeBits(static_cast<std::uint32_t>(count), 7);
        for (std::size_t i = start; i < start + count; ++i) {
            out.writeBits(entries_[i].glyphIndex, glyphBits);
            // The advance is sign-extended to 32 bits before its low bits are written.
            out.writeBits(static_cast<std::uint32_t>(static_cast<std::int32_t>(entries_[i].advance)),
                          advanceBits);
        }
    }
}

void FDTDefineText2::writeTo(FSWFStream& out) const
{
    // One width pair serves every record in the tag, so the maximum over all records is taken.
    unsigned glyphBits = 0;
    unsigned advanceBits = 0;
    for (const auto& record : records_) {
        glyphBits = std::max(glyphBits, record->glyphBitsNeeded());
        advanceBits = std::max(advanceBits, record->advanceBitsNeeded());
    }
    out.writeTagWith(tag::DefineText2, [&](FSWFStream& body) {
        body.writeU16(characterId());
        bounds_.writeTo(body);
        matrix_.writeTo(body);
        body.writeU8(static_cast<std::uint8_t>(glyphBits));
        body.writeU8(static_cast<std::uint8_t>(advanceBits));
        for (const auto& record : records_)
            record->writeTo(body, glyphBits, advanceBits);
        // The end byte follows the records on a byte boundary.
        body.flushBits();
        body.writeU8(0); // end of records
    });
}

FDTDefineEditText::FDTDefineEditText(FRect bounds, Fields fields)
    : bounds_(bounds), fields_(std::move(fields))
{
    // Every int field is checked once here, so the casts to 16 bits in writeTo cannot truncate.
    checkedU16(fields_.fontHeight, "edit text font height");
    checkedU16(fields_.maxLength, "edit text maximum length");
    checkedU16(fields_.leftMargin, "edit text left margin");
    checkedU16(fields_.rightMargin, "edit text right margin");
    checkedU16(fields_.indent, "edit text indent");
    checkedU16(fields_.leading, "edit text leading");
}

void FDTDefineEditText::writeTo(FSWFStream& out) const
{
    const Fields& f = fields_;
    auto bit = [](bool flag) { return flag ? 1u : 0u; };
    out.writeTagWith(tag::DefineEditText, [&](FSWFStream& body) {
        body.writeU16(characterId());
        bounds_.writeTo(body);
        // The first byte holds hasText, wordWrap, multiline, password, readOnly, hasTextColor,
        // hasMaxLength and hasFont, in that order.
        body.writeBits(bit(f.hasText), 1);
        body.writeBits(bit(f.wordWrap), 1);
        body.writeBits(bit(f.multiline), 1);
        body.writeBits(bit(f.password), 1);
        body.writeBits(bit(f.readOnly), 1);
        body.writeBits(bit(f.hasTextColor), 1);
        body.writeBits(bit(f.hasMaxLength), 1);
        body.writeBits(bit(f.hasFont), 1);
        // The second byte holds two zero bits, then layout, noSelect and border, a zero bit, HTML
        // and outlines.
        body.writeBits(0, 2);
        body.writeBits(bit(f.hasLayout), 1);
        body.writeBits(bit(f.noSelect), 1);
        body.writeBits(bit(f.border), 1);
        body.writeBits(0, 1);
        body.writeBits(0, 1); // HTML
        body.writeBits(bit(f.useOutlines), 1);
        if (f.hasFont) {
            body.writeU16(f.fontId);
            body.writeU16(static_cast<std::uint16_t>(f.fontHeight));
        }
        if (f.hasTextColor)
            f.textColor.writeRgba(body);
        if (f.hasMaxLength)
            body.writeU16(static_cast<std::uint16_t>(f.maxLength));
        if (f.hasLayout) {
            // The alignment is written as given, with no range check.
            body.writeU8(f.alignment);
            body.writeU16(static_cast<std::uint16_t>(f.leftMargin));
            body.writeU16(static_cast<std::uint16_t>(f.rightMargin));
            body.writeU16(static_cast<std::uint16_t>(f.indent));
            body.writeU16(static_cast<std::uint16_t>(f.leading));
        }
        // The variable name is always written; the initial text is written only when hasText is
        // set.
        f.variableName.writeTo(body);
        if (f.hasText)
            f.initialText.writeTo(body);
    });
}

} // namespace flash

/*
 * Builds and writes DefineFont2. Glyphs are collected with one-byte codes and checked advances.
 * writeTo first writes every outline into a separate stream to learn where each starts, then
 * chooses 16- or 32-bit offsets from the total size. It then writes the flags, the name, the
 * offset table, the outlines, the code table and the layout.
 */
#include "flash/FFont.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"

namespace flash {

FDTDefineFont2::FDTDefineFont2(std::string name, FFontEncoding encoding, Style style)
    : name_(std::move(name)), encoding_(encoding), italic_(style.italic), bold_(style.bold)
{
    // The result is discarded: the call serves only to throw when the name passes 255 bytes, since
    // its length is written as one byte.
    checkedU8(static_cast<std::int64_t>(name_.length()), "font name length");
}

std::unique_ptr<FDTDefineFont2> FDTDefineFont2::deviceSans()
{
    return std::make_unique<FDTDefineFont2>("_sans", FFontEncoding::Ansi, Style{});
}

void FDTDefineFont2::addGlyph(FShape shape, std::uint16_t code, int advance, std::optional<FRect> bounds)
{
    const std::uint8_t narrowCode = checkedU8(code, "glyph character code");
    // Overrides whatever widths the caller set on the outline.
    shape.setFillBits(1);
    shape.setLineBits(0);
    glyphs_.push_back({std::move(shape), narrowCode, checkedS16(advance, "glyph advance"), bounds});
}

void FDTDefineFont2::writeTo(FSWFStream& out) const
{
    const std::uint16_t count = checkedU16(static_cast<std::int64_t>(glyphs_.size()), "font glyph count");

    // The outlines first, to learn where each one starts.
    FSWFStream outlines;
    std::vector<std::size_t> starts;
    starts.reserve(glyphs_.size());
    for (const Glyph& glyph : glyphs_) {
        starts.push_back(outlines.byteSize());
        glyph.shape.writeTo(outlines);
        // Each outline ends on a byte boundary, so the next start is an exact byte offset.
        outlines.flushBits();
    }
    // Offsets count from the start of the offset table, which holds one entry per glyph and the
    // code table offset.
    const std::size_t entries = std::size_t{count} + 1;
    // Decided with 2-byte entries. For example, 10 glyphs give 11 entries (22 bytes); with 65600
    // outline bytes the total, 65622, passes 0xFFFF, so every entry becomes 4 bytes.
    const bool wideOffsets = 2 * entries + outlines.byteSize() > 0xFFFF;
    const std::size_t tableBytes = (wideOffsets ? 4 : 2) * entries;
    // The code table follows the offset table and the outlines, so its offset is their two sizes
    // added.
    const std::size_t codeTableOffset = tableBytes + outlines.byteSize();
    if (codeTableOffset > 0xFFFFFFFFu)
        throwOverflow("font glyph data size", static_cast<std::int64_t>(codeTableOffset),
                      "32-bit glyph offsets");
    auto writeOffset = [wideOffsets](FSWFStream& body, std::size_t offset) {
        if (wideOffsets)
            body.writeU32(static_cast<std::uint32_t>(offset));
        else
            body.writeU16(static_cast<std::uint16_t>(offset));
    };

    out.writeTagWith(tag::DefineFont2, [&](FSWFStream& body) {
        body.writeU16(characterId());
        body.writeBits(hasLayout_ ? 1 : 0, 1);
        body.writeBits(encoding_ == FFontEncoding::ShiftJis ? 1 : 0, 1);
        body.writeBits(encoding_ == FFontEncoding::Unicode ? 1 : 0, 1);
        body.writeBits(encoding_ == FFontEncoding::Ansi ? 1 : 0, 1);
        body.writeBits(wideOffsets ? 1 : 0, 1);
        body.writeBits(0, 1); // wide codes: codes are single bytes
        body.writeBits(italic_ ? 1 : 0, 1);
        body.writeBits(bold_ ? 1 : 0, 1);
        body.writeU8(0); // reserved
        // Fits one byte, as checked in the constructor.
        body.writeU8(static_cast<std::uint8_t>(name_.length()));
        name_.writeTo(body, false);
        body.writeU16(count);
        for (std::size_t start : starts)
            writeOffset(body, tableBytes + start);
        writeOffset(body, codeTableOffset);
        body.appendStream(std::move(outlines));
        for (const Glyph& glyph : glyphs_)
            body.writeU8(static_cast<std::uint8_t>(glyph.code));
        if (hasLayout_) {
            // The signed metrics and advances go out as their 16-bit two's-complement bits.
            body.writeU16(static_cast<std::uint16_t>(ascent_));
            body.writeU16(static_cast<std::uint16_t>(descent_));
            body.writeU16(static_cast<std::uint16_t>(leading_));
            for (const Glyph& glyph : glyphs_)
                body.writeU16(static_cast<std::uint16_t>(glyph.advance));
            for (const Glyph& glyph : glyphs_)
                glyph.bounds.value_or(FRect(0, 0, 0, 0)).writeTo(body);
            body.writeU16(0); // no kerning records
        }
    });
}

} // namespace flash

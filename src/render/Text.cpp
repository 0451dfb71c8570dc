/*
 * Parses the bodies of DefineText/DefineText2 and DefineEditText. readStaticText reads text
 * records until it meets a zero flags byte. Font, color, height and pen position carry over from
 * one record to the next, so a record that names none of them continues with the previous style.
 * readEditText reads a 16-bit flag word, then only the optional fields whose bits are set, in the
 * tag's order.
 */
#include "render/Text.h"

#include "render/TagCodes.h"

namespace render {

namespace {

constexpr std::uint8_t kHasFont = 0x08;
constexpr std::uint8_t kHasColor = 0x04;
constexpr std::uint8_t kHasYOffset = 0x02;
constexpr std::uint8_t kHasXOffset = 0x01;

constexpr std::uint16_t kEditHasText = 0x8000;
constexpr std::uint16_t kEditWordWrap = 0x4000;
constexpr std::uint16_t kEditMultiline = 0x2000;
constexpr std::uint16_t kEditPassword = 0x1000;
constexpr std::uint16_t kEditHasColor = 0x0400;
constexpr std::uint16_t kEditHasMaxLength = 0x0200;
constexpr std::uint16_t kEditHasFont = 0x0100;
constexpr std::uint16_t kEditHasLayout = 0x0020;
constexpr std::uint16_t kEditBorder = 0x0008;
constexpr std::uint16_t kEditHtml = 0x0002;
constexpr std::uint16_t kEditUseOutlines = 0x0001;
constexpr std::uint8_t kLastAlign = 3;

} // namespace

StaticText readStaticText(std::uint16_t tagCode, BitReader& in)
{
    StaticText text;
    text.bounds = readRect(in);
    text.matrix = readMatrix(in);
    // Bit widths of the glyph index and the advance, shared by every record of the text.
    const unsigned glyphBits = in.u8();
    const unsigned advanceBits = in.u8();
    TextRun style;
    // The pen position lives outside the loop and moves by each glyph's advance. A record without
    // offsets therefore continues where the last glyph ended.
    double x = 0, y = 0;
    while (true) {
        const std::uint8_t flags = in.u8();
        // A zero flags byte ends the records, and so does running out of data.
        if (flags == 0 || in.overrun())
            break;
        if (flags & kHasFont)
            style.fontId = in.u16();
        if (flags & kHasColor)
            style.color = tagCode == tag::DefineText2 ? readRgba(in) : readRgb(in);
        if (flags & kHasXOffset)
            x = in.s16();
        if (flags & kHasYOffset)
            y = in.s16();
        // The height is announced by the same flag as the font but stored after the offsets.
        // Reading it here keeps the fields in the tag's order.
        if (flags & kHasFont)
            style.height = in.u16();
        const unsigned count = in.u8();
        TextRun run = style;
        run.x = x;
        run.y = y;
        for (unsigned i = 0; i < count; ++i) {
            GlyphEntry glyph;
            glyph.index = in.bits(glyphBits);
            // Example: a run at x 100 with advances 20 and 25 leaves x at 145, where the next
            // record starts unless it gives an x offset.
            glyph.advance = in.sbits(advanceBits);
            x += glyph.advance;
            run.glyphs.push_back(glyph);
        }
        // Glyph entries are packed in bits, and the next record starts on a whole byte.
        in.align();
        if (in.overrun())
            break;
        // A record with no glyphs only changes the style or the pen position.
        if (!run.glyphs.empty())
            text.runs.push_back(std::move(run));
    }
    return text;
}

EditText readEditText(BitReader& in)
{
    EditText field;
    field.bounds = readRect(in);
    const std::uint16_t high = in.u8();
    // The high byte comes first, so 0x8000 tests the top bit of the first flag byte.
    const std::uint16_t flags = static_cast<std::uint16_t>(high << 8 | in.u8());
    field.wordWrap = flags & kEditWordWrap;
    field.multiline = flags & kEditMultiline;
    field.password = flags & kEditPassword;
    field.border = flags & kEditBorder;
    field.html = flags & kEditHtml;
    field.useOutlines = flags & kEditUseOutlines;
    if (flags & kEditHasFont) {
        field.fontId = in.u16();
        field.fontHeight = in.u16();
    }
    if (flags & kEditHasColor)
        field.color = readRgba(in);
    // The maximum length is skipped, not kept.
    if (flags & kEditHasMaxLength)
        in.u16();
    if (flags & kEditHasLayout) {
        const std::uint8_t align = in.u8();
        // An alignment code above 3 falls back to Left.
        field.align = align <= kLastAlign ? static_cast<TextAlign>(align) : TextAlign::Left;
        field.leftMargin = in.u16();
        field.rightMargin = in.u16();
        field.indent = in.u16();
        field.leading = in.s16();
    }
    // The variable name is always present; the initial text follows only when kEditHasText is set.
    field.variable = in.string();
    if (flags & kEditHasText)
        field.initialText = in.string();
    return field;
}

} // namespace render

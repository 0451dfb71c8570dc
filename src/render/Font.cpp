/*
 * Reads the font tags into Font values. Glyph outlines are cut out of an offset table by
 * readGlyphs. A DefineFont2 also carries its name, style, codes and optional layout, while a
 * DefineFont gets its name, style and codes later from readFontInfo. readFontInfo reads one code
 * per glyph already held, so it must run on a font whose outlines were read first. glyphFor then
 * turns a character code into an index into glyphs by the order of codes.
 */
#include "render/Font.h"

#include <algorithm>

namespace render {

namespace {

// Bits of the DefineFont2 flags byte; the kInfo ones test the DefineFontInfo flags byte, where the
// same ideas sit at other bits.
constexpr std::uint8_t kHasLayout = 0x80;
constexpr std::uint8_t kWideOffsets = 0x08;
constexpr std::uint8_t kWideCodes = 0x04;
constexpr std::uint8_t kItalic = 0x02;
constexpr std::uint8_t kBold = 0x01;
constexpr std::uint8_t kInfoWideCodes = 0x01;
constexpr std::uint8_t kInfoBold = 0x02;
constexpr std::uint8_t kInfoItalic = 0x04;

// The glyph outlines between the offsets (from the start of the offset table `table`); an
// offset outside the table's bytes gives an empty glyph.
std::vector<Shape> readGlyphs(std::span<const std::uint8_t> table, const std::vector<std::uint32_t>& offsets,
                              std::size_t end)
{
    std::vector<Shape> glyphs;
    glyphs.reserve(offsets.size());
    end = std::min(end, table.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t from = offsets[i];
        // Each glyph runs to the next offset and the last one runs to end, both capped at end:
        // offsets {4, 10, 10} with end 20 give bytes 4 to 10, an empty glyph at 10, and 10 to 20.
        const std::size_t to = i + 1 < offsets.size() ? std::min<std::size_t>(offsets[i + 1], end) : end;
        // A reversed or out-of-range pair still adds a glyph, so there is one glyph per offset and
        // indexes line up with the codes.
        if (from >= to || from > table.size())
            glyphs.push_back(readGlyph({}));
        else
            glyphs.push_back(readGlyph(table.subspan(from, to - from)));
    }
    return glyphs;
}

} // namespace

std::optional<std::size_t> Font::glyphFor(std::uint16_t code) const
{
    // This is a linear search, so when a code repeats, the first glyph that has it wins.
    const auto it = std::find(codes.begin(), codes.end(), code);
    if (it == codes.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - codes.begin());
}

Expected<Font> readFont1(BitReader& in)
{
    const std::span<const std::uint8_t> table = in.rest();
    BitReader offsetsIn(table);
    const std::uint16_t first = offsetsIn.u16();
    // The first glyph starts right after the table of 16-bit offsets, so the first offset also
    // gives the count: 6 means 3 glyphs, the first at 6 and two more offsets read.
    const std::size_t count = first / 2;
    std::vector<std::uint32_t> offsets{first};
    for (std::size_t i = 1; i < count; ++i)
        offsets.push_back(offsetsIn.u16());
    // An empty tag is not an error and gives a font with no glyphs.
    if (offsetsIn.overrun() && !table.empty())
        return readError("the glyph offsets are cut short");
    Font font;
    if (!table.empty())
        font.glyphs = readGlyphs(table, offsets, table.size());
    return font;
}

void readFontInfo(BitReader& in, Font& font)
{
    const std::uint8_t nameLength = in.u8();
    const auto name = in.bytes(nameLength);
    font.name.assign(name.begin(), name.end());
    const std::uint8_t flags = in.u8();
    font.bold = flags & kInfoBold;
    font.italic = flags & kInfoItalic;
    font.codes.clear();
    // Codes are replaced, one per glyph, but reading stops at the tag's end, so codes may end up
    // shorter than glyphs.
    for (std::size_t i = 0; i < font.glyphs.size() && !in.atEnd(); ++i)
        font.codes.push_back((flags & kInfoWideCodes) ? in.u16() : in.u8());
}

Expected<Font> readFont2(BitReader& in)
{
    Font font;
    const std::uint8_t flags = in.u8();
    in.u8(); // language
    const std::uint8_t nameLength = in.u8();
    const auto name = in.bytes(nameLength);
    font.name.assign(name.begin(), name.end());
    font.bold = flags & kBold;
    font.italic = flags & kItalic;
    const std::size_t count = in.u16();
    const std::span<const std::uint8_t> table = in.rest();
    BitReader body(table);
    // The offsets and the code table's position are both 32-bit or both 16-bit by this flag, and
    // all count from the start of the offset table.
    const bool wide = flags & kWideOffsets;
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < count; ++i)
        offsets.push_back(wide ? body.u32() : body.u16());
    const std::uint32_t codeTable = wide ? body.u32() : body.u16();
    if (body.overrun()) {
        // A font of no glyphs (a device font) may end here.
        if (count != 0)
            return readError("the glyph offsets are cut short");
        return font;
    }
    // Glyph bytes end where the code table begins.
    font.glyphs = readGlyphs(table, offsets, codeTable);
    BitReader rest(table.subspan(std::min<std::size_t>(codeTable, table.size())));
    for (std::size_t i = 0; i < count; ++i)
        font.codes.push_back((flags & kWideCodes) ? rest.u16() : rest.u8());
    if (flags & kHasLayout) {
        font.ascent = rest.s16();
        font.descent = rest.s16();
        font.leading = rest.s16();
        for (std::size_t i = 0; i < count; ++i)
            font.advances.push_back(rest.s16());
        // The layout counts only when ascent, descent, leading and every advance were present.
        font.hasLayout = !rest.overrun();
    }
    return font;
}

} // namespace render

// Fonts: glyph outlines (em square of 1024 units), the character code of each glyph, and the
// layout a DefineFont2 may carry. A font without glyphs names a face of the system (a device font).
#pragma once

#include "render/Expected.h"
#include "render/Shape.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render {

// Glyph coordinates per em: a glyph drawn at a text height of h twips is scaled by h / 1024.
inline constexpr double kGlyphUnitsPerEm = 1024.0;

struct Font {
    std::string name; // as stored (the movie's encoding; ASCII for the device faces)
    bool bold = false, italic = false;
    std::vector<Shape> glyphs;
    std::vector<std::uint16_t> codes; // the character code of each glyph (when the font says)
    bool hasLayout = false;
    std::vector<std::int16_t> advances; // twips at 1024 (DefineFont2 with layout)
    std::int16_t ascent = 0, descent = 0, leading = 0;

    // The glyph index for a character code; nullopt when the font has none for it.
    std::optional<std::size_t> glyphFor(std::uint16_t code) const;
};

// DefineFont (10): the outlines only, after the character id.
Expected<Font> readFont1(BitReader& in);
// DefineFontInfo (13): the name, style and codes of a DefineFont's glyphs, after the font id.
void readFontInfo(BitReader& in, Font& font);
// DefineFont2 (48), after the character id.
Expected<Font> readFont2(BitReader& in);

} // namespace render

// Static texts (DefineText, DefineText2) and text fields (DefineEditText).
#pragma once

#include "render/Expected.h"
#include "render/Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render {

struct GlyphEntry {
    std::uint32_t index = 0;  // into the font's glyphs
    std::int32_t advance = 0; // twips
};

// A run of glyphs in one font, height and color, starting at (x, y) (the baseline), in the
// text's own twips.
struct TextRun {
    std::uint16_t fontId = 0;
    std::uint16_t height = 0;
    Rgba color;
    double x = 0, y = 0;
    std::vector<GlyphEntry> glyphs;
};

struct StaticText {
    Rect bounds;
    Matrix matrix;
    std::vector<TextRun> runs;
};

// DefineText (11) or DefineText2 (33, colors with alpha), after the character id. Runs cut short
// are left out.
StaticText readStaticText(std::uint16_t tagCode, BitReader& in);

enum class TextAlign : std::uint8_t { Left = 0, Right = 1, Centre = 2, Justify = 3 };

struct EditText {
    Rect bounds;
    bool wordWrap = false, multiline = false, password = false, border = false, html = false;
    bool useOutlines = false;
    std::optional<std::uint16_t> fontId;
    std::uint16_t fontHeight = 0; // twips
    Rgba color{0, 0, 0, 255};
    TextAlign align = TextAlign::Left;
    std::uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
    std::int16_t leading = 0;
    std::string variable;
    std::string initialText;
};

// DefineEditText (37), after the character id.
EditText readEditText(BitReader& in);

} // namespace render

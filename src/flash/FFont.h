// DefineFont2: a font with its glyph outlines embedded, as static texts and outline edit texts use it.
#pragma once

#include "flash/FDTShapes.h"
#include "flash/FObj.h"
#include "flash/FRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace flash {

enum class FFontEncoding : std::uint8_t { ShiftJis = 1, Unicode = 2, Ansi = 3 };

// Tag 48, always with layout (ascent, descent, leading, advances, bounds, no kerning). Glyph
// indices are the order of adding. When the glyph outlines are too large for 16-bit offsets, the
// font is written with the wide-offsets flag and 32-bit offsets.
class FDTDefineFont2 : public FDT {
public:
    struct Glyph {
        FShape shape;
        std::uint16_t code;
        std::int16_t advance;
        std::optional<FRect> bounds;
    };

    struct Style {
        bool italic = false;
        bool bold = false;
    };

    // OverflowError for a name longer than 255 bytes.
    FDTDefineFont2(std::string name, FFontEncoding encoding, Style style);
    // The player's own sans-serif font ("_sans"), regular, without glyphs.
    static std::unique_ptr<FDTDefineFont2> deviceSans();

    // Every glyph outline gets fill-index width 1 and line-index width 0. OverflowError for a code
    // above 255 (the code table holds one byte per glyph) or an advance outside 16 bits.
    void addGlyph(FShape shape, std::uint16_t code, int advance, std::optional<FRect> bounds = std::nullopt);
    std::size_t glyphCount() const { return glyphs_.size(); }

    void setAscent(std::int16_t ascent) { ascent_ = ascent; }
    void setDescent(std::int16_t descent) { descent_ = descent; }
    void setLeading(std::int16_t leading) { leading_ = leading; }

    const std::string& name() const { return name_.text(); }

    void writeTo(FSWFStream& out) const override;

private:
    FString name_;
    FFontEncoding encoding_;
    bool italic_, bold_;
    bool hasLayout_ = true;
    std::int16_t ascent_ = 0, descent_ = 0, leading_ = 0;
    std::vector<Glyph> glyphs_;
};

} // namespace flash

// One font face read with FreeType: its metrics, and per Windows-1252 character its outline,
// glyph metrics and advance, all in font units (y upward) and unhinted, as a TrueType font holds
// them at its em square.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FontFile.h"
#include "platform/GlyphOutline.h"

namespace platform {

class FontResolver;
struct LogFont;

// In font units. Ascent and descent are the OS/2 table's Windows values (the hhea values when the
// font has no OS/2 table); internal leading = ascent + descent - em square; external leading is what
// Windows reports: max(0, hhea line gap - ((ascent + descent) - (hhea ascender - hhea descender))).
struct FontMetrics {
    std::int32_t emSquare = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0; // positive, below the baseline
    std::int32_t internalLeading = 0;
    std::int32_t externalLeading = 0;
};

// In font units, as Windows' glyph metrics: the black box is the outline's bounding box (rounded
// outward), the origin its top-left corner relative to the glyph origin, y upward. An empty glyph
// has a 0 x 0 box at the origin.
struct GlyphMetrics {
    std::int32_t blackBoxX = 0;
    std::int32_t blackBoxY = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t cellIncX = 0; // the advance
    std::int32_t cellIncY = 0;
};

struct Glyph {
    GlyphOutline outline; // empty for a blank glyph such as the space
    GlyphMetrics metrics;
    std::int32_t advance = 0; // horizontal advance in font units, the same as metrics.cellIncX
};

// Synthetic bold widens each outline by this share of the em square, in width and in height, as
// FreeType's own emboldening does; the advance grows by the same amount. Left and bottom edges
// stay in place.
constexpr int kBoldDivisor = 24;
// Synthetic italic slants by x' = x + kObliqueShear * y about the baseline (the shear that the
// system's own synthetic-oblique rule uses).
constexpr double kObliqueShear = 0.2;

class FontFace {
public:
    // Opens the face; the FontFile says whether bold or italic is to be synthesised. Throws
    // FontError when the file cannot be read as a font. Each face owns its FreeType library
    // instance, so faces share no state.
    static std::unique_ptr<FontFace> open(const FontFile& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& metrics() const;
    std::string familyName() const;
    long glyphCount() const;
    bool synthesizedBold() const;
    bool synthesizedItalic() const;
    // True when characters are looked up in the Microsoft symbol charmap (the font's cmap table has
    // that one and no Unicode one): byte b is 0xF000 + b there (or b itself).
    bool symbolEncoded() const;

    // Whether the face has a glyph for the Windows-1252 character (the .notdef glyph does not count).
    bool hasGlyph(unsigned char code) const;
    // The glyph of the Windows-1252 character; nullopt when the face has none or its outline cannot
    // be read. Outlines drawn counter-clockwise (PostScript fonts) are reversed to TrueType's
    // clockwise direction; cubic curves become quadratic splines (see nativeOutline).
    std::optional<Glyph> glyph(unsigned char code) const;
    // Just the advance of the character, in font units; nullopt when the face has no glyph for it.
    std::optional<std::int32_t> advance(unsigned char code) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Resolves the description and opens the face found. Throws FontError when there is none.
std::unique_ptr<FontFace> openFontFace(const LogFont& font, FontResolver& resolver);

} // namespace platform

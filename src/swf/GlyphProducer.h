// Glyph producers turn a character of a font into a glyph shape on the 1024-unit em square that
// every embedded font uses, and give the font's metrics in the same units.
#pragma once

#include "flash/FDTShapes.h"
#include "platform/GlyphOutline.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class FontFace;
}

namespace swf {

// The em square of every embedded font.
constexpr std::int32_t kFontUnits = 1024;

struct ProducedGlyph {
    flash::FShape shape;
    std::int32_t advance = 0; // 1024 units
};

struct FontUnitsMetrics {
    std::int32_t ascent = 0, descent = 0, externalLeading = 0, internalLeading = 0; // 1024 units
};

class SwfGlyphProducer {
public:
    explicit SwfGlyphProducer(const platform::LogFont& font) : font_(font) {}
    virtual ~SwfGlyphProducer() = default;

    // The glyph of a character code (a Windows-1252 byte), or none when the font has no such glyph.
    virtual std::optional<ProducedGlyph> makeGlyph(unsigned char code) = 0;
    virtual FontUnitsMetrics fontMetrics() const = 0;
    // Same face name (ignoring case), weight and italic flag; the height does not count.
    virtual bool matches(const platform::LogFont& other) const;

    // A 16.16 coordinate in font units to movie units, through deltaX / deltaY.
    virtual std::int32_t convertX(platform::Fixed v, bool absolute);
    virtual std::int32_t convertY(platform::Fixed v, bool absolute);
    // The same conversions without touching the last values.
    std::int32_t toMovieX(platform::Fixed v) const;
    std::int32_t toMovieY(platform::Fixed v) const;
    // The value itself when absolute, else its difference from the last value of that axis; either
    // way the value becomes the last one.
    virtual std::int32_t deltaX(std::int32_t x, bool absolute);
    virtual std::int32_t deltaY(std::int32_t y, bool absolute);

    const platform::LogFont& font() const { return font_; }

protected:
    // The em square and descent of the font, in its own units.
    virtual std::int32_t emSquare() const = 0;
    virtual std::int32_t descent() const = 0;

    platform::LogFont font_;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
};

// Builds a glyph shape from a native outline (contours of lines and quadratic splines in font units,
// y upward) with the producer's conversions: the y axis is flipped and the top of the em box maps
// to -1, so glyphs hang below their baseline from about -1 to 1023.
std::optional<flash::FShape> glyphShapeFromOutline(SwfGlyphProducer& producer,
                                                   const platform::GlyphOutline& outline);

// The producer over an installed font: the face the font layer resolves for the LogFont, read as
// the font made with a cell height of one em square, as the Windows font services deliver it: the
// outlines, descent and advances are scaled by em / (ascent + descent), so that a line of text
// fills its box from the top of its cell to the bottom.
class TtSwfGlyphProducer : public SwfGlyphProducer {
public:
    explicit TtSwfGlyphProducer(const platform::LogFont& font);
    ~TtSwfGlyphProducer() override;

    std::optional<ProducedGlyph> makeGlyph(unsigned char code) override;
    FontUnitsMetrics fontMetrics() const override;
    // True when no face could be opened (then the producer yields no glyphs).
    bool failed() const { return !face_; }
    const platform::FontFace* face() const { return face_.get(); }

protected:
    std::int32_t emSquare() const override;
    std::int32_t descent() const override;

private:
    std::int32_t scaled(std::int32_t fontUnits) const;

    std::unique_ptr<platform::FontFace> face_;
    double cellScale_ = 1.0;
    std::int32_t descent_ = 0;
};

} // namespace swf

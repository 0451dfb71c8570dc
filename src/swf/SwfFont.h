// Embedded fonts: every face a text actor uses becomes one font definition whose glyphs are the
// characters the production's texts need, in code order.
#pragma once

#include "flash/FDTShapes.h"
#include "flash/FFont.h"
#include "platform/LogFont.h"
#include "swf/GlyphProducer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace flash {
class FObjCollection;
}

namespace swf {

class SwfFont {
public:
    struct Glyph {
        flash::FShape shape;
        std::int32_t code = 0;
        std::int32_t advance = 0; // 1024 units
    };

    // A font over the installed face for the LogFont.
    explicit SwfFont(const platform::LogFont& font);
    // A font over a producer of one's own (tests).
    SwfFont(const platform::LogFont& font, std::unique_ptr<SwfGlyphProducer> producer);
    ~SwfFont();
    SwfFont(const SwfFont&) = delete;
    SwfFont& operator=(const SwfFont&) = delete;

    // Hands every glyph to the font definition and the definition to the movie.
    void addToMovie(flash::FObjCollection& movie);
    std::uint16_t fontId() const { return fontId_; }
    bool hasChar(unsigned char code) const;
    // Asks the producer for the glyph; a character the face lacks is remembered as missing.
    void addChar(unsigned char code);
    // Keeps the table sorted: after every entry of a lower or equal code.
    void insertGlyph(flash::FShape shape, std::int32_t code, std::int32_t advance);
    size_t glyphCount() const { return glyphs_.size(); }
    int glyphIndex(unsigned char code) const;
    std::int32_t glyphAdvance(int index) const;
    bool matches(const platform::LogFont& font) const { return producer_->matches(font); }
    // Every character but line feed and carriage return that has no glyph yet.
    void addChars(std::string_view text);

    SwfGlyphProducer& producer() const { return *producer_; }
    const std::string& missingChars() const { return missing_; }
    // One warning on standard error listing the characters the face does not have, if any.
    void warnMissing() const;

private:
    std::vector<Glyph> glyphs_;
    std::unique_ptr<SwfGlyphProducer> producer_;
    std::unique_ptr<flash::FDTDefineFont2> definition_; // until it is added to the movie
    std::uint16_t fontId_ = 0;
    std::string missing_; // Windows-1252 bytes
};

class SwfFontDictionary {
public:
    SwfFontDictionary();
    ~SwfFontDictionary();
    // The first font that matches, else a new one.
    SwfFont& fontFor(const platform::LogFont& font);
    void addFontsToMovie(flash::FObjCollection& movie);
    const std::vector<std::unique_ptr<SwfFont>>& fonts() const { return fonts_; }

private:
    std::vector<std::unique_ptr<SwfFont>> fonts_;
};

} // namespace swf

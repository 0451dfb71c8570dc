/*
 * Builds one embedded font definition per matching face and collects its glyphs on demand from a
 * glyph producer. Text exports call addChars to fill the glyph table, which stays sorted by code,
 * then look up glyph indices and advances. Characters the producer cannot make are remembered once
 * in missing_. At the end the dictionary warns about them and hands each definition, with its
 * glyphs, to the movie; after that the font holds no definition.
 */
#include "swf/SwfFont.h"
#include "platform/Diagnostics.h"

#include "flash/FObjCollection.h"
#include "platform/Text.h"

#include <cstdio>

namespace swf {

SwfFont::SwfFont(const platform::LogFont& font) : SwfFont(font, std::make_unique<TtSwfGlyphProducer>(font)) {}

SwfFont::SwfFont(const platform::LogFont& font, std::unique_ptr<SwfGlyphProducer> producer)
    : producer_(std::move(producer)),
      definition_(std::make_unique<flash::FDTDefineFont2>(
          std::string(font.face()), flash::FFontEncoding::Ansi,
          flash::FDTDefineFont2::Style{.italic = font.italic != 0, .bold = font.weight > 400})),
      fontId_(definition_->characterId())
{
    glyphs_.reserve(11);
}

SwfFont::~SwfFont() = default;

void SwfFont::addToMovie(flash::FObjCollection& movie)
{
    // A second call finds the definition already given to the movie and adds nothing.
    if (!definition_)
        return;
    for (Glyph& glyph : glyphs_)
        definition_->addGlyph(std::move(glyph.shape), static_cast<std::uint16_t>(glyph.code), glyph.advance);
    movie.addObject(std::move(definition_));
}

bool SwfFont::hasChar(unsigned char code) const
{
    return glyphIndex(code) >= 0;
}

void SwfFont::addChar(unsigned char code)
{
    std::optional<ProducedGlyph> glyph = producer_->makeGlyph(code);
    if (!glyph) {
        if (missing_.find(static_cast<char>(code)) == std::string::npos)
            missing_.push_back(static_cast<char>(code));
        return;
    }
    insertGlyph(std::move(glyph->shape), code, glyph->advance);
}

void SwfFont::insertGlyph(flash::FShape shape, std::int32_t code, std::int32_t advance)
{
    auto at = glyphs_.begin();
    // Inserting code 66 among codes 65, 66 and 70 lands after the existing 66 and before 70.
    while (at != glyphs_.end() && at->code <= code)
        ++at;
    glyphs_.insert(at, Glyph{std::move(shape), code, advance});
}

int SwfFont::glyphIndex(unsigned char code) const
{
    // The index is the position in code order, which is the order addToMovie adds the glyphs to
    // the definition.
    for (size_t i = 0; i < glyphs_.size(); ++i)
        if (glyphs_[i].code == code)
            return static_cast<int>(i);
    return -1;
}

std::int32_t SwfFont::glyphAdvance(int index) const
{
    return glyphs_.at(static_cast<size_t>(index)).advance;
}

void SwfFont::addChars(std::string_view text)
{
    for (char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (code == 10 || code == 13)
            continue;
        // Checking missing_ as well keeps the producer from being asked again for a character it
        // already failed to make.
        if (!hasChar(code) && missing_.find(ch) == std::string::npos)
            addChar(code);
    }
}

void SwfFont::warnMissing() const
{
    if (missing_.empty())
        return;
    std::string shown;
    for (char ch : missing_) {
        const auto code = static_cast<unsigned char>(ch);
        if (!shown.empty())
            shown += ' ';
        // Control characters and DEL are listed in hexadecimal, a tab as 0x09; the others are
        // converted from Windows-1252 to UTF-8.
        if (code < 0x20 || code == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", code);
            shown += hex;
        } else {
            shown += platform::cp1252ToUtf8(std::string(1, ch));
        }
    }
    platform::warning("font \"" + platform::cp1252ToUtf8(producer_->font().face()) +
                      "\" has no glyph for: " + shown);
}

SwfFontDictionary::SwfFontDictionary() = default;
SwfFontDictionary::~SwfFontDictionary() = default;

SwfFont& SwfFontDictionary::fontFor(const platform::LogFont& font)
{
    // First match wins, and fonts are added to the movie in the order they were created here.
    for (const auto& f : fonts_)
        if (f->matches(font))
            return *f;
    fonts_.push_back(std::make_unique<SwfFont>(font));
    return *fonts_.back();
}

void SwfFontDictionary::addFontsToMovie(flash::FObjCollection& movie)
{
    for (const auto& font : fonts_) {
        font->warnMissing();
        font->addToMovie(movie);
    }
}

} // namespace swf

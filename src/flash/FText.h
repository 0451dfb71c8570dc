// Static text (DefineText2 with its text records) and dynamic text fields (DefineEditText).
#pragma once

#include "flash/FObj.h"
#include "flash/FRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace flash {

class FTextRecord {
public:
    virtual ~FTextRecord() = default;
    // The bit widths this record needs for advances and glyph indices.
    virtual unsigned advanceBitsNeeded() const = 0;
    virtual unsigned glyphBitsNeeded() const = 0;
    virtual void writeTo(FSWFStream& out, unsigned glyphBits, unsigned advanceBits) const = 0;
};

// Changes font (with its height), color and position for the glyphs that follow. The color is
// written with alpha; offsets and height must fit 16 bits (OverflowError).
struct FTextStyle {
    std::optional<std::uint16_t> fontId = std::nullopt; // written with textHeight
    int textHeight = 0;
    std::optional<FColor> color = std::nullopt;
    std::optional<int> xOffset = std::nullopt;
    std::optional<int> yOffset = std::nullopt;
};

class FTextChangeRecord : public FTextRecord {
public:
    // Changes what the style gives; what it leaves out stays as it is.
    explicit FTextChangeRecord(const FTextStyle& style);

    unsigned advanceBitsNeeded() const override { return 0; }
    unsigned glyphBitsNeeded() const override { return 0; }
    void writeTo(FSWFStream& out, unsigned glyphBits, unsigned advanceBits) const override;

private:
    bool hasFont_, hasColor_, hasXOffset_, hasYOffset_;
    std::uint16_t fontId_, textHeight_;
    FColor color_;
    std::int16_t xOffset_, yOffset_;
};

// A run of glyphs: index into the font's glyph list and advance in twips. A glyph record holds at
// most 127 glyphs; a longer run is written as several records, each after an empty style change
// (the byte 0x80) so that every glyph record follows a style change. A run without glyphs writes
// nothing.
class FTextGlyphRecord : public FTextRecord {
public:
    struct GlyphEntry {
        std::uint16_t glyphIndex;
        std::int16_t advance;
    };

    // OverflowError for an index or advance outside 16 bits.
    void addEntry(int glyphIndex, int advance);
    std::size_t size() const { return entries_.size(); }

    unsigned advanceBitsNeeded() const override;
    unsigned glyphBitsNeeded() const override;
    void writeTo(FSWFStream& out, unsigned glyphBits, unsigned advanceBits) const override;

private:
    std::vector<GlyphEntry> entries_;
};

// Tag 33: id, bounds, matrix, the widths, the records, an end marker.
class FDTDefineText2 : public FDT {
public:
    FDTDefineText2(FRect bounds, FMatrix matrix) : bounds_(bounds), matrix_(matrix) {}
    void addRecord(std::unique_ptr<FTextRecord> record) { records_.push_back(std::move(record)); }

    void writeTo(FSWFStream& out) const override;

private:
    FRect bounds_;
    FMatrix matrix_;
    std::vector<std::unique_ptr<FTextRecord>> records_;
};

// Tag 37: a text field showing a movie variable.
class FDTDefineEditText : public FDT {
public:
    // The field's settings in the order they are stored; the flags say which values are written.
    // Numbers must fit their 16-bit fields (OverflowError).
    struct Fields {
        bool hasFont = false;
        bool hasMaxLength = false;
        bool hasTextColor = false;
        bool readOnly = false;
        bool password = false;
        bool multiline = false;
        bool wordWrap = false;
        bool hasText = false;
        bool useOutlines = false;
        bool border = false;
        bool noSelect = false;
        bool hasLayout = false;
        std::uint16_t fontId = 0;
        int fontHeight = 0;
        FColor textColor;
        int maxLength = 0;
        std::uint8_t alignment = 0; // 0 left, 1 right, 2 centre, 3 justify
        int leftMargin = 0;
        int rightMargin = 0;
        int indent = 0;
        int leading = 0;
        FString variableName;
        FString initialText;
    };

    FDTDefineEditText(FRect bounds, Fields fields);

    void writeTo(FSWFStream& out) const override;

private:
    FRect bounds_;
    Fields fields_;
};

} // namespace flash

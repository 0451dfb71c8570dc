// Shapes: the style-less outline used for glyphs, the outline with its styles, and the DefineShape3
// definition that the movie's figures are made of.
#pragma once

#include "flash/FObj.h"
#include "flash/FShapeRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace flash {

// An outline without styles (a glyph): index widths (4 bits each), then the records. It does not
// align its end; its last record (the end record) does.
class FShape {
public:
    void setFillBits(unsigned bits) { widths_.fill = bits; }
    void setLineBits(unsigned bits) { widths_.line = bits; }
    void addRecord(std::unique_ptr<FShapeRec> record) { records_.push_back(std::move(record)); }
    std::size_t recordCount() const { return records_.size(); }

    void writeTo(FSWFStream& out) const;

private:
    FIndexWidths widths_;
    std::vector<std::unique_ptr<FShapeRec>> records_;
};

// The style arrays, the index widths they fix (the bit counts of the style counts), and the records.
class FShapeWStyle {
public:
    FShapeWStyle(FFillStyleArray fillStyles, FLineStyleArray lineStyles);
    void addRecord(std::unique_ptr<FShapeRec> record) { records_.push_back(std::move(record)); }
    const FIndexWidths& indexWidths() const { return widths_; }

    // Fill styles, line styles, the two widths (4 bits each), the records, byte alignment.
    void writeTo(FSWFStream& out) const;

private:
    FFillStyleArray fillStyles_;
    FLineStyleArray lineStyles_;
    FIndexWidths widths_;
    std::vector<std::unique_ptr<FShapeRec>> records_;
};

// Tag 32. Styles are added first, then finishStyleArrays, then the records (ended by the caller with
// an FShapeRecEnd). Adding in the wrong state is a programming error that stops the program.
class FDTDefineShape3 : public FDT {
public:
    explicit FDTDefineShape3(FRect bounds);

    // Each returns the new style's 1-based index.
    std::uint32_t addFillStyle(std::unique_ptr<FFillStyle> style);
    std::uint32_t addSolidFillStyle(FColor color);
    std::uint32_t addLineStyle(int width, FColor color);

    // Fixes the styles and their index widths; later calls change nothing.
    void finishStyleArrays();
    void addShapeRecord(std::unique_ptr<FShapeRec> record);

    const FRect& bounds() const { return bounds_; }

    // Throws std::logic_error when the style arrays were never finished.
    void writeTo(FSWFStream& out) const override;

private:
    FRect bounds_;
    FFillStyleArray fillStyles_;
    FLineStyleArray lineStyles_;
    std::unique_ptr<FShapeWStyle> shape_;
    bool styleArraysFinished_ = false;
};

} // namespace flash

// Lays out a text field's text as players do: lines broken at line ends and (when the field wraps)
// at spaces, each placed by the field's alignment, margins, indent and leading, inside a gutter of
// two pixels.
#pragma once

#include "render/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace render {

// Space between a text field's bounds and its text, in twips.
inline constexpr double kFieldGutter = 40.0;

struct PlacedGlyph {
    unsigned char code = 0;
    double x = 0, y = 0; // the glyph's origin on the baseline, in the field's twips
};

// `advance(code)` is a character's advance in twips at the field's size; ascent and descent are
// the font's, in twips at that size.
std::vector<PlacedGlyph> layOutField(const EditText& field, const std::string& text,
                                     const std::function<double(unsigned char)>& advance, double ascent,
                                     double descent);

} // namespace render

// Shapes as the movie defines them: fill and line styles, and the edges between them. DefineShape
// 1 to 3 and the glyphs of fonts (outlines without styles) are read into the same form.
#pragma once

#include "render/Expected.h"
#include "render/MovieFile.h"
#include "render/Records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace render {

// The most edges one shape or glyph may hold; the rest of a larger one is not drawn (a bound on
// memory for hostile input, far above what any drawn shape holds).
inline constexpr std::size_t kLargestEdgeCount = 1'000'000;

struct GradientStop {
    std::uint8_t ratio = 0; // 0 at the gradient's start, 255 at its end
    Rgba color;
};

enum class FillKind : std::uint8_t { Solid, LinearGradient, RadialGradient, Bitmap };

struct FillStyle {
    FillKind kind = FillKind::Solid;
    Rgba color;                      // Solid
    Matrix matrix;                   // gradient square or bitmap pixels to shape twips
    std::vector<GradientStop> stops; // gradients
    std::uint16_t bitmapId = 0;      // Bitmap
    bool tiled = false;              // Bitmap: repeated, or its edge pixels stretched beyond it
    bool smoothed = false;           // Bitmap: filtered when scaled (movies of version 8 and later)
};

struct LineStyle {
    std::uint16_t width = 0; // twips
    Rgba color;
};

// A straight or curved (quadratic) edge in twips, with the fill on either side and the line
// drawn along it; style indices count from 1 into its layer's arrays, 0 is none.
struct Edge {
    Point from, control, to;
    bool curved = false;
    std::uint32_t fill0 = 0, fill1 = 0, line = 0;
};

// The edges drawn with one set of style arrays. A shape starts a new layer where a record brings
// new arrays; later layers are drawn over earlier ones.
struct ShapeLayer {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<Edge> edges;
};

struct Shape {
    Rect bounds;
    std::vector<ShapeLayer> layers;
    bool truncated = false; // records were cut short or past kLargestEdgeCount; the rest is left out
};

// DefineShape (2), DefineShape2 (22) and DefineShape3 (32) bodies after the character id. Fails
// for a fill style of an unknown kind or style arrays cut short.
Expected<Shape> readShape(std::uint16_t tagCode, BitReader& in);

// A glyph's outline (no style arrays, fill index 1 is the glyph's fill): one layer whose only fill
// style is `fill` (a solid color, given when drawn).
Shape readGlyph(std::span<const std::uint8_t> bytes);

} // namespace render

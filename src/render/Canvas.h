// The picture being drawn and the anti-aliased rasteriser that draws into it (AGG): shapes with
// their fill styles (each edge's left and right fills taken together, so that fills that meet
// leave no seam), filled even-odd, and their lines stroked at least one pixel wide.
#pragma once

#include "render/Bitmap.h"
#include "render/Picture.h"
#include "render/Records.h"
#include "render/Shape.h"

#include <memory>
#include <vector>

namespace render {

class Paint;

class Canvas {
public:
    // A picture of width x height pixels, all transparent.
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    void clear(Rgba color);
    // Draws each layer of the shape: its fills, then its lines. `toPixels` maps the shape's twips
    // to picture pixels; the color transform applies to every style.
    void drawShape(const Shape& shape, const Matrix& toPixels, const ColorTransform& color,
                   const BitmapLookup& bitmaps, bool smoothingAllowed);
    // Fills a glyph outline (its fill 1) in one color.
    void drawGlyph(const Shape& glyph, const Matrix& toPixels, Rgba color);
    // A rectangle's outline, one pixel wide (a text field's border).
    void strokeRectangle(const Rect& rect, const Matrix& toPixels, Rgba color);

    // Draws `layer` over this picture through `mask`: each pixel of the layer counts as far as the
    // mask's alpha covers it (the pictures are of the same size).
    void drawMasked(const Canvas& layer, const Canvas& mask);

    // The picture, colors made straight again.
    Picture picture() const;

private:
    void fillLayer(const ShapeLayer& layer, const Matrix& toPixels, const std::vector<Paint>& paints);
    void strokeLayer(const ShapeLayer& layer, const Matrix& toPixels, const ColorTransform& color);

    struct Impl;
    int width_, height_;
    std::unique_ptr<Impl> impl_;
};

} // namespace render

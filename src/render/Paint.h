// How the rasteriser colors the pixels of one fill style: a solid color, a gradient or a
// bitmap, with the object's color transform already applied. Colors are premultiplied, as the
// picture holds them.
#pragma once

#include "render/Bitmap.h"
#include "render/Records.h"
#include "render/Shape.h"

#include <agg_color_rgba.h>

#include <array>
#include <functional>

namespace render {

agg::rgba8 premultipliedColor(Rgba color);

class Paint {
public:
    // `toPixels` maps the shape's twips to picture pixels. A bitmap that cannot be had paints
    // nothing.
    Paint(const FillStyle& style, const Matrix& toPixels, const ColorTransform& color,
          const BitmapLookup& bitmaps, bool smoothingAllowed);
    // A solid color (glyphs).
    explicit Paint(Rgba color);

    bool isSolid() const { return kind_ == FillKind::Solid; }
    const agg::rgba8& color() const { return solid_; }
    // Colors of `length` pixels from (x, y), sampled at pixel centres.
    void generate(agg::rgba8* span, int x, int y, unsigned length) const;

private:
    void generateGradient(agg::rgba8* span, int x, int y, unsigned length) const;
    void generateBitmap(agg::rgba8* span, int x, int y, unsigned length) const;
    agg::rgba8 texel(int u, int v) const;

    FillKind kind_ = FillKind::Solid;
    agg::rgba8 solid_;
    std::array<agg::rgba8, 256> ramp_{}; // gradient color per ratio
    Matrix inverse_;                     // picture pixels to gradient square or bitmap pixels
    const Bitmap* bitmap_ = nullptr;
    bool tiled_ = false, smoothed_ = false;
    ColorTransform transform_;
    bool plainBitmap_ = true; // the transform leaves the bitmap's colors as they are
};

} // namespace render

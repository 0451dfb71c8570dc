// How the rasteriser colours the pixels of one fill style: a solid colour, a gradient or a
// bitmap, with the object's colour transform already applied. Colours are premultiplied, as the
// picture holds them.
#pragma once

#include "render/Bitmap.h"
#include "render/Records.h"
#include "render/Shape.h"

#include <agg_color_rgba.h>

#include <array>
#include <functional>

namespace render {

agg::rgba8 premultipliedColour(Rgba colour);

class Paint {
public:
    // `toPixels` maps the shape's twips to picture pixels. A bitmap that cannot be had paints
    // nothing.
    Paint(const FillStyle& style, const Matrix& toPixels, const ColourTransform& colour,
          const BitmapLookup& bitmaps, bool smoothingAllowed);
    // A solid colour (glyphs).
    explicit Paint(Rgba colour);

    bool isSolid() const { return kind_ == FillKind::Solid; }
    const agg::rgba8& colour() const { return solid_; }
    // Colours of `length` pixels from (x, y), sampled at pixel centres.
    void generate(agg::rgba8* span, int x, int y, unsigned length) const;

private:
    void generateGradient(agg::rgba8* span, int x, int y, unsigned length) const;
    void generateBitmap(agg::rgba8* span, int x, int y, unsigned length) const;
    agg::rgba8 texel(int u, int v) const;

    FillKind kind_ = FillKind::Solid;
    agg::rgba8 solid_;
    std::array<agg::rgba8, 256> ramp_{}; // gradient colour per ratio
    Matrix inverse_;                     // picture pixels to gradient square or bitmap pixels
    const Bitmap* bitmap_ = nullptr;
    bool tiled_ = false, smoothed_ = false;
    ColourTransform transform_;
    bool plainBitmap_ = true; // the transform leaves the bitmap's colours as they are
};

} // namespace render

/*
 * Rasterises shapes, glyph outlines and rectangle borders into a premultiplied RGBA pixel buffer
 * held by Impl, using AGG. drawShape turns each layer's fill styles into Paints and hands them to
 * fillLayer, which feeds every edge with its left and right style to the compound rasteriser.
 * strokeLayer then gathers the edges of each line style into a path and strokes it with the plain
 * rasteriser. Both rasterisers and the scanline and span buffers are shared by all calls and reset
 * before each use. drawMasked blends one canvas into another pixel by pixel, and picture
 * un-premultiplies a copy of the buffer.
 */
#include "render/Canvas.h"

#include "render/Flatten.h"
#include "render/Paint.h"

#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_compound_aa.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {

using PixelFormat = agg::pixfmt_rgba32_pre;
using BaseRenderer = agg::renderer_base<PixelFormat>;

// Lines thinner than this many pixels are drawn this wide, as players draw hairlines.
constexpr double kThinnestLine = 1.0;

// True when both coordinates are neither infinite nor NaN; callers skip any point that fails, so
// such coordinates never reach the rasteriser.
bool finite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The compound rasteriser's view of a layer's paints.
class StyleHandler {
public:
    explicit StyleHandler(const std::vector<Paint>& paints) : paints_(paints) {}
    // Style indices here are zero-based: fillLayer maps fill n to index n - 1 and only passes
    // indices inside paints_.
    bool is_solid(unsigned style) const { return paints_[style].isSolid(); }
    const agg::rgba8& color(unsigned style) const { return paints_[style].color(); }
    // For a style that is not solid, the rasteriser asks for a run of `length` pixels starting at
    // (x, y), and the Paint fills them in.
    void generate_span(agg::rgba8* span, int x, int y, unsigned length, unsigned style) const
    {
        paints_[style].generate(span, x, y, length);
    }

private:
    // A reference only: the vector must outlive the handler, as it does within fillLayer.
    const std::vector<Paint>& paints_;
};

// The scale a matrix gives line widths: the geometric mean of its axes' scales.
double lineScale(const Matrix& m)
{
    // Example: a matrix scaling x by 4 and y by 1 has determinant 4, giving a line scale of 2. The
    // absolute value keeps a mirrored matrix, whose determinant is negative, from giving NaN.
    return std::sqrt(std::fabs(m.determinant()));
}

} // namespace

struct Canvas::Impl {
    std::vector<std::uint8_t> pixels;
    agg::rendering_buffer buffer;
    PixelFormat format;
    BaseRenderer base;
    agg::rasterizer_compound_aa<agg::rasterizer_sl_clip_dbl> compound;
    agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> plain;
    agg::scanline_u8 scanline;
    agg::span_allocator<agg::rgba8> spans;

    // buffer points into pixels, so pixels must be declared before it and never resized
    // afterwards. Rows are width * 4 bytes with a positive stride. Example: 100 x 50 gives 20000
    // zero bytes, which is fully transparent.
    Impl(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0),
          buffer(pixels.data(), static_cast<unsigned>(width), static_cast<unsigned>(height), width * 4),
          format(buffer), base(format)
    {
        compound.clip_box(0, 0, width, height);
        // layer_direct renders the styles in ascending index order.
        compound.filling_rule(agg::fill_even_odd);
        compound.layer_order(agg::layer_direct);
        plain.clip_box(0, 0, width, height);
        // Strokes use non-zero, so the overlapping outlines the stroke converter emits at joins
        // fill solidly instead of cancelling.
        plain.filling_rule(agg::fill_non_zero);
    }
};

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), impl_(std::make_unique<Impl>(width, height))
{
}

Canvas::~Canvas() = default;

void Canvas::clear(Rgba color)
{
    // The buffer holds premultiplied pixels, so the clear color is converted first.
    impl_->base.clear(premultipliedColor(color));
}

void Canvas::drawShape(const Shape& shape, const Matrix& toPixels, const ColorTransform& color,
                       const BitmapLookup& bitmaps, bool smoothingAllowed)
{
    for (const ShapeLayer& layer : shape.layers) {
        // One Paint per fill style, in order, so an edge's fill n maps to paints[n - 1]; each
        // layer has its own style list, so the paints are rebuilt per layer.
        std::vector<Paint> paints;
        paints.reserve(layer.fills.size());
        for (const FillStyle& style : layer.fills)
            paints.emplace_back(style, toPixels, color, bitmaps, smoothingAllowed);
        fillLayer(layer, toPixels, paints);
        // Fills go first, so this layer's lines cover its fills but lie under the next layer.
        strokeLayer(layer, toPixels, color);
    }
}

void Canvas::drawGlyph(const Shape& glyph, const Matrix& toPixels, Rgba color)
{
    // With a single paint, fill 1 is the only valid style; fillLayer skips any edge whose sides
    // name only other fills.
    const std::vector<Paint> paints{Paint(color)};
    for (const ShapeLayer& layer : glyph.layers)
        fillLayer(layer, toPixels, paints);
}

void Canvas::fillLayer(const ShapeLayer& layer, const Matrix& toPixels, const std::vector<Paint>& paints)
{
    auto& ras = impl_->compound;
    ras.reset();
    bool any = false;
    // Fill 0 means no fill, and numbers past the style list are treated the same way. Example:
    // with three paints, fill 3 becomes style 2 and fill 4 becomes -1.
    const auto styleOf = [&paints](std::uint32_t fill) {
        return fill >= 1 && fill <= paints.size() ? static_cast<int>(fill) - 1 : -1;
    };
    for (const Edge& edge : layer.edges) {
        const int left = styleOf(edge.fill0), right = styleOf(edge.fill1);
        // An edge with neither side filled adds nothing to any fill.
        if (left < 0 && right < 0)
            continue;
        const Point from = toPixels.apply(edge.from), to = toPixels.apply(edge.to);
        if (!finite(from) || !finite(to))
            continue;
        // Each edge is its own sub-path tagged with the styles on either side, so edges need not
        // be chained into contours, and a shared edge gives coverage to both fills at once.
        ras.styles(left, right);
        ras.move_to_d(from.x, from.y);
        if (edge.curved) {
            const Point control = toPixels.apply(edge.control);
            // A control point that is not finite falls back to a straight edge, keeping the edge
            // so the fill's outline stays closed.
            if (finite(control))
                flattenQuadratic(from, control, to, [&ras](Point p) { ras.line_to_d(p.x, p.y); });
            else
                ras.line_to_d(to.x, to.y);
        } else {
            ras.line_to_d(to.x, to.y);
        }
        any = true;
    }
    // With no edge added, rendering is skipped.
    if (!any)
        return;
    StyleHandler handler(paints);
    agg::render_scanlines_compound_layered(ras, impl_->scanline, impl_->base, impl_->spans, handler);
}

void Canvas::strokeLayer(const ShapeLayer& layer, const Matrix& toPixels, const ColorTransform& color)
{
    // One scale serves every line style of the layer.
    const double scale = lineScale(toPixels);
    // Line style numbers are one-based as in the edges. Each style gets its own path and is
    // stroked separately, so later styles cover earlier ones.
    for (std::size_t style = 1; style <= layer.lines.size(); ++style) {
        agg::path_storage path;
        bool open = false;
        Point last;
        for (const Edge& edge : layer.edges) {
            if (edge.line != style)
                continue;
            const Point from = toPixels.apply(edge.from), to = toPixels.apply(edge.to);
            if (!finite(from) || !finite(to))
                continue;
            // Edges that meet exactly continue one polyline, so round joins appear between them;
            // any gap starts a new sub-path.
            if (!open || last != from)
                path.move_to(from.x, from.y);
            if (edge.curved && finite(toPixels.apply(edge.control)))
                flattenQuadratic(from, toPixels.apply(edge.control), to,
                                 [&path](Point p) { path.line_to(p.x, p.y); });
            else
                path.line_to(to.x, to.y);
            open = true;
            last = to;
        }
        if (!open)
            continue;
        const LineStyle& line = layer.lines[style - 1];
        agg::conv_stroke<agg::path_storage> stroke(path);
        // A line wider than the picture twice over covers it all the same; the bound keeps the
        // number of points of its round joins small.
        const double widest = 2.0 * (width_ + height_);
        // Example: width 40 under a scale of 0.05 gives 2 pixels, and width 0 is raised to 1
        // pixel. An 800 x 600 picture caps widths at 2800 pixels, and a NaN or infinite product
        // falls back to 1.
        const double wanted = line.width * scale;
        stroke.width(std::isfinite(wanted) ? std::clamp(wanted, kThinnestLine, widest) : kThinnestLine);
        stroke.line_join(agg::round_join);
        stroke.line_cap(agg::round_cap);
        auto& ras = impl_->plain;
        ras.reset();
        ras.add_path(stroke);
        // The line's color goes through the same color transform as the fills and is premultiplied
        // to match the buffer.
        agg::render_scanlines_aa_solid(ras, impl_->scanline, impl_->base,
                                       premultipliedColor(color.apply(line.color)));
    }
}

void Canvas::strokeRectangle(const Rect& rect, const Matrix& toPixels, Rgba color)
{
    agg::path_storage path;
    const Point corners[] = {{double(rect.xMin), double(rect.yMin)},
                             {double(rect.xMax), double(rect.yMin)},
                             {double(rect.xMax), double(rect.yMax)},
                             {double(rect.xMin), double(rect.yMax)}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = toPixels.apply(corners[i]);
        // One corner that is not finite draws nothing at all, rather than part of an outline.
        if (!finite(p))
            return;
        if (i == 0)
            path.move_to(p.x, p.y);
        else
            path.line_to(p.x, p.y);
    }
    // Closing the polygon strokes the fourth side and joins the corner where it meets the first.
    path.close_polygon();
    agg::conv_stroke<agg::path_storage> stroke(path);
    // The width is one pixel whatever the matrix scale.
    stroke.width(kThinnestLine);
    auto& ras = impl_->plain;
    ras.reset();
    ras.add_path(stroke);
    agg::render_scanlines_aa_solid(ras, impl_->scanline, impl_->base, premultipliedColor(color));
}

void Canvas::drawMasked(const Canvas& layer, const Canvas& mask)
{
    std::vector<std::uint8_t>& out = impl_->pixels;
    const std::vector<std::uint8_t>& in = layer.impl_->pixels;
    const std::vector<std::uint8_t>& cover = mask.impl_->pixels;
    // The shortest buffer bounds the loop, so no index runs past the end of any of the three.
    const std::size_t n = std::min({out.size(), in.size(), cover.size()});
    for (std::size_t i = 0; i + 3 < n; i += 4) {
        const unsigned m = cover[i + 3];
        if (m == 0 || in[i + 3] == 0)
            continue;
        // The layer's premultiplied color scaled by the mask, then drawn over what is there.
        const unsigned alpha = (in[i + 3] * m + 127) / 255;
        // The loop covers alpha too (c = 3), so alpha is blended by the same source-over rule; the
        // min keeps a sum from going above 255.
        for (std::size_t c = 0; c < 4; ++c) {
            const unsigned source = (in[i + c] * m + 127) / 255;
            out[i + c] =
                static_cast<std::uint8_t>(std::min(255U, source + (out[i + c] * (255 - alpha) + 127) / 255));
        }
    }
}

Picture Canvas::picture() const
{
    Picture picture;
    picture.width = width_;
    picture.height = height_;
    picture.rgba = impl_->pixels;
    // Each color is divided by alpha with rounding. Example: stored red 64 at alpha 128 becomes
    // (64 * 255 + 64) / 128 = 128. Opaque and transparent pixels are left as stored.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const std::uint8_t a = picture.rgba[i + 3];
        if (a == 255 || a == 0)
            continue;
        for (std::size_t c = 0; c < 3; ++c)
            picture.rgba[i + c] =
                static_cast<std::uint8_t>(std::min(255, (picture.rgba[i + c] * 255 + a / 2) / a));
    }
    return picture;
}

} // namespace render

// Temporary: the canvas drawn with cairo, for comparing it with AGG.
#ifdef VEMO_RENDER_CAIRO
#include "render/Canvas.h"

#include "render/Flatten.h"

#include <cairo.h>

#include <cmath>
#include <map>
#include <vector>

namespace render {

// Owns one cairo context drawing on an ARGB32 image surface of the canvas size; the destructor
// releases the context before the surface.
struct Canvas::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    const BitmapLookup* bitmaps = nullptr;
    const ColourTransform* colour = nullptr;
    Impl(int w, int h)
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
    }
    ~Impl()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

namespace {

// Orders points by x, then y, so pieces can be looked up by their exact start point; points that
// differ by any rounding do not match.
struct Key {
    double x, y;
    bool operator<(const Key& o) const { return x < o.x || (x == o.x && y < o.y); }
};

struct Piece {
    Point from, control, to;
    bool curved;
};

// Adds a line or flattened curve from the current point to the piece's end, in pixels; the caller
// must already have placed the current point at the piece's start.
void addPiece(cairo_t* cr, const Piece& p, const Matrix& m)
{
    const Point a = m.apply(p.from), b = m.apply(p.to);
    if (p.curved) {
        const Point c = m.apply(p.control);
        flattenQuadratic(a, c, b, [cr](Point q) { cairo_line_to(cr, q.x, q.y); });
    } else {
        cairo_line_to(cr, b.x, b.y);
    }
}

// Joins a style's edges into closed contours: fill1 edges as they go, fill0 edges reversed.
void pathOfStyle(cairo_t* cr, const ShapeLayer& layer, std::uint32_t style, const Matrix& m)
{
    // An edge with the style on both sides is added twice, once each way. Example: an edge from A
    // to B with fill0 = 2 and fill1 = 5 gives style 5 the piece A to B and style 2 the piece B to
    // A.
    std::vector<Piece> pieces;
    for (const Edge& e : layer.edges) {
        if (e.fill1 == style)
            pieces.push_back({e.from, e.control, e.to, e.curved});
        if (e.fill0 == style)
            pieces.push_back({e.to, e.control, e.from, e.curved});
    }
    // Start points are keyed in the shape's own units, before the matrix is applied.
    std::multimap<Key, std::size_t> starts;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        starts.emplace(Key{pieces[i].from.x, pieces[i].from.y}, i);
    std::vector<bool> used(pieces.size(), false);
    // Each unused piece starts a contour that keeps taking an unused piece starting where the last
    // one ended, until none is left. Among pieces with equal start points, the multimap yields
    // them in the order added. The contour is closed whether or not it got back to its start.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (used[i])
            continue;
        const Point s = m.apply(pieces[i].from);
        cairo_move_to(cr, s.x, s.y);
        std::size_t at = i;
        while (true) {
            used[at] = true;
            addPiece(cr, pieces[at], m);
            const Key end{pieces[at].to.x, pieces[at].to.y};
            auto range = starts.equal_range(end);
            std::size_t next = SIZE_MAX;
            for (auto it = range.first; it != range.second; ++it)
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            if (next == SIZE_MAX)
                break;
            at = next;
        }
        cairo_close_path(cr);
    }
}

cairo_pattern_t* bitmapPattern(const Bitmap& b, const FillStyle& style, const Matrix& toPixels,
                               const ColourTransform& cx)
{
    // The bitmap is copied into a new surface of its own size.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.width, b.height);
    // Cairo requires a flush before writing straight into a surface's bytes and mark_dirty
    // afterwards.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const std::uint8_t* p = b.at(x, y);
            std::uint8_t r = p[0], g = p[1], bl = p[2], a = p[3];
            // The code treats the bitmap's pixels as premultiplied: under a transform that is not
            // the identity, each one is un-premultiplied, transformed, then premultiplied again.
            // Example: red 100 at alpha 128 becomes 100 * 255 / 128 = 199 before the transform.
            if (!cx.isIdentity()) {
                const auto un = [a](std::uint8_t v) { return a ? static_cast<std::uint8_t>(std::min(255, v * 255 / a)) : 0; };
                Rgba c = cx.apply(Rgba{un(r), un(g), un(bl), a});
                r = static_cast<std::uint8_t>(c.r * c.a / 255);
                g = static_cast<std::uint8_t>(c.g * c.a / 255);
                bl = static_cast<std::uint8_t>(c.b * c.a / 255);
                a = c.a;
            }
            // The bytes are written blue, green, red, alpha.
            unsigned char* q = data + y * stride + x * 4;
            q[0] = bl;
            q[1] = g;
            q[2] = r;
            q[3] = a;
        }
    cairo_surface_mark_dirty(s);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s);
    // The pattern holds its own reference to the surface, so releasing this one leaves the surface
    // alive until the pattern is destroyed.
    cairo_surface_destroy(s);
    // A cairo pattern matrix maps user space to pattern space, so the inverse of the fill's whole
    // mapping from bitmap to pixels is set.
    const Matrix inv = (toPixels * style.matrix).inverse();
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
    cairo_pattern_set_matrix(pattern, &cm);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // Tiled fills repeat the bitmap; other fills stretch its edge pixels outward.
    cairo_pattern_set_extend(pattern, style.tiled ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    return pattern;
}

} // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height), impl_(std::make_unique<Impl>(width, height)) {}
Canvas::~Canvas() = default;

void Canvas::clear(Rgba c)
{
    // The SOURCE operator replaces pixels, alpha included, instead of blending; OVER is restored
    // for the drawing that follows.
    cairo_set_source_rgba(impl_->cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_set_operator(impl_->cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(impl_->cr);
    cairo_set_operator(impl_->cr, CAIRO_OPERATOR_OVER);
}

void Canvas::drawShape(const Shape& shape, const Matrix& toPixels, const ColourTransform& colour,
                       const BitmapLookup& bitmaps, bool)
{
    cairo_t* cr = impl_->cr;
    for (const ShapeLayer& layer : shape.layers) {
        // Each fill style is filled as its own path, built from the edges that carry it, in style
        // order, so later styles paint over earlier ones.
        for (std::uint32_t s = 1; s <= layer.fills.size(); ++s) {
            const FillStyle& style = layer.fills[s - 1];
            cairo_new_path(cr);
            pathOfStyle(cr, layer, s, toPixels);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (style.kind == FillKind::Bitmap) {
                // With no lookup or no bitmap for the id, the fill is skipped.
                const Bitmap* b = bitmaps ? bitmaps(style.bitmapId) : nullptr;
                if (!b)
                    continue;
                cairo_pattern_t* p = bitmapPattern(*b, style, toPixels, colour);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            } else {
                // Solid fills use their color. Every other fill that is not a bitmap is drawn flat
                // in its first stop's color, or in a default Rgba when it has no stops.
                const Rgba c = colour.apply(style.kind == FillKind::Solid ? style.colour : style.stops.empty() ? Rgba{} : style.stops[0].colour);
                cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
                cairo_fill(cr);
            }
        }
        // The same line scale as the square root of the absolute determinant.
        const double scale = std::sqrt(std::fabs(toPixels.determinant()));
        for (std::size_t s = 1; s <= layer.lines.size(); ++s) {
            cairo_new_path(cr);
            bool any = false;
            Point last;
            for (const Edge& e : layer.edges) {
                if (e.line != s)
                    continue;
                const Point a = toPixels.apply(e.from);
                // Edges that continue from the last end point extend the current sub-path, so
                // joins are drawn between them; others start a new one.
                if (!any || !(last == a))
                    cairo_move_to(cr, a.x, a.y);
                addPiece(cr, Piece{e.from, e.control, e.to, e.curved}, toPixels);
                last = toPixels.apply(e.to);
                any = true;
            }
            if (!any)
                continue;
            const LineStyle& line = layer.lines[s - 1];
            const Rgba c = colour.apply(line.colour);
            cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
            cairo_set_line_width(cr, std::max(1.0, line.width * scale));
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
}

void Canvas::drawGlyph(const Shape& glyph, const Matrix& toPixels, Rgba c)
{
    cairo_t* cr = impl_->cr;
    for (const ShapeLayer& layer : glyph.layers) {
        cairo_new_path(cr);
        // A glyph's outline is taken as fill 1 only.
        pathOfStyle(cr, layer, 1, toPixels);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        cairo_fill(cr);
    }
}

void Canvas::strokeRectangle(const Rect&, const Matrix&, Rgba) {}

Picture Canvas::picture() const
{
    cairo_surface_flush(impl_->surface);
    Picture p;
    p.width = width_;
    p.height = height_;
    // The output is exactly width * height * 4 bytes, while the surface is read row by row with
    // cairo's stride, which may be wider than width * 4.
    p.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    const int stride = cairo_image_surface_get_stride(impl_->surface);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const unsigned char* q = data + y * stride + x * 4;
            std::uint8_t* o = p.rgba.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
            const std::uint8_t a = q[3];
            // Rounded un-premultiplying as in the AGG canvas; transparent pixels come out all
            // zero.
            const auto un = [a](std::uint8_t v) { return a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (v * 255 + a / 2) / a)); };
            o[0] = un(q[2]);
            o[1] = un(q[1]);
            o[2] = un(q[0]);
            o[3] = a;
        }
    return p;
}

} // namespace render
#endif

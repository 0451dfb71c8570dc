/*
 * Turns one fill style into colors for the rasteriser's spans. The constructor does the costly
 * work once: it resolves a solid color, builds a 256-entry gradient ramp, or finds a bitmap and
 * the inverse matrix for it. generate then samples each pixel centre through that inverse. The
 * color transform is applied before premultiplying. Bitmap texels are therefore unpremultiplied
 * first, unless the transform is the identity. A gradient with no stops, or a bitmap the lookup
 * cannot supply, becomes a transparent solid.
 */
#include "render/Paint.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Gradients are defined on a square of 32768 twips centred on the origin.
constexpr double kGradientHalf = 16384.0;
// Ratios run 0..255, so the ramp has kRatioSteps + 1 = 256 entries, the size of ramp_.
constexpr int kRatioSteps = 255;

// Divides out alpha with rounding, capped at 255 for a channel above its alpha. For example,
// channel 64 with alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 gives 0.
std::uint8_t unpremultiplied(std::uint8_t channel, std::uint8_t alpha)
{
    return alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// The % of C++ keeps the sign of the dividend, so a negative remainder is moved up by one size:
// wrap(-1, 4) is -1 + 4 = 3.
int wrap(int value, int size)
{
    const int r = value % size;
    return r < 0 ? r + size : r;
}

// Picture coordinates can be any double; whole texel coordinates are held well inside int.
int floorToInt(double value)
{
    // Clamping before floor keeps huge or infinite coordinates from overflowing the cast to int.
    return static_cast<int>(std::floor(std::clamp(value, -1e9, 1e9)));
}

} // namespace

agg::rgba8 premultipliedColor(Rgba c)
{
    // Scales each channel by alpha / 255, rounded. For example, 255 at alpha 128 gives (32640 +
    // 127) / 255 = 128.
    const auto mul = [&c](std::uint8_t v) { return static_cast<agg::int8u>((v * c.a + 127) / 255); };
    return agg::rgba8(mul(c.r), mul(c.g), mul(c.b), c.a);
}

Paint::Paint(Rgba color) : solid_(premultipliedColor(color)) {}

Paint::Paint(const FillStyle& style, const Matrix& toPixels, const ColorTransform& color,
             const BitmapLookup& bitmaps, bool smoothingAllowed)
    : kind_(style.kind), transform_(color)
{
    switch (style.kind) {
    case FillKind::Solid:
        solid_ = premultipliedColor(color.apply(style.color));
        return;
    case FillKind::LinearGradient:
    case FillKind::RadialGradient: {
        // Computed before the empty-stops check. The inverse takes picture pixels back into the
        // gradient square.
        inverse_ = (toPixels * style.matrix).inverse();
        if (style.stops.empty()) {
            kind_ = FillKind::Solid;
            solid_ = agg::rgba8(0, 0, 0, 0);
            return;
        }
        // Straight colors interpolated between stops, as the player blends them, then transformed.
        for (int ratio = 0; ratio <= kRatioSteps; ++ratio) {
            const GradientStop* below = &style.stops.front();
            const GradientStop* above = &style.stops.back();
            for (const GradientStop& s : style.stops) {
                if (s.ratio <= ratio)
                    below = &s;
                if (s.ratio >= ratio) {
                    above = &s;
                    break;
                }
            }
            const double span = above->ratio - below->ratio;
            const double t = span > 0 ? (ratio - below->ratio) / span : 0;
            const auto mix = [t](std::uint8_t a, std::uint8_t b) {
                return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
            };
            const Rgba c{mix(below->color.r, above->color.r), mix(below->color.g, above->color.g),
                         mix(below->color.b, above->color.b), mix(below->color.a, above->color.a)};
            // The color transform is baked into the ramp here, so generateGradient does no
            // per-pixel color work.
            ramp_[static_cast<std::size_t>(ratio)] = premultipliedColor(color.apply(c));
        }
        return;
    }
    case FillKind::Bitmap:
        // An empty lookup is treated like a bitmap that is not found.
        bitmap_ = bitmaps ? bitmaps(style.bitmapId) : nullptr;
        if (!bitmap_) {
            kind_ = FillKind::Solid;
            solid_ = agg::rgba8(0, 0, 0, 0);
            return;
        }
        inverse_ = (toPixels * style.matrix).inverse();
        tiled_ = style.tiled;
        smoothed_ = style.smoothed && smoothingAllowed;
        // Lets texel return the stored bytes without any unpremultiply and re-premultiply round
        // trip.
        plainBitmap_ = color.isIdentity();
        return;
    }
}

void Paint::generate(agg::rgba8* span, int x, int y, unsigned length) const
{
    if (kind_ == FillKind::Bitmap)
        generateBitmap(span, x, y, length);
    else if (kind_ == FillKind::Solid)
        std::fill(span, span + length, solid_);
    else
        generateGradient(span, x, y, length);
}

void Paint::generateGradient(agg::rgba8* span, int x, int y, unsigned length) const
{
    const Matrix& m = inverse_;
    for (unsigned i = 0; i < length; ++i) {
        // Samples at the pixel centre, hence the + 0.5 on each axis.
        const Point g = m.apply({x + 0.5 + i, y + 0.5});
        double t = 0;
        if (kind_ == FillKind::LinearGradient)
            t = (g.x + kGradientHalf) / (2 * kGradientHalf);
        else
            t = std::hypot(g.x, g.y) / kGradientHalf;
        // A degenerate inverse can give NaN or infinity; such pixels take the first ramp color.
        if (!std::isfinite(t))
            t = 0;
        span[i] = ramp_[static_cast<std::size_t>(std::lround(std::clamp(t, 0.0, 1.0) * kRatioSteps))];
    }
}

agg::rgba8 Paint::texel(int u, int v) const
{
    const Bitmap& b = *bitmap_;
    // A tiled bitmap repeats. An untiled one stretches its edge texels outward.
    if (tiled_) {
        u = wrap(u, b.width);
        v = wrap(v, b.height);
    } else {
        u = std::clamp(u, 0, b.width - 1);
        v = std::clamp(v, 0, b.height - 1);
    }
    // The four bytes at p are read as premultiplied R, G, B and A.
    const std::uint8_t* p = b.at(u, v);
    if (plainBitmap_)
        return agg::rgba8(p[0], p[1], p[2], p[3]);
    const Rgba straight{unpremultiplied(p[0], p[3]), unpremultiplied(p[1], p[3]), unpremultiplied(p[2], p[3]),
                        p[3]};
    return premultipliedColor(transform_.apply(straight));
}

void Paint::generateBitmap(agg::rgba8* span, int x, int y, unsigned length) const
{
    const Matrix& m = inverse_;
    for (unsigned i = 0; i < length; ++i) {
        const Point at = m.apply({x + 0.5 + i, y + 0.5});
        if (!smoothed_) {
            span[i] = texel(floorToInt(at.x), floorToInt(at.y));
            continue;
        }
        // Texel centres lie at + 0.5, so that offset is removed before splitting a position into a
        // whole texel and a fraction. For example, at.x = 3.75 gives fx = 3.25, u = 3 and tx =
        // 0.25: the result is 75% texel 3 and 25% texel 4. The channels are blended while still
        // premultiplied.
        const double fx = at.x - 0.5, fy = at.y - 0.5;
        const int u = floorToInt(fx), v = floorToInt(fy);
        const double tx = fx - u, ty = fy - v;
        const agg::rgba8 c00 = texel(u, v), c10 = texel(u + 1, v), c01 = texel(u, v + 1),
                         c11 = texel(u + 1, v + 1);
        const auto mix = [&](agg::int8u a, agg::int8u b, agg::int8u c, agg::int8u d) {
            return static_cast<agg::int8u>(
                std::lround((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty));
        };
        span[i] = agg::rgba8(mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g),
                             mix(c00.b, c10.b, c01.b, c11.b), mix(c00.a, c10.a, c01.a, c11.a));
    }
}

} // namespace render

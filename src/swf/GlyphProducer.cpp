/*
 * Turns font glyph outlines into movie shapes in kFontUnits. SwfGlyphProducer maps 16.16
 * coordinates to movie units, flipping y, and remembers the last x and y so each edge can be
 * written as a delta. glyphShapeFromOutline walks the contours: line records become straight
 * edges, and quadratic records become curves through implied midpoints. TtSwfGlyphProducer opens
 * an installed font, rescales its units so that ascent plus descent fill the em square, and
 * produces glyphs and metrics in those units.
 */
#include "swf/GlyphProducer.h"
#include "platform/Diagnostics.h"

#include "platform/FontFace.h"
#include "platform/FontResolver.h"
#include "platform/MulDiv.h"
#include "platform/Text.h"
#include "swf/HFGlyph.h"
#include "swf/Timing.h"

#include <cmath>
#include <cstdio>

namespace swf {

bool SwfGlyphProducer::matches(const platform::LogFont& other) const
{
    return platform::equalsIgnoreCase(font_.face(), other.face()) && font_.weight == other.weight &&
           font_.italic == other.italic;
}

// Absolute and relative calls alike move lastX_, so the conversions must run in the same order as
// the edges are written.
std::int32_t SwfGlyphProducer::deltaX(std::int32_t x, bool absolute)
{
    const std::int32_t r = absolute ? x : x - lastX_;
    lastX_ = x;
    return r;
}

std::int32_t SwfGlyphProducer::deltaY(std::int32_t y, bool absolute)
{
    const std::int32_t r = absolute ? y : y - lastY_;
    lastY_ = y;
    return r;
}

std::int32_t SwfGlyphProducer::toMovieX(platform::Fixed v) const
{
    const std::int64_t units = platform::integerPart(v);
    // The 16.16 fraction is dropped. With emSquare 2048, an x of 1024 becomes kFontUnits / 2.
    return static_cast<std::int32_t>(units * kFontUnits / emSquare());
}

std::int32_t SwfGlyphProducer::toMovieY(platform::Fixed v) const
{
    const std::int64_t E = emSquare(), D = descent();
    const std::int64_t units = platform::integerPart(v);
    // y is flipped and measured down from the top of the em-high cell. With E = 2048 and D = 400,
    // the baseline y = 0 gives 1648 * kFontUnits / 2048 - 1.
    return static_cast<std::int32_t>(((E - D - units) * kFontUnits) / E - 1);
}

std::int32_t SwfGlyphProducer::convertX(platform::Fixed v, bool absolute)
{
    return deltaX(toMovieX(v), absolute);
}

std::int32_t SwfGlyphProducer::convertY(platform::Fixed v, bool absolute)
{
    return deltaY(toMovieY(v), absolute);
}

std::optional<flash::FShape> glyphShapeFromOutline(SwfGlyphProducer& p, const platform::GlyphOutline& outline)
{
    std::optional<HFGlyph> glyph;
    for (const platform::Contour& contour : outline) {
        if (!glyph) {
            // The first contour starts the glyph at an absolute point, and each later one starts
            // with an absolute pen-up move. Both also reset lastX_ and lastY_, so the contour's
            // edges are measured from its start.
            const std::int32_t x = p.convertX(contour.start.x, true);
            const std::int32_t y = p.convertY(contour.start.y, true);
            glyph.emplace(x, y);
        } else {
            const std::int32_t y = p.convertY(contour.start.y, true);
            const std::int32_t x = p.convertX(contour.start.x, true);
            glyph->penUpMoveTo(x, y);
        }
        // The start is kept in movie units so that an unclosed contour can be closed at the end.
        const std::int32_t startX = p.toMovieX(contour.start.x), startY = p.toMovieY(contour.start.y);
        std::int32_t endX = startX, endY = startY;
        for (const platform::CurveRecord& record : contour.records) {
            if (record.points.empty())
                continue;
            if (record.kind == platform::CurveKind::Line) {
                for (const platform::FixedPoint& point : record.points) {
                    const std::int32_t dx = p.convertX(point.x, false);
                    const std::int32_t dy = p.convertY(point.y, false);
                    glyph->addStraight(dx, dy);
                }
            } else {
                // Every point but the last is a control point; between two controls lies the
                // implied on-curve point, halfway.
                std::int32_t qx = 0, qy = 0;
                bool pending = false;
                const size_t n = record.points.size();
                for (size_t i = 0; i < n; ++i) {
                    const platform::FixedPoint& point = record.points[i];
                    if (i + 1 == n) {
                        if (!pending) {
                            glyph->addStraight(p.convertX(point.x, false), p.convertY(point.y, false));
                            continue;
                        }
                        // The control delta is taken from the pen and moves lastX_ and lastY_ to
                        // the control, so the anchor delta on the next line is measured from the
                        // control.
                        const std::int32_t cdx = p.deltaX(qx, false), cdy = p.deltaY(qy, false);
                        const std::int32_t adx = p.convertX(point.x, false), ady = p.convertY(point.y, false);
                        glyph->addCurve(cdx, cdy, adx, ady);
                    } else if (pending) {
                        const std::int32_t px = p.toMovieX(point.x), py = p.toMovieY(point.y);
                        // The midpoint is taken in integer movie units, truncating toward zero.
                        const std::int32_t mx = qx + (px - qx) / 2, my = qy + (py - qy) / 2;
                        const std::int32_t cdx = p.deltaX(qx, false), cdy = p.deltaY(qy, false);
                        const std::int32_t adx = p.deltaX(mx, false), ady = p.deltaY(my, false);
                        glyph->addCurve(cdx, cdy, adx, ady);
                        qx = px;
                        qy = py;
                    } else {
                        qx = p.toMovieX(point.x);
                        qy = p.toMovieY(point.y);
                        pending = true;
                    }
                }
            }
            endX = p.toMovieX(record.points.back().x);
            endY = p.toMovieY(record.points.back().y);
        }
        // A contour that does not end at its start is closed with a straight edge from its last
        // point.
        if (endX != startX || endY != startY)
            glyph->addStraight(p.deltaX(startX, false), p.deltaY(startY, false));
    }
    // An outline with no contours gives nothing, and makeGlyph turns that into a blank glyph.
    if (!glyph)
        return std::nullopt;
    return glyph->toShape();
}

// ---- the producer over an installed font -------------------------------------------------------

TtSwfGlyphProducer::TtSwfGlyphProducer(const platform::LogFont& font) : SwfGlyphProducer(font)
{
    // A font that cannot be opened only raises a warning. face_ stays empty, so makeGlyph gives
    // nothing for every code and fontMetrics returns default values.
    try {
        face_ = platform::openFontFace(font, platform::FontResolver::shared());
    } catch (const std::exception& e) {
        platform::warning("font \"" + platform::cp1252ToUtf8(font.face()) + "\" cannot be read: " + e.what());
        face_.reset();
    }
    if (face_) {
        const platform::FontMetrics& m = face_->metrics();
        const std::int32_t cell = m.ascent + m.descent;
        // With em 2048, ascent 1900 and descent 500, cellScale_ = 2048 / 2400 ≈ 0.853. A zero or
        // negative em or cell leaves the scale at 1. descent_ is stored already scaled, because
        // toMovieY subtracts it from coordinates that are scaled too.
        cellScale_ = (cell > 0 && m.emSquare > 0) ? static_cast<double>(m.emSquare) / cell : 1.0;
        descent_ = scaled(m.descent);
    }
}

TtSwfGlyphProducer::~TtSwfGlyphProducer() = default;

std::int32_t TtSwfGlyphProducer::scaled(std::int32_t fontUnits) const
{
    return static_cast<std::int32_t>(roundHalfUp(fontUnits * cellScale_));
}

std::int32_t TtSwfGlyphProducer::emSquare() const
{
    // With no face or no usable em, kFontUnits itself stands as the em, so conversions keep units
    // unchanged.
    return face_ && face_->metrics().emSquare > 0 ? face_->metrics().emSquare : kFontUnits;
}

std::int32_t TtSwfGlyphProducer::descent() const
{
    return descent_;
}

std::optional<ProducedGlyph> TtSwfGlyphProducer::makeGlyph(unsigned char code)
{
    if (!face_)
        return std::nullopt;
    std::optional<platform::Glyph> glyph = face_->glyph(code);
    if (!glyph)
        return std::nullopt;
    const std::int32_t E = emSquare();
    ProducedGlyph produced;
    // The product is taken in 64 bits so that the multiplication by kFontUnits cannot overflow.
    produced.advance =
        static_cast<std::int32_t>(static_cast<std::int64_t>(scaled(glyph->advance)) * kFontUnits / E);
    // The outline at the cell-sized font: every coordinate scaled, in 16.16.
    platform::GlyphOutline outline = glyph->outline;
    auto scale = [this](platform::Fixed& v) {
        v = static_cast<platform::Fixed>(roundHalfUp(static_cast<double>(v) * cellScale_));
    };
    for (platform::Contour& contour : outline) {
        scale(contour.start.x);
        scale(contour.start.y);
        for (platform::CurveRecord& record : contour.records)
            for (platform::FixedPoint& point : record.points) {
                scale(point.x);
                scale(point.y);
            }
    }
    if (std::optional<flash::FShape> shape = glyphShapeFromOutline(*this, outline)) {
        produced.shape = std::move(*shape);
    } else {
        // A blank glyph, such as the space: an empty path at the origin with its advance.
        produced.shape = HFGlyph(0, 0).toShape();
    }
    return produced;
}

FontUnitsMetrics TtSwfGlyphProducer::fontMetrics() const
{
    FontUnitsMetrics m;
    if (!face_)
        return m;
    const platform::FontMetrics& f = face_->metrics();
    const std::int32_t E = emSquare();
    m.ascent = platform::mulDiv(scaled(f.ascent), kFontUnits, E);
    m.descent = platform::mulDiv(scaled(f.descent), kFontUnits, E);
    m.externalLeading = platform::mulDiv(scaled(f.externalLeading), kFontUnits, E);
    // The scaled em is subtracted from the scaled cell. For em 2048, ascent 1900 and descent 500,
    // this is 1621 + 427 - 1748 = 300 units before conversion to kFontUnits.
    m.internalLeading = platform::mulDiv(scaled(f.ascent) + scaled(f.descent) - scaled(E), kFontUnits, E);
    return m;
}

} // namespace swf

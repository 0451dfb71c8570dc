/*
 * Turns a font's outline points into native contours made of line and quadratic-spline records.
 * nativeOutline cuts the points into contours by their end indices and hands each contour of two
 * or more points to convertContour. convertContour picks an on-curve start and feeds the remaining
 * points to a ContourBuilder. The builder merges consecutive lines, closes runs of quadratic
 * controls into spline records, and asks cubicToQuadratics to turn each cubic segment into
 * quadratic pieces. Coordinates stay in 16.16 fixed point, while the cubic arithmetic runs in
 * doubles and is rounded back by toFixed.
 */
#include "platform/GlyphOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

struct Vec {
    double x;
    double y;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double k, Vec a)
{
    return {k * a.x, k * a.y};
}

Vec toVec(FixedPoint p)
{
    return {fixedToDouble(p.x), fixedToDouble(p.y)};
}

Fixed toFixed(double units)
{
    // Rounds to the nearest 1/65536 of a unit, so 1.5 units becomes 98304, and clamps to the Fixed
    // range so that values beyond about ±32768 units saturate rather than overflow the cast.
    double v = std::round(units * kFixedOne);
    v = std::clamp(v, double(std::numeric_limits<Fixed>::min()), double(std::numeric_limits<Fixed>::max()));
    return static_cast<Fixed>(v);
}

FixedPoint toFixedPoint(Vec v)
{
    return {toFixed(v.x), toFixed(v.y)};
}

FixedPoint midpoint(FixedPoint a, FixedPoint b)
{
    // The sum is taken in 64 bits so two large coordinates cannot overflow, and the shift halves
    // it rounding toward minus infinity: -3 and 0 give -2.
    return {static_cast<Fixed>((std::int64_t{a.x} + b.x) >> 1),
            static_cast<Fixed>((std::int64_t{a.y} + b.y) >> 1)};
}

// The point and the derivative of the cubic p0 c1 c2 p3 at t.
Vec cubicAt(const Vec (&p)[4], double t)
{
    double u = 1 - t;
    // Bernstein form of the cubic: at t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

Vec cubicSlopeAt(const Vec (&p)[4], double t)
{
    double u = 1 - t;
    // The derivative is three times the quadratic Bézier of the control-point differences;
    // cubicToQuadratics scales it by a piece's width to place that piece's cubic controls.
    return 3 * (u * u * (p[1] - p[0]) + 2 * u * t * (p[2] - p[1]) + t * t * (p[3] - p[2]));
}

// Collects the records of one contour, merging consecutive lines into one record.
class ContourBuilder {
public:
    // current_ follows the last point emitted, because cubicTo needs it as the cubic's first
    // point.
    explicit ContourBuilder(FixedPoint start) : current_(start) { contour_.start = start; }

    void lineTo(FixedPoint p)
    {
        // A line point joins the previous record only when that record is a line, so a run of
        // on-curve points becomes one Line record holding many points.
        if (contour_.records.empty() || contour_.records.back().kind != CurveKind::Line)
            contour_.records.push_back({CurveKind::Line, {}});
        contour_.records.back().points.push_back(p);
        current_ = p;
    }

    void splineTo(std::vector<FixedPoint> controls, FixedPoint end)
    {
        // The end goes last to match the QuadSpline layout: the controls first, then the on-curve
        // point.
        controls.push_back(end);
        contour_.records.push_back({CurveKind::QuadSpline, std::move(controls)});
        current_ = end;
    }

    void cubicTo(FixedPoint c1, FixedPoint c2, FixedPoint end)
    {
        // Each quadratic piece becomes its own two-point spline record (control, end) and is never
        // merged with its neighbours.
        for (auto [control, to] : cubicToQuadratics(current_, c1, c2, end))
            contour_.records.push_back({CurveKind::QuadSpline, {control, to}});
        current_ = end;
    }

    // Moves the contour out and leaves the builder without its records, so take comes once, after
    // every point has been added.
    Contour take() { return std::move(contour_); }

private:
    Contour contour_;
    FixedPoint current_;
};

std::optional<Contour> convertContour(std::span<const OutlinePoint> points)
{
    const OutlinePoint& first = points.front();
    const OutlinePoint& last = points.back();
    FixedPoint start;
    std::span<const OutlinePoint> rest;
    // The first point is the start when it is on the curve and is dropped from the rest. Otherwise
    // the last point is the start when it is on the curve, and is dropped from the end so the walk
    // closes on it.
    if (first.kind == PointKind::OnCurve) {
        start = first.at;
        rest = points.subspan(1);
    } else if (first.kind == PointKind::CubicControl) { // NOLINT(bugprone-branch-clone): refused at
        return std::nullopt;                            // either end, each in its turn
    } else if (last.kind == PointKind::OnCurve) {
        start = last.at;
        rest = points.first(points.size() - 1);
    } else if (last.kind == PointKind::CubicControl) {
        return std::nullopt;
    } else {
        // Both ends are quadratic controls, which imply an on-curve point midway between them, so
        // starting there loses no shape; controls at (0,0) and (4,2) units start at (2,1).
        start = midpoint(last.at, first.at);
        rest = points;
    }

    ContourBuilder builder(start);
    std::vector<FixedPoint> controls;
    // Quadratic controls pile up in controls until an on-curve point ends their run. A cubic
    // control must open a pair that is followed by an on-curve end or by the contour's wrap to
    // start.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const OutlinePoint& p = rest[i];
        switch (p.kind) {
        case PointKind::OnCurve:
            if (controls.empty()) {
                builder.lineTo(p.at);
            } else {
                builder.splineTo(std::move(controls), p.at);
                controls.clear();
            }
            break;
        case PointKind::QuadraticControl:
            controls.push_back(p.at);
            break;
        case PointKind::CubicControl: {
            // Refused when quadratic controls are still pending, or when this cubic control has no
            // cubic partner directly after it.
            if (!controls.empty() || i + 1 >= rest.size() || rest[i + 1].kind != PointKind::CubicControl)
                return std::nullopt;
            FixedPoint end = start; // a curve that wraps around ends at the start
            // When the pair is the contour's last two points, the curve wraps to start; otherwise
            // the point after the pair must be on the curve.
            if (i + 2 < rest.size()) {
                if (rest[i + 2].kind != PointKind::OnCurve)
                    return std::nullopt;
                end = rest[i + 2].at;
            }
            builder.cubicTo(p.at, rest[i + 1].at, end);
            // Skips the partner control and the end point, and the loop's ++i then moves past the
            // end; for a wrapping pair the loop simply ends.
            i += 2;
            break;
        }
        }
    }
    // Controls still pending at the end wrap around and close the spline on the start point.
    if (!controls.empty())
        builder.splineTo(std::move(controls), start);
    return builder.take();
}

} // namespace

std::vector<std::pair<FixedPoint, FixedPoint>> cubicToQuadratics(FixedPoint p0, FixedPoint c1, FixedPoint c2,
                                                                 FixedPoint p3)
{
    const Vec p[4] = {toVec(p0), toVec(c1), toVec(c2), toVec(p3)};
    // A quadratic whose control is (3 (c1 + c2) - (p0 + p3)) / 4 stays within sqrt(3) / 36 times the
    // length of p3 - 3 c2 + 3 c1 - p0 of the cubic; that vector shrinks with the cube of the piece's
    // share of the curve, so n equal pieces keep within the bound divided by n cubed.
    Vec third = p[3] - 3 * p[2] + 3 * p[1] - p[0];
    double bound = std::sqrt(3.0) / 36 * std::hypot(third.x, third.y);
    // Solves bound / n³ ≤ tolerance for n: a bound of 1 unit against 1/16 gives cbrt(16) ≈ 2.52,
    // hence 3 pieces.
    int pieces =
        bound <= kCubicTolerance ? 1 : static_cast<int>(std::ceil(std::cbrt(bound / kCubicTolerance)));
    // Keeps at least one piece for a degenerate cubic and at most 256 however large the
    // coordinates.
    pieces = std::clamp(pieces, 1, 256);

    std::vector<std::pair<FixedPoint, FixedPoint>> out;
    out.reserve(static_cast<std::size_t>(pieces));
    const double h = 1.0 / pieces;
    for (int k = 0; k < pieces; ++k) {
        double a = k * h;
        double b = (k + 1) * h;
        // The outer ends reuse p0 and p3 exactly, and each inner joint is evaluated at the same t
        // by both neighbouring pieces, so adjacent pieces meet.
        Vec q0 = k == 0 ? p[0] : cubicAt(p, a);
        Vec q3 = k + 1 == pieces ? p[3] : cubicAt(p, b);
        // q0 to q3 are the cubic's own control points on [a, b]: each inner control lies along the
        // tangent at its end, scaled by a third of the width h.
        Vec q1 = q0 + (h / 3) * cubicSlopeAt(p, a);
        Vec q2 = q3 - (h / 3) * cubicSlopeAt(p, b);
        Vec control = 0.25 * (3 * (q1 + q2) - (q0 + q3));
        // The final end is the caller's p3 rather than a rounded value, so the pieces end exactly
        // on the cubic's end.
        out.emplace_back(toFixedPoint(control), k + 1 == pieces ? p3 : toFixedPoint(q3));
    }
    return out;
}

std::optional<GlyphOutline> nativeOutline(std::span<const OutlinePoint> points,
                                          std::span<const int> contourEnds)
{
    GlyphOutline outline;
    std::size_t first = 0;
    // Each end is the index of a contour's last point, and each must exceed the previous one and
    // stay within points; otherwise the whole outline is refused. For example, ends {3, 7} over 8
    // points give contours 0–3 and 4–7.
    for (int end : contourEnds) {
        if (end < 0 || static_cast<std::size_t>(end) < first ||
            static_cast<std::size_t>(end) >= points.size())
            return std::nullopt;
        auto contour = points.subspan(first, static_cast<std::size_t>(end) + 1 - first);
        first = static_cast<std::size_t>(end) + 1;
        // Because of this skip, convertContour never receives an empty or one-point span.
        if (contour.size() < 2)
            continue;
        auto converted = convertContour(contour);
        if (!converted)
            return std::nullopt;
        outline.push_back(std::move(*converted));
    }
    return outline;
}

} // namespace platform

// Glyph outlines in the form of TrueType's native outline: each contour is an on-curve start point
// followed by line and quadratic-spline records, in font units with y upward, and is closed
// implicitly (a consumer draws the closing line when the last point is not the start).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace platform {

// A 16.16 fixed-point number of font units.
using Fixed = std::int32_t;

constexpr Fixed kFixedOne = 0x10000;

// For whole font units within +-32767.
constexpr Fixed fixedFromUnits(std::int32_t units)
{
    return units * kFixedOne;
}

// The integer part as the high 16 bits hold it (rounds toward minus infinity).
constexpr std::int32_t integerPart(Fixed value)
{
    return value >> 16;
}

constexpr double fixedToDouble(Fixed value)
{
    return value / 65536.0;
}

struct FixedPoint {
    Fixed x = 0;
    Fixed y = 0;
    friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

enum class CurveKind : std::uint8_t {
    Line,       // a straight line to each point in turn
    QuadSpline, // a quadratic B-spline: every point but the last is a control point, two consecutive
                // control points imply the on-curve point midway between them, the last point is on
                // the curve
};

struct CurveRecord {
    CurveKind kind = CurveKind::Line;
    std::vector<FixedPoint> points;
    friend bool operator==(const CurveRecord&, const CurveRecord&) = default;
};

struct Contour {
    FixedPoint start; // always on the curve
    std::vector<CurveRecord> records;
    friend bool operator==(const Contour&, const Contour&) = default;
};

using GlyphOutline = std::vector<Contour>;

// A point of an outline as a font stores it.
enum class PointKind : std::uint8_t { OnCurve, QuadraticControl, CubicControl };

struct OutlinePoint {
    FixedPoint at;
    PointKind kind = PointKind::OnCurve;
};

// The largest distance, in font units, between a cubic curve and the quadratic pieces that replace it.
constexpr double kCubicTolerance = 1.0 / 16;

// Converts an outline given as points and the index of each contour's last point (FreeType's order)
// into native contours:
// - a contour starts at its first point when that is on the curve, else at its last point when that
//   is, else midway between the two (both off the curve);
// - a run of on-curve points becomes one line record; a run of quadratic control points and the
//   on-curve point after it become one spline record (a run that wraps around ends at the start);
// - a cubic curve is split into quadratic pieces within kCubicTolerance, one spline record each;
// - contours of fewer than two points draw nothing and are left out.
// nullopt when the points do not form a valid outline (bad contour ends, a cubic control point that
// is not one of a pair, a cubic and a quadratic control point side by side).
std::optional<GlyphOutline> nativeOutline(std::span<const OutlinePoint> points,
                                          std::span<const int> contourEnds);

// The quadratic pieces (control, end) of the cubic curve p0 c1 c2 p3, each within kCubicTolerance
// (at most 256 pieces, far more than any glyph's curve needs). The last end is p3 exactly.
std::vector<std::pair<FixedPoint, FixedPoint>> cubicToQuadratics(FixedPoint p0, FixedPoint c1, FixedPoint c2,
                                                                 FixedPoint p3);

} // namespace platform

/*
 * Tests the conversion of glyph outlines into Contour records, each a start point followed by Line
 * and QuadSpline records in fixed-point units. The input is a list of points tagged on-curve,
 * quadratic control or cubic control, plus the index of each contour's last point. Helpers build
 * inputs and expected records from whole font units. nativeOutline is checked on well-formed
 * contours, on fractional midpoints, on malformed input it must reject, and on cubic segments.
 * cubicToQuadratics is also checked on its own: its quadratic pieces are sampled against the cubic
 * they replace, and the largest gap is compared with kCubicTolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/GlyphOutline.h"

namespace {

using platform::Contour;
using platform::CurveKind;
using platform::CurveRecord;
using platform::FixedPoint;
using platform::OutlinePoint;
using platform::PointKind;

// Both coordinates go through fixedFromUnits, so the expected values compare exactly with what
// nativeOutline produces.
FixedPoint at(int x, int y)
{
    return {platform::fixedFromUnits(x), platform::fixedFromUnits(y)};
}
OutlinePoint on(int x, int y)
{
    return {at(x, y), PointKind::OnCurve};
}
OutlinePoint quad(int x, int y)
{
    return {at(x, y), PointKind::QuadraticControl};
}
OutlinePoint cubic(int x, int y)
{
    return {at(x, y), PointKind::CubicControl};
}

// A Line record lists successive end points. A QuadSpline record lists control and on-curve points
// in order, ending on the point where the run stops.
CurveRecord line(std::vector<FixedPoint> points)
{
    return {CurveKind::Line, std::move(points)};
}
CurveRecord spline(std::vector<FixedPoint> points)
{
    return {CurveKind::QuadSpline, std::move(points)};
}

TEST(NativeOutline, ContoursOfLinesAndQuadraticRuns)
{
    struct Case {
        const char* name;
        std::vector<OutlinePoint> points;
        std::vector<int> ends;
        std::vector<Contour> expected;
    };
    // The contour closes implicitly: the square ends at (100,0) with no record back to (0,0). With
    // ends {2, 3, 6}, point 3 forms a contour of its own. With only controls, the start is the
    // midpoint of (800,100) and (600,100), which is (700,100), and the spline ends back on it.
    const Case cases[] = {
        {"square of on-curve points: one line record, closed implicitly",
         {on(0, 0), on(0, 100), on(100, 100), on(100, 0)},
         {3},
         {{at(0, 0), {line({at(0, 100), at(100, 100), at(100, 0)})}}}},
        {"off-curve runs: consecutive controls stay in one spline record",
         {on(0, 0), quad(0, 50), on(50, 100), quad(100, 100), quad(150, 50), on(150, 0), on(100, 0)},
         {6},
         {{at(0, 0),
           {spline({at(0, 50), at(50, 100)}), spline({at(100, 100), at(150, 50), at(150, 0)}),
            line({at(100, 0)})}}}},
        {"a run of controls at the end wraps around to the start",
         {on(0, 0), on(100, 0), quad(100, 100), quad(0, 100)},
         {3},
         {{at(0, 0), {line({at(100, 0)}), spline({at(100, 100), at(0, 100), at(0, 0)})}}}},
        {"starting off the curve with the last point on: the last point is the start",
         {quad(0, 200), on(200, 400), on(400, 200), on(200, 0)},
         {3},
         {{at(200, 0), {spline({at(0, 200), at(200, 400)}), line({at(400, 200)})}}}},
        {"only off-curve points: the start is midway between the last and the first",
         {quad(600, 100), quad(600, 300), quad(800, 300), quad(800, 100)},
         {3},
         {{at(700, 100), {spline({at(600, 100), at(600, 300), at(800, 300), at(800, 100), at(700, 100)})}}}},
        {"several contours; a lone point draws nothing and is left out",
         {on(0, 0), on(10, 0), on(10, 10), on(50, 50), on(20, 20), on(30, 20), on(30, 30)},
         {2, 3, 6},
         {{at(0, 0), {line({at(10, 0), at(10, 10)})}}, {at(20, 20), {line({at(30, 20), at(30, 30)})}}}},
    };
    for (const Case& c : cases) {
        auto outline = platform::nativeOutline(c.points, c.ends);
        // ASSERT rather than EXPECT stops the test, so an empty result is never dereferenced on
        // the next line.
        ASSERT_TRUE(outline) << c.name;
        EXPECT_EQ(*outline, c.expected) << c.name;
    }
}

TEST(NativeOutline, MidpointOfOddCoordinatesKeepsTheFraction)
{
    // All four points are controls, so the start is the midpoint of the last and the first. Its x
    // lands on half a unit (kFixedOne / 2), which whole units could not express.
    std::vector<OutlinePoint> points = {quad(1, 0), quad(0, 1), quad(-1, 0), quad(0, -2)};
    std::vector<int> ends = {3};
    auto outline = platform::nativeOutline(points, ends);
    ASSERT_TRUE(outline);
    // midway between (0, -2) and (1, 0)
    EXPECT_EQ(outline->front().start, (FixedPoint{platform::kFixedOne / 2, -platform::kFixedOne}));
}

TEST(NativeOutline, RejectsMalformedOutlines)
{
    struct Case {
        const char* name;
        std::vector<OutlinePoint> points;
        std::vector<int> ends;
    };
    // Each row breaks one rule. End indices must lie inside the point list and increase. Cubic
    // controls come in pairs followed by an on-curve point. A pair may not follow a quadratic
    // control, and a contour may not begin with one.
    const Case cases[] = {
        {"contour end past the points", {on(0, 0), on(1, 1)}, {2}},
        {"contour ends going backwards", {on(0, 0), on(1, 1), on(2, 2)}, {1, 0}},
        {"a lone cubic control", {on(0, 0), cubic(5, 5), on(10, 0)}, {2}},
        {"a cubic pair not followed by an on-curve point",
         {on(0, 0), cubic(5, 5), cubic(6, 6), quad(8, 8), on(9, 0)},
         {4}},
        {"a quadratic control before a cubic one",
         {on(0, 0), quad(2, 2), cubic(5, 5), cubic(6, 6), on(9, 0)},
         {4}},
        {"a contour starting with a cubic control", {cubic(0, 0), cubic(5, 5), on(9, 0)}, {2}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(platform::nativeOutline(c.points, c.ends)) << c.name;
}

// Plain doubles in font units, so the curve formulas are evaluated without fixed-point rounding.
struct Vec {
    double x, y;
};

Vec units(FixedPoint p)
{
    return {platform::fixedToDouble(p.x), platform::fixedToDouble(p.y)};
}

// Bernstein form of the cubic: t = 0 gives p[0] and t = 1 gives p[3].
Vec cubicAt(const Vec (&p)[4], double t)
{
    double u = 1 - t;
    return {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
            u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
}

// a is the start, c the control and b the end; t = 0.5 gives a/4 + c/2 + b/4.
Vec quadAt(Vec a, Vec c, Vec b, double t)
{
    double u = 1 - t;
    return {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

// The largest distance between the cubic and its quadratic pieces, each piece compared with the part
// of the cubic it replaces, parameter for parameter (at least the distance between the curves).
double worstDistance(FixedPoint p0, FixedPoint c1, FixedPoint c2, FixedPoint p3, std::size_t* pieceCount)
{
    const Vec cubicPoints[4] = {units(p0), units(c1), units(c2), units(p3)};
    auto pieces = platform::cubicToQuadratics(p0, c1, c2, p3);
    *pieceCount = pieces.size();
    double worst = 0;
    FixedPoint from = p0;
    // Piece k is compared with the k-th equal slice of the cubic's parameter range. With 4 pieces,
    // piece 1 at t = 0.5 is matched with the cubic at (1 + 0.5) / 4 = 0.375.
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        // 65 samples per piece, both ends included.
        for (int s = 0; s <= 64; ++s) {
            double t = s / 64.0;
            Vec q = quadAt(units(from), units(pieces[k].first), units(pieces[k].second), t);
            Vec c = cubicAt(cubicPoints, (static_cast<double>(k) + t) / static_cast<double>(pieces.size()));
            worst = std::max(worst, std::hypot(q.x - c.x, q.y - c.y));
        }
        // Each piece starts where the previous one ended, so a piece holds only its control and
        // its end point.
        from = pieces[k].second;
    }
    // The last piece must end exactly on p3, with no rounding drift.
    EXPECT_EQ(from, p3);
    return worst;
}

TEST(CubicToQuadratics, PiecesStayWithinTheTolerance)
{
    struct Case {
        const char* name;
        FixedPoint p0, c1, c2, p3;
        std::size_t minPieces;
    };
    // minPieces is a lower bound: the large S-curve must be split into at least 8 pieces, and the
    // small hook into at least 1.
    const Case cases[] = {
        {"S-curve across a large glyph", at(0, 0), at(0, 1500), at(1000, -1500), at(1000, 0), 8},
        {"quarter circle of radius 300", at(800, 350), at(800, 516), at(666, 650), at(500, 650), 2},
        {"small hook", at(10, 10), at(12, 30), at(30, 31), at(31, 12), 1},
    };
    for (const Case& c : cases) {
        std::size_t pieces = 0;
        EXPECT_LE(worstDistance(c.p0, c.c1, c.c2, c.p3, &pieces), platform::kCubicTolerance) << c.name;
        EXPECT_GE(pieces, c.minPieces) << c.name;
    }
}

TEST(CubicToQuadratics, ADegreeRaisedQuadraticStaysOnePiece)
{
    // The quadratic (0,0) (300,600) (600,0) written as a cubic.
    auto pieces = platform::cubicToQuadratics(at(0, 0), at(200, 400), at(400, 400), at(600, 0));
    // The cubic's controls are the degree-raised quadratic: (0,0) + 2/3·(300,600) = (200,400), and
    // (600,0) + 2/3·(−300,600) = (400,400). The conversion must recover the control (300,600)
    // exactly, as a single piece.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].first, at(300, 600));
    EXPECT_EQ(pieces[0].second, at(600, 0));
}

TEST(NativeOutline, CubicCurvesBecomeQuadraticSplineRecords)
{
    // The contour holds a cubic from (0,0) to (500,0), a line to (300,−100), and a second cubic
    // whose end point wraps around to the contour's first point.
    std::vector<OutlinePoint> points = {on(0, 0),      cubic(0, 500),    cubic(500, 500), on(500, 0),
                                        on(300, -100), cubic(200, -300), cubic(100, -300)};
    std::vector<int> ends = {6};
    auto outline = platform::nativeOutline(points, ends);
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->size(), 1u);
    const Contour& contour = outline->front();
    EXPECT_EQ(contour.start, at(0, 0));
    std::size_t lines = 0;
    FixedPoint lineEnd;
    // Line records are counted and the end of the last one is kept; every other record must come
    // from a cubic.
    for (const CurveRecord& r : contour.records) {
        if (r.kind == CurveKind::Line) {
            ++lines;
            lineEnd = r.points.back();
            continue;
        }
        EXPECT_EQ(r.points.size(), 2u); // one control and the end of one piece
    }
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(lineEnd, at(300, -100));
    // One line plus at least one piece per cubic makes three records, so more than three means at
    // least one cubic was split.
    EXPECT_GT(contour.records.size(), 3u);
    // the second curve wraps around and ends at the start, so no closing line is due
    EXPECT_EQ(contour.records.back().kind, CurveKind::QuadSpline);
    EXPECT_EQ(contour.records.back().points.back(), at(0, 0));
}

} // namespace

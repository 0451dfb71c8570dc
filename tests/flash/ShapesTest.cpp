// Shape records, styles, DefineShape3, and edges too long for one record.
#include "FlashTestSupport.h"

#include "flash/FDTShapes.h"
#include "flash/FErrors.h"
#include "support/SwfWalker.h"

#include <cmath>

namespace {

using namespace flashtest;
using namespace flash;

// Turns a record factory into a golden-case generator. Each call builds a fresh record with make
// and writes it alone into a new stream, starting from the given index widths.
std::function<Bytes()> shapeRecord(std::function<std::unique_ptr<FShapeRec>()> make, FIndexWidths widths)
{
    return [=] {
        return written([&](FSWFStream& s) {
            // Each call gets a fresh copy of the widths, so whatever writeTo does with them, every
            // call starts from the same values.
            FIndexWidths w = widths;
            make()->writeTo(s, w);
        });
    };
}

TEST(ShapesTest, ShapeRecords)
{
    // The first member is the fill-index width and the second the line-index width, as the
    // two-bit-fill and one-bit-line cases show. These values match a shape with one fill style and
    // no line styles.
    const FIndexWidths fill1{1, 0};
    // In the first case, 100 needs 8 signed bits. The record is edge bit 1, straight bit 1,
    // width−2 as 0110, general-line bit 0 and vertical bit 0, then 01100100. That packs to
    // 11011000 01100100 = D8 64. The move-to case is flags 000101, the 5-bit move width 00101,
    // 01010 and 10110 for 10 and −10, then fill index 1, packing to 14 AA B4.
    const std::vector<GoldenCase> cases = {
        {"straight (100, 0) is horizontal with width 8",
         shapeRecord([] { return std::make_unique<FShapeRecEdgeStraight>(100, 0); }, fill1), hex("D8 64")},
        {"straight (0, -1) is vertical with width 2",
         shapeRecord([] { return std::make_unique<FShapeRecEdgeStraight>(0, -1); }, fill1), hex("C1 C0")},
        {"straight (30, -40) is a general line",
         shapeRecord([] { return std::make_unique<FShapeRecEdgeStraight>(30, -40); }, fill1),
         hex("D6 7A C0")},
        {"curved (1, 1, 1, 1) has width 2",
         shapeRecord([] { return std::make_unique<FShapeRecEdgeCurved>(1, 1, 1, 1); }, fill1), hex("81 54")},
        {"curved (100, -50, -20, 300)",
         shapeRecord([] { return std::make_unique<FShapeRecEdgeCurved>(100, -50, -20, 300); }, fill1),
         hex("A0 64 F3 BE C4 B0")},
        {"the end record after aligned records is one zero byte",
         shapeRecord([] { return std::make_unique<FShapeRecEnd>(); }, fill1), hex("00")},
        {"move to (10, -10) with fill style 1",
         shapeRecord([] { return FShapeRecChange::moveTo(10, -10, {.fill1 = 1}); }, fill1), hex("14 AA B4")},
        {"line style 1 only, one-bit line indices",
         shapeRecord([] { return FShapeRecChange::select({.line = 1}); }, FIndexWidths{1, 1}), hex("22")},
        {"fill style 0 = 2 and fill style 1 = 3 in two-bit indices",
         shapeRecord([] { return FShapeRecChange::select({.fill0 = 2, .fill1 = 3}); }, FIndexWidths{2, 0}),
         hex("1A C0")},
        {"a line index with no line styles takes no bits",
         shapeRecord([] { return FShapeRecChange::select({.fill1 = 1, .line = 0}); }, fill1), hex("32")},
        {"new styles: arrays aligned, then the new index widths",
         shapeRecord(
             [] {
                 // The byte 52 holds the change flags plus fill index 1 in the old one-bit width.
                 // Then come the one-entry fill array 01 00 09 09 09 09 and the empty line array
                 // 00. Last is 10, the new fill width 1 and line width 0 in four bits each.
                 auto fills = std::make_unique<FFillStyleArray>();
                 fills->add(std::make_unique<FFillStyleSolid>(FColor(9, 9, 9, 9)));
                 return FShapeRecChange::newStyles(std::move(fills), std::make_unique<FLineStyleArray>(),
                                                   {.fill1 = 1});
             },
             fill1),
         hex("52 01 00 09 09 09 09 00 10")},
    };
    expectGolden(cases);
}

TEST(ShapesTest, Styles)
{
    // Generator for a fill array of count identical solid fills. The counts 254 and 255 straddle
    // the one-byte count limit.
    auto fillArray = [](int count) {
        return [count] {
            FFillStyleArray fills;
            for (int i = 0; i < count; ++i)
                fills.add(std::make_unique<FFillStyleSolid>(FColor(1, 2, 3, 4)));
            return written([&](FSWFStream& s) { fills.writeTo(s); });
        };
    };
    // Expected bytes for 255 fills: the escape FF, then 255 as the little-endian 16-bit FF 00,
    // then 255 five-byte styles (solid type 00 and RGBA 1 2 3 4).
    Bytes escaped = hex("FF FF 00");
    for (int i = 0; i < 255; ++i)
        escaped.insert(escaped.end(), {0x00, 1, 2, 3, 4});
    // A three-component color is written with alpha FF. In the gradient, 10 is the linear type and
    // the single 00 is the default matrix. Then come 02 for the stop count and each stop's ratio
    // and RGBA. The 254 case keeps only the first written byte, the count.
    const std::vector<GoldenCase> cases = {
        {"solid fill, always RGBA",
         [] { return written([](FSWFStream& s) { FFillStyleSolid(FColor(1, 2, 3)).writeTo(s); }); },
         hex("00 01 02 03 FF")},
        {"line style: width, then RGBA",
         [] { return written([](FSWFStream& s) { FLineStyle(20, FColor(1, 2, 3)).writeTo(s); }); },
         hex("14 00 01 02 03 FF")},
        {"linear gradient of two stops",
         [] {
             FGradient gradient;
             gradient.addRecord(std::make_unique<FGradRecord>(0, FColor(255, 0, 0)));
             gradient.addRecord(std::make_unique<FGradRecord>(255, FColor(0, 0, 255)));
             return written(
                 [&](FSWFStream& s) { FFillStyleGradient(true, FMatrix(), std::move(gradient)).writeTo(s); });
         },
         hex("10 00 02 00 FF 00 00 FF FF 00 00 FF FF")},
        {"clipped bitmap fill",
         [] {
             return written([](FSWFStream& s) {
                 // A scale of 65536 on each axis needs 18-bit signed fields. With the has-scale
                 // bit and the 5-bit width 10010, this gives the C9 that follows type 41 and id 05
                 // 00.
                 FFillStyleBitmap(false, 5, FMatrix::scaled(65536, 65536, 0, 0)).writeTo(s);
             });
         },
         hex("41 05 00 C9 00 00 40 00 01 00")},
        {"254 styles are counted in one byte", [fillArray] { return Bytes(1, fillArray(254)().front()); },
         hex("FE")},
        {"255 styles: the escape, then a 16-bit count", fillArray(255), escaped},
    };
    expectGolden(cases);
}

TEST(ShapesTest, DefineShape3)
{
    // Header 1E 08 is the little-endian word 0x081E: tag code 0x081E >> 6 = 32 and short length
    // 0x1E = 30, starting with character id 1. The first rectangle, 4C E1 91 9C 32 00, uses 9-bit
    // fields because ±200 needs 9 signed bits.
    const std::vector<GoldenCase> cases = {
        {"a rectangle with one solid fill: fill-index width 1, line-index width 0",
         [] {
             FDTDefineShape3 shape(FRect(-200, -100, 200, 100));
             // Returns the index records use for this fill. In the second case the third fill
             // yields 3, written as 11.
             const std::uint32_t fill = shape.addSolidFillStyle(FColor(255, 0, 0));
             // Closes both style arrays before any record. The style adders assert this has not
             // happened, and addShapeRecord asserts it has. One fill and no line styles give
             // widths 1 and 0, the 10 byte before the records.
             shape.finishStyleArrays();
             shape.addShapeRecord(FShapeRecChange::moveTo(200, -100, {.fill1 = fill}));
             shape.addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(0, 200));
             shape.addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(-400, 0));
             shape.addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(0, -200));
             shape.addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(400, 0));
             // The four edges sum to (0, 0), bringing the outline back to its move-to point (200,
             // −100).
             shape.addShapeRecord(std::make_unique<FShapeRecEnd>());
             return bytesOf(shape);
         },
         hex("1E 08 01 00 4C E1 91 9C 32 00 01 00 FF 00 00 FF 00 10 15 2C 8C E7 75 91 C1 38 6E CE 38 19 00 "
             "00")},
        {"three fills give fill-index width 2, one line style width 1",
         [] {
             // An all-zero rectangle still takes 1-bit fields: width 00001 and four zero bits give
             // 08 00.
             FDTDefineShape3 shape(FRect(0, 0, 0, 0));
             shape.addSolidFillStyle(FColor(1, 2, 3, 4));
             shape.addSolidFillStyle(FColor(5, 6, 7, 8));
             const std::uint32_t fill = shape.addSolidFillStyle(FColor(9, 10, 11, 12));
             const std::uint32_t line = shape.addLineStyle(20, FColor(13, 14, 15, 16));
             shape.finishStyleArrays();
             // Three fills and one line style give widths 2 and 1, packed as 21. The record 33 80
             // is flags 001100, fill index 3 as 11 and line index 1 as 1, followed by the end
             // record's zero bits.
             shape.addShapeRecord(FShapeRecChange::select({.fill1 = fill, .line = line}));
             shape.addShapeRecord(std::make_unique<FShapeRecEnd>());
             return bytesOf(shape);
         },
         hex("1E 08 01 00 08 00 03 00 01 02 03 04 00 05 06 07 08 00 09 0A 0B 0C 01 14 00 0D 0E 0F 10 21 33 "
             "80")},
    };
    expectGolden(cases);
}

TEST(ShapesTest, StylesAndRecordsInTheWrongStateStopTheProgram)
{
    // The threadsafe style re-executes the test binary for each death check instead of forking the
    // current process state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Adding a record before finishStyleArrays fails the styleArraysFinished assertion and ends
    // the process.
    EXPECT_DEATH(
        {
            FDTDefineShape3 shape(FRect(0, 0, 0, 0));
            shape.addShapeRecord(std::make_unique<FShapeRecEnd>());
        },
        "Assertion failed: styleArraysFinished, file FDTShapes, line 615");
    // Builds a shape whose arrays are already closed, so each death check below starts from that
    // state.
    auto finished = [] {
        auto shape = std::make_unique<FDTDefineShape3>(FRect(0, 0, 0, 0));
        shape->finishStyleArrays();
        return shape;
    };
    // Every way of adding a style after finishing fails the !styleArraysFinished assertion.
    EXPECT_DEATH(finished()->addFillStyle(std::make_unique<FFillStyleSolid>(FColor())),
                 "Assertion failed: !styleArraysFinished, file FDTShapes, line 627");
    EXPECT_DEATH(finished()->addSolidFillStyle(FColor()),
                 "Assertion failed: !styleArraysFinished, file FDTShapes, line 637");
    EXPECT_DEATH(finished()->addLineStyle(20, FColor()),
                 "Assertion failed: !styleArraysFinished, file FDTShapes, line 645");
}

TEST(ShapesTest, ErrorsOfTheCaller)
{
    // Serializing a shape whose arrays were never finished throws logic_error rather than writing
    // bytes.
    FDTDefineShape3 unfinished(FRect(0, 0, 0, 0));
    EXPECT_THROW(bytesOf(unfinished), std::logic_error);

    // An index past the style arrays would be cut to the index width and name another style.
    FDTDefineShape3 shape(FRect(0, 0, 0, 0));
    shape.addSolidFillStyle(FColor());
    shape.finishStyleArrays();
    // With one fill the index width is 1 bit. Index 2 (binary 10) would keep only its low bit 0,
    // so bytesOf throws OverflowError.
    shape.addShapeRecord(FShapeRecChange::select({.fill1 = 2}));
    EXPECT_THROW(bytesOf(shape), OverflowError);
}

// Edges as the player reads them back, relative to the start of the outline.
struct Edge {
    bool curved;
    std::int64_t controlX, controlY, anchorX, anchorY; // a straight edge has only the anchor
};

// Decodes edge records bit by bit from the first byte. Each edge starts with bit 1, then the
// straight bit and a 4-bit width stored as width − 2. A straight edge then says whether both
// deltas follow, or only the vertical or only the horizontal one.
std::vector<Edge> readEdges(const Bytes& bytes)
{
    swftest::BitReader in(bytes);
    std::vector<Edge> edges;
    while (in.bits(1) == 1) {
        const bool straight = in.bits(1) == 1;
        // Width field 0110 in D8 64 gives n = 8. The largest field, 1111, gives 17 bits, which
        // holds −65536 to 65535.
        const unsigned n = in.bits(4) + 2;
        Edge e{!straight, 0, 0, 0, 0};
        if (straight) {
            if (in.bits(1) == 1) {
                e.anchorX = in.signedBits(n);
                e.anchorY = in.signedBits(n);
            } else if (in.bits(1) == 1) {
                e.anchorY = in.signedBits(n);
            } else {
                e.anchorX = in.signedBits(n);
            }
        } else {
            e.controlX = in.signedBits(n);
            e.controlY = in.signedBits(n);
            e.anchorX = in.signedBits(n);
            e.anchorY = in.signedBits(n);
        }
        edges.push_back(e);
    }
    // The loop already consumed the end record's first 0 bit, so its remaining five bits must also
    // be zero.
    EXPECT_EQ(in.bits(5), 0u) << "the records end with an end record";
    return edges;
}

// Writes one edge followed by an end record, with fill width 1 and line width 0, in the layout
// readEdges decodes.
Bytes edgeBytes(std::unique_ptr<FShapeRec> edge)
{
    return written([&](FSWFStream& s) {
        FIndexWidths widths{1, 0};
        edge->writeTo(s, widths);
        FShapeRecEnd().writeTo(s, widths);
    });
}

TEST(ShapesTest, LongStraightEdgesAreSplitAlongTheSameLine)
{
    struct Case {
        std::int32_t dx, dy;
        std::size_t pieces;
    };
    // The expected piece counts equal the larger of |dx| and |dy| divided by 65535, rounded up.
    // For example, 200001 / 65535 ≈ 3.05 gives 4, and 2147483647 / 65535 ≈ 32768.5 gives 32769.
    const Case cases[] = {
        {100000, 0, 2},     // the longest edge of a wide stage
        {65535, -65535, 1}, // still fits
        {-100000, 70001, 2}, {3, -200001, 4}, {0, -2147483647, 32769},
    };
    for (const Case& c : cases) {
        const auto edges = readEdges(edgeBytes(std::make_unique<FShapeRecEdgeStraight>(c.dx, c.dy)));
        EXPECT_EQ(edges.size(), c.pieces) << c.dx << ", " << c.dy;
        // Joints are summed in 64 bits, and after the last piece the sum must equal the original
        // delta exactly.
        std::int64_t x = 0, y = 0;
        for (const Edge& e : edges) {
            x += e.anchorX;
            y += e.anchorY;
            // every joint lies on the line, within rounding
            const double cross = static_cast<double>(x) * c.dy - static_cast<double>(y) * c.dx;
            // The cross product of the joint with (dx, dy), divided by the edge length, is the
            // joint's distance from the line.
            EXPECT_LE(std::abs(cross) / std::hypot(c.dx, c.dy), 1.0) << c.dx << ", " << c.dy;
        }
        EXPECT_EQ(x, c.dx);
        EXPECT_EQ(y, c.dy);
    }
}

TEST(ShapesTest, LongCurvesAreSplitIntoPiecesOfTheSameCurve)
{
    struct Case {
        std::int32_t cx, cy, ax, ay;
    };
    const Case cases[] = {{100000, 50000, 100000, -200000}, {-70000, 0, 0, 70000}, {1, 1, 300000, 3}};
    for (const Case& c : cases) {
        const auto edges =
            readEdges(edgeBytes(std::make_unique<FShapeRecEdgeCurved>(c.cx, c.cy, c.ax, c.ay)));
        // Each case has a coordinate beyond 65535, so it cannot stay a single record.
        EXPECT_GT(edges.size(), 1u);
        // The original curve from (0, 0) through control (cx, cy) to (cx + ax, cy + ay).
        auto distanceToCurve = [&](double px, double py) {
            double best = 1e300;
            const int samples = 400000;
            for (int i = 0; i <= samples; ++i) {
                const double t = static_cast<double>(i) / samples;
                // Quadratic point with start 0, control (cx, cy) and end (cx + ax, cy + ay): 2t(1
                // − t)·control + t²·end.
                const double bx = 2 * t * (1 - t) * c.cx + t * t * (c.cx + c.ax);
                const double by = 2 * t * (1 - t) * c.cy + t * t * (c.cy + c.ay);
                best = std::min(best, std::hypot(bx - px, by - py));
            }
            return best;
        };
        std::int64_t x = 0, y = 0;
        for (const Edge& e : edges) {
            EXPECT_TRUE(e.curved);
            // A curved record's anchor is relative to its control point, so each piece ends at
            // control plus anchor past the previous end.
            x += e.controlX + e.anchorX;
            y += e.controlY + e.anchorY;
            // Every joint must lie within 3 units of the original curve.
            EXPECT_LE(distanceToCurve(static_cast<double>(x), static_cast<double>(y)), 3.0);
        }
        EXPECT_EQ(x, std::int64_t{c.cx} + c.ax);
        EXPECT_EQ(y, std::int64_t{c.cy} + c.ay);
    }
}

TEST(ShapesTest, ZeroLengthEdgesStillHaveAValidWidth)
{
    // A zero straight edge is written as vertical with the smallest field: 1 1 0000 0 1, then 00,
    // then the end record's six zero bits, giving C1 00. The zero curve takes four 2-bit fields
    // after 1 0 0000, plus the end record, giving 80 00 00.
    EXPECT_EQ(hexOf(edgeBytes(std::make_unique<FShapeRecEdgeStraight>(0, 0))), "C1 00");
    EXPECT_EQ(hexOf(edgeBytes(std::make_unique<FShapeRecEdgeCurved>(0, 0, 0, 0))), "80 00 00");
}

} // namespace

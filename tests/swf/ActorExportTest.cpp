/*
 * Exports small productions through the shared export fixture and checks, through SwfWalker, how
 * each actor becomes a DefineShape3 and PlaceObject2 placements. Expected numbers are in twips, 20
 * per pixel, and shape coordinates are relative to the actor's centre. Some tests build a
 * production and export it in one step with exportOne. Others add timed scripts first, or
 * round-trip the production through the design object stream, and then follow the move placements
 * frame by frame in the clip that holds the shape.
 */
#include <gtest/gtest.h>

#include "ExportFixture.h"

#include "model/ColorScript.h"
#include "model/EllipseActor.h"
#include "model/Path.h"
#include "model/RectangleActor.h"
#include "model/ShapeActor.h"
#include "model/TimedScript.h"
#include "ufos/ByteStreams.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace {

using namespace exporttest;

// Exports a one-scene production holding the given actor and answers the movie.
swftest::SwfWalker exportOne(std::unique_ptr<model::Actor> actor, std::int32_t duration = 100)
{
    // One scene of the given duration; the actor goes on the scene's main layer.
    auto p = production(1, duration, 200, 200);
    mainLayer(*p).addActor(std::move(actor));
    return swftest::SwfWalker(exportBytes(std::move(p)));
}

// Binds a script to its actor and time span and returns it as a model::Script, the form addScript
// takes.
template <class T>
std::unique_ptr<model::Script> timed(std::unique_ptr<T> s, model::Actor* target, std::int32_t start,
                                     std::int32_t end)
{
    s->setActor(target);
    s->setStart(start);
    s->setEnd(end);
    return s;
}

TEST(ActorExport, TransformAtDesignSizeIsATranslationAroundTheCentre)
{
    // The colour's low byte comes out as the first multiplier: 0xFF gives 256 for red, the middle
    // 0x00 gives 0, and the high 0x80 gives 128 for blue.
    auto w = exportOne(std::make_unique<model::RectangleActor>(10, 20, 30, 40, 0x8000FF)); // (255, 0, 128)
    const auto shapes = shapesOf(w);
    ASSERT_EQ(shapes.size(), 1u);
    const Placement p = firstPlacementOf(w, shapes[0].id);
    ASSERT_TRUE(p.hasMatrix);
    EXPECT_FALSE(p.matrix.hasScale);
    EXPECT_FALSE(p.matrix.hasRotate);
    // The centre x is 10 + 30 / 2 = 25 px, which is 500 twips; y is 20 + 40 / 2 = 40 px, which is
    // 800 twips.
    EXPECT_EQ(p.matrix.translateX, (10 + 15) * 20);
    EXPECT_EQ(p.matrix.translateY, (20 + 20) * 20);
    ASSERT_TRUE(p.hasColor);
    EXPECT_FALSE(p.color.hasAdd);
    EXPECT_EQ(std::vector<int>(p.color.mult, p.color.mult + 4), (std::vector<int>{256, 0, 128, 256}));
}

TEST(ActorExport, QuarterTurnGivesSkewTermsAndZeroScale)
{
    auto actor = std::make_unique<model::RectangleActor>(0, 0, 10, 10, 0);
    actor->setRotation(90);
    auto w = exportOne(std::move(actor));
    const Placement p = firstPlacementOf(w, shapesOf(w)[0].id);
    // Rotation terms are 16.16 fixed point: cos 90° = 0 for both scales and ±65536 (±1.0) for the
    // skews. The scale flag stays set so that the zero scale is written.
    EXPECT_TRUE(p.matrix.hasScale);
    EXPECT_TRUE(p.matrix.hasRotate);
    EXPECT_EQ(p.matrix.scaleX, 0);
    EXPECT_EQ(p.matrix.scaleY, 0);
    EXPECT_EQ(p.matrix.skew0, -65536);
    EXPECT_EQ(p.matrix.skew1, 65536);
}

TEST(ActorExport, ZeroSizeScalesByZeroWithoutDividingByZero)
{
    auto w = exportOne(std::make_unique<model::RectangleActor>(5, 5, 0, 0, 0));
    const auto shapes = shapesOf(w);
    ASSERT_EQ(shapes.size(), 1u);
    const Placement p = firstPlacementOf(w, shapes[0].id);
    // A zero-sized actor still gets a scale entry, set to 0, rather than a ratio computed from its
    // size.
    EXPECT_TRUE(p.matrix.hasScale);
    EXPECT_EQ(p.matrix.scaleX, 0);
    EXPECT_EQ(p.matrix.scaleY, 0);
    // No edge of zero length is written.
    for (const auto& r : shapes[0].records)
        EXPECT_EQ(r.kind, ShapeRecord::Move);
}

TEST(ActorExport, ScriptsBecomeMovePlacementsOnlyWhenSomethingChanged)
{
    auto actor = std::make_unique<model::RectangleActor>(0, 0, 10, 10, 0xFFFFFF);
    model::Actor* target = actor.get();
    // The path runs from 0 to 80 ms, and the fade to alpha 0 runs from 40 to 80 ms.
    actor->addScript(6, timed(std::make_unique<model::LinearPath>(100, 0, 10, 10), target, 0, 80)); // 100 px
    auto fade = std::make_unique<model::TimedScript>(3);
    fade->setTo(0);
    actor->addScript(6, timed(std::move(fade), target, 40, 80));
    auto p = production(1, 200, 200, 200);
    mainLayer(*p).addActor(std::move(actor));
    swftest::SwfWalker w(exportBytes(std::move(p)));

    // The actor's placements live in the layer clip named "l0", which is placed in the scene clip.
    const std::uint16_t layerId = placedClip(w, sceneClip(w), "l0");
    std::vector<Placement> moves;
    for (const auto& t : timeline(w, layerId))
        if (t.code == 26 && !placement(w, t).hasCharacter)
            moves.push_back(placement(w, t));
    // Frames at 0, 40, 80, 120, ..., 240: the path moves at 0 (begins), 40 and 80; the fade at 80.
    ASSERT_GE(moves.size(), 2u);
    EXPECT_TRUE(moves[0].move);
    EXPECT_TRUE(moves[0].hasMatrix);
    // At 40 ms the path is half of 100 px, so 50 px, plus the half width of 5 px: 55 px, which is
    // 1100 twips.
    EXPECT_EQ(moves[0].matrix.translateX, (50 + 5) * 20); // half way at 40 ms
    EXPECT_EQ(moves.back().matrix.translateX, (100 + 5) * 20);
    EXPECT_TRUE(moves.back().hasColor);
    // mult[3] is the alpha multiplier.
    EXPECT_EQ(moves.back().color.mult[3], 0); // faded out
    EXPECT_LE(moves.size(), 3u);              // nothing after the scripts ended
}

TEST(ActorExport, ScriptsOfAGroupRunInTheOrderTheyWereStoredNotByStart)
{
    // Two color changes that take no time on one rectangle, stored as (start 14, start 9): by the
    // second frame (40 ms) both have run, the one stored last last.
    auto p = production(1, 100, 200, 200);
    auto actor = std::make_unique<model::RectangleActor>(0, 0, 10, 10, 0xFFFFFF);
    model::Actor* target = actor.get();
    // Both scripts take no time. By their starts, the blue one at 9 would run before the red one
    // at 14, so the last colour would be red if they were sorted.
    actor->addScript(6, timed(std::make_unique<model::ColorScript>(0x0000FF), target, 14, 14)); // red
    actor->addScript(6, timed(std::make_unique<model::ColorScript>(0xFF0000), target, 9, 9));   // blue
    mainLayer(*p).addActor(std::move(actor));
    // Through the object stream, as a design file stores them.
    auto memory = std::make_unique<ufos::MemoryOutputStream>();
    const ufos::MemoryOutputStream& stored = *memory;
    // The writer takes ownership of the memory stream, so its bytes are read back later through
    // the reference kept on the previous line.
    ufos::ObjOutputStream out(std::move(memory), ufos::kDesignSignature, ufos::kDesignVersion);
    out.writeObject(p.get());
    // Stream classes must be registered before the input stream can rebuild the objects.
    model::registerStreamClasses();
    ufos::ObjInputStream in(std::make_unique<ufos::MemoryInputStream>(stored.bytes()),
                            ufos::kDesignSignature);
    auto loaded = in.take(in.readObjectAs<model::Production>());
    ASSERT_NE(loaded, nullptr);
    // Called on the loaded production before it is exported.
    loaded->postLoad();
    swftest::SwfWalker w(exportBytes(std::move(loaded)));

    const auto shapes = shapesOf(w);
    ASSERT_EQ(shapes.size(), 1u);
    // A value that no timeline has. It stays in place only if no placement shows the shape, and
    // then the timeline has no moves.
    std::uint16_t layer = 0xFFFF;
    for (const auto& t : w.tags())
        if (t.code == 26 && placement(w, t).hasCharacter && placement(w, t).characterId == shapes[0].id)
            layer = t.spriteId;
    int frame = 0;
    std::vector<std::pair<int, Placement>> moves;
    for (const auto& t : timeline(w, layer)) {
        // Code 1 is ShowFrame, so moves are tagged with the number of frames shown before them.
        if (t.code == 1)
            ++frame;
        else if (t.code == 26 && !placement(w, t).hasCharacter)
            moves.emplace_back(frame, placement(w, t));
    }
    ASSERT_FALSE(moves.empty());
    // Frame 1 is the second frame, at 40 ms, after both colour changes have run.
    EXPECT_EQ(moves[0].first, 1);
    ASSERT_TRUE(moves[0].second.hasColor);
    const auto& mult = moves[0].second.color.mult;
    EXPECT_EQ(std::vector<int>(mult, mult + 4), (std::vector<int>{0, 0, 256, 256})) << "blue, stored last";
}

TEST(ActorExport, RectangleFilledAndOutlined)
{
    {
        auto w = exportOne(std::make_unique<model::RectangleActor>(0, 0, 10, 6, 0));
        const Shape s = shapesOf(w)[0];
        // 10 × 6 px is 200 × 120 twips, so the bounds are ±100 by ±60 around the centre.
        EXPECT_EQ(s.bounds.xmin, -100);
        EXPECT_EQ(s.bounds.ymin, -60);
        EXPECT_EQ(s.bounds.xmax, 100);
        EXPECT_EQ(s.bounds.ymax, 60);
        EXPECT_EQ(s.fillTypes, std::vector<std::uint8_t>{0x00});
        EXPECT_TRUE(s.lineWidths.empty());
        ASSERT_EQ(s.records.size(), 5u);
        // The move goes to the top-right corner. The four edges are deltas that go down, left, up
        // and right back to the start.
        EXPECT_EQ(s.records[0].x, 100);
        EXPECT_EQ(s.records[0].y, -60);
        EXPECT_TRUE(s.records[0].hasFill1);
        const std::vector<std::pair<int, int>> edges = {{0, 120}, {-200, 0}, {0, -120}, {200, 0}};
        for (size_t i = 0; i < edges.size(); ++i) {
            EXPECT_EQ(s.records[i + 1].x, edges[i].first);
            EXPECT_EQ(s.records[i + 1].y, edges[i].second);
        }
    }
    {
        auto outlined = std::make_unique<model::RectangleActor>(0, 0, 10, 6, 0);
        // Style 2 gives an outline 40 twips (2 px) wide and no fill.
        outlined->setStyleByte(2);
        auto w = exportOne(std::move(outlined));
        const Shape s = shapesOf(w)[0];
        EXPECT_TRUE(s.fillTypes.empty());
        EXPECT_EQ(s.lineWidths, std::vector<std::uint16_t>{40});
        ASSERT_EQ(s.records.size(), 5u);
        // The path is inset by half the line, 20 twips, on each side: 100 − 20 = 80 and −60 + 20 =
        // −40.
        EXPECT_EQ(s.records[0].x, 80);
        EXPECT_EQ(s.records[0].y, -40);
        EXPECT_TRUE(s.records[0].hasLine);
        const std::vector<std::pair<int, int>> edges = {{0, 80}, {-160, 0}, {0, -80}, {160, 0}};
        for (size_t i = 0; i < edges.size(); ++i) {
            EXPECT_EQ(s.records[i + 1].x, edges[i].first);
            EXPECT_EQ(s.records[i + 1].y, edges[i].second);
        }
    }
}

TEST(ActorExport, EllipseIsEightArcsAndAPieSliceGoesThroughTheCentre)
{
    {
        // 20 × 10 px gives radii of 200 and 100 twips, and the outline starts at the 0° point on
        // the right.
        auto w = exportOne(std::make_unique<model::EllipseActor>(0, 0, 20, 10, 0));
        const Shape s = shapesOf(w)[0];
        ASSERT_EQ(s.records.size(), 9u);
        EXPECT_EQ(s.records[0].x, 200);
        EXPECT_EQ(s.records[0].y, 0);
        for (size_t i = 1; i < 9; ++i)
            EXPECT_EQ(s.records[i].kind, ShapeRecord::Curved) << i;
        EXPECT_TRUE(s.closed);
        EXPECT_EQ(s.minY, -100);
        EXPECT_EQ(s.maxY, 100);
        EXPECT_EQ(s.minX, -200);
        EXPECT_EQ(s.maxX, 200);
    }
    {
        auto pie = std::make_unique<model::EllipseActor>(0, 0, 20, 10, 0);
        // A sweep of 90° uses two of the eight 45° arcs, plus two straight edges through the
        // centre.
        pie->setArcSweepAngle(90);
        auto w = exportOne(std::move(pie));
        const Shape s = shapesOf(w)[0];
        ASSERT_EQ(s.records.size(), 5u);
        EXPECT_EQ(s.records[0].x, 0); // the 90-degree point
        // The 90° point is upward, which is negative y.
        EXPECT_EQ(s.records[0].y, -100);
        EXPECT_EQ(s.records[1].kind, ShapeRecord::Straight); // to the centre
        EXPECT_EQ(s.records[1].x, 0);
        EXPECT_EQ(s.records[1].y, 100);
        EXPECT_EQ(s.records[2].kind, ShapeRecord::Straight); // to the 0-degree point
        EXPECT_EQ(s.records[2].x, 200);
        EXPECT_EQ(s.records[2].y, 0);
        EXPECT_EQ(s.records[3].kind, ShapeRecord::Curved);
        EXPECT_EQ(s.records[4].kind, ShapeRecord::Curved);
        EXPECT_TRUE(s.closed);
    }
}

TEST(ActorExport, PolygonClosesAndPolylineDoesNot)
{
    for (bool open : {false, true}) {
        auto shape = std::make_unique<model::ShapeActor>(0, 0, 10, 10, 0);
        // Points are normalised to 0..10000 across the actor's 200-twip box.
        shape->setNormPoints({{0, 0}, {5000, 0}, {5000, 5000}, {0, 9999}});
        shape->setOpen(open);
        auto w = exportOne(std::move(shape));
        const Shape s = shapesOf(w)[0];
        SCOPED_TRACE(open ? "open" : "closed");
        if (open) {
            // The open polyline is stroked 80 twips (4 px) wide and not filled. Its bounds grow by
            // half the line: 100 + 40 = 140.
            EXPECT_EQ(s.lineWidths, std::vector<std::uint16_t>{80});
            EXPECT_TRUE(s.fillTypes.empty());
            EXPECT_EQ(s.bounds.xmin, -140);
            EXPECT_EQ(s.bounds.xmax, 140);
            ASSERT_EQ(s.records.size(), 4u); // move, three edges, no closing edge
            EXPECT_FALSE(s.closed);
            // The points sit in the box as for a closed polygon; the bounds take in half the line.
            EXPECT_EQ(s.records[0].x, -100);
            EXPECT_EQ(s.records[0].y, -100);
        } else {
            EXPECT_EQ(s.fillTypes, std::vector<std::uint8_t>{0x00});
            EXPECT_EQ(s.bounds.xmin, -100);
            EXPECT_EQ(s.bounds.xmax, 100);
            ASSERT_EQ(s.records.size(), 5u); // move, three edges, the closing edge
            EXPECT_TRUE(s.closed);
            EXPECT_EQ(s.records[0].x, -100);
            EXPECT_EQ(s.records[0].y, -100);
            // (5000 − 0) × 200 / 10000 = 100 twips is the x delta of the first edge.
            EXPECT_EQ(s.records[1].x, 100); // 200 × 5000 / 10000
            EXPECT_EQ(s.records[1].y, 0);
        }
    }
}

} // namespace

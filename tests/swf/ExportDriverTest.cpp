/*
 * Exports whole productions and checks the main timeline's tag layout: the opening frames, the
 * scene dispatcher's ActionScript and the nested sprite tree. It also checks determinism and the
 * fallbacks for productions without scenes or with a zero frame period. The dispatcher test builds
 * the action list directly with swf::addDispatchActions and parses the bytes it writes. The other
 * tests read the movie back with SwfWalker and the fixture's placement and action decoders.
 */
#include <gtest/gtest.h>

#include "ExportFixture.h"

#include "model/EllipseActor.h"
#include "model/RectangleActor.h"
#include "swf/ProductionSwf.h"
#include "swf/Timing.h"

namespace {

using namespace exporttest;

// Tag codes.
constexpr std::uint16_t kShowFrame = 1, kDoAction = 12, kShape3 = 32, kEditText = 37, kSprite = 39,
                        kFrameLabel = 43, kFont2 = 48, kPlace2 = 26, kRemove2 = 28, kBackground = 9;

std::vector<std::uint16_t> codes(const std::vector<swftest::Tag>& tags)
{
    // The tag codes in order, for comparing whole sequences.
    std::vector<std::uint16_t> out;
    for (const auto& t : tags)
        out.push_back(t.code);
    return out;
}

std::string label(const swftest::SwfWalker& w, const swftest::Tag& t)
{
    // A FrameLabel body is a zero-terminated name, read here as a C string.
    auto body = w.body(t);
    return std::string(reinterpret_cast<const char*>(body.data()));
}

TEST(ExportDriver, OneShortSceneGivesTheOpeningFramesAndOneSceneBlock)
{
    swftest::SwfWalker w(exportBytes(production(1, 100)));
    EXPECT_EQ(w.header().version, 4u);
    // The frame rate is 8.8 fixed point, so 25 << 8 is 25 fps.
    EXPECT_EQ(w.header().frameRate, 25 << 8);
    // 2000 × 1600 twips is 100 × 80 px.
    EXPECT_EQ(w.header().frame.xmax, 2000);
    EXPECT_EQ(w.header().frame.ymax, 1600);
    EXPECT_EQ(w.header().frameCount, 5); // 3 + 2 × 1
    EXPECT_TRUE(w.undefinedReferences().empty());

    const auto main = timeline(w, 0);
    // Frames 1 to 3 are the opening frames. The sprite block is the one scene's clip, labelled
    // sf0, placed and stopped, and then removed on the next frame.
    const std::vector<std::uint16_t> expected = {
        kBackground, kFrameLabel, kFont2,    kEditText,  kPlace2,    kDoAction, kShowFrame, // frame 1
        kDoAction,   kShowFrame,                                                            // frame 2
        kFrameLabel, kRemove2,    kDoAction, kShowFrame,                                    // frame 3
        kSprite,     kFrameLabel, kPlace2,   kDoAction,  kShowFrame, kRemove2,  kDoAction,  kShowFrame,
    };
    EXPECT_EQ(codes(main), expected);
    EXPECT_EQ(label(w, main[1]), "init");
    EXPECT_EQ(label(w, main[9]), "mainplay");
    EXPECT_EQ(label(w, main[14]), "sf0");
    // "_sans" gets id 1 and the loading message id 2 when no text needs a font.
    EXPECT_EQ(definedId(w, main[2]), 1);
    EXPECT_EQ(definedId(w, main[3]), 2);
    EXPECT_EQ(placement(w, main[4]).characterId, 2);

    EXPECT_EQ(describe(actionsOf(w, main[5])),
              "push state; push g; setvariable; push scene; push 0; setvariable; push numScenes; push 1; "
              "setvariable");
    const auto preload = actionsOf(w, main[7]);
    ASSERT_EQ(preload.size(), 5u);
    // The preload block pushes "4" and then has 0x8D and a jump (0x99) with an offset of 2.
    EXPECT_EQ(preload[0].pushed(), "4");
    EXPECT_EQ(preload[1].code, 0x8D);
    EXPECT_EQ(preload[2].code, 0x99);
    EXPECT_EQ(preload[2].offset(), 2);
    // The jump lands on the third byte of the next push: the high byte of its length, a zero.
    const auto body = w.body(main[7]);
    // The jump's offset counts from the end of the jump action. Two bytes past it is the push's
    // length high byte: code, then length low, then length high.
    const size_t jumpEnd = preload[0].size() + preload[1].size() + preload[2].size();
    EXPECT_EQ(body[jumpEnd + 2], 0);

    const Placement clip = placement(w, main[15]);
    // The scene clip goes at depth 1 with no matrix, so it is drawn at the origin.
    EXPECT_EQ(clip.depth, 1);
    EXPECT_EQ(clip.name, "s0");
    EXPECT_FALSE(clip.hasMatrix);
    EXPECT_EQ(clip.characterId, definedId(w, main[13]));
    EXPECT_EQ(describe(actionsOf(w, main[16])), "stop");
    EXPECT_EQ(describe(actionsOf(w, main[19])), "push mainplay; gotoandplay");

    // Frame times 0, 40, 80 and 120: four frames in the scene clip, the last past the duration.
    EXPECT_EQ(w.showFrames(sceneClip(w)), 4u);
}

// The dispatcher's branch offsets must skip exactly the actions they guard.
TEST(ExportDriver, DispatcherOffsetsSkipTheirBlocks)
{
    struct Case {
        int scenes;
        std::string lastIndex;
        int outer;
        int inner;
    };
    for (const Case& c : {Case{3, "2", 72, 17}, Case{12, "11", 73, 18}, Case{1, "0", 72, 17}}) {
        flash::FCTDoAction list;
        swf::addDispatchActions(list, static_cast<size_t>(c.scenes));
        flash::FSWFStream s;
        list.writeTo(s);
        auto bytes = s.toBytes();
        // A short tag header stores the length in the low 6 bits. A length of 63 marks the long
        // form, which is 6 bytes instead of 2.
        const size_t header = (bytes[0] | (bytes[1] << 8)) % 64 == 63 ? 6 : 2;
        auto actions = parseActions(std::span<const std::uint8_t>(bytes).subspan(header));
        // The dispatcher always has 51 actions, whatever the scene count.
        ASSERT_EQ(actions.size(), 51u);
        auto sizeOf = [&](size_t from, size_t to) { // actions from..to, 1-based, inclusive
            size_t n = 0;
            for (size_t i = from; i <= to; ++i)
                n += actions[i - 1].size();
            return static_cast<int>(n);
        };
        // actions[5] is action 6, and its branch skips actions 7 to 22, which is 79 bytes for
        // every scene count.
        EXPECT_EQ(actions[5].offset(), sizeOf(7, 22)) << c.scenes;
        EXPECT_EQ(actions[5].offset(), 79);
        EXPECT_EQ(actions[18].offset(), sizeOf(20, 22));
        EXPECT_EQ(actions[18].offset(), 17);
        EXPECT_EQ(actions[27].offset(), sizeOf(29, 43)) << c.scenes;
        // This offset grows by one byte at 12 scenes because action 42 pushes "11", one character
        // longer than "2" or "0".
        EXPECT_EQ(actions[27].offset(), c.outer) << c.scenes;
        EXPECT_EQ(actions[39].offset(), sizeOf(41, 43)) << c.scenes;
        EXPECT_EQ(actions[39].offset(), c.inner) << c.scenes;
        // The pushed index is the number of scenes minus one.
        EXPECT_EQ(actions[41].pushed(), c.lastIndex);
    }
}

TEST(ExportDriver, TreeMirrorsTheLayerRectangleAndGroupOfTwoEllipses)
{
    auto p = production(1, 100);
    auto& layer = mainLayer(*p);
    layer.addActor(std::make_unique<model::RectangleActor>(10, 10, 20, 10, 0xFF0000)); // blue
    auto group = std::make_unique<model::ActorGroup>(40, 40, 30, 20);
    group->addActor(std::make_unique<model::EllipseActor>(40, 40, 10, 10, 0x00FF00));
    group->addActor(std::make_unique<model::EllipseActor>(60, 50, 10, 10, 0xFF0000));
    layer.addActor(std::move(group));
    swftest::SwfWalker w(exportBytes(std::move(p)));
    ASSERT_TRUE(w.undefinedReferences().empty());

    const std::uint16_t sceneId = sceneClip(w);
    // Ids 1 and 2 go to the opening font and loading message, so the scene clip is 3.
    EXPECT_EQ(sceneId, 3);
    const auto scene = timeline(w, sceneId);
    ASSERT_GE(scene.size(), 2u);
    EXPECT_EQ(scene[0].code, kSprite);
    const std::uint16_t layerId = definedId(w, scene[0]);
    const Placement layerPlace = placement(w, scene[1]);
    EXPECT_EQ(layerPlace.depth, 0);
    EXPECT_EQ(layerPlace.name, "l0");
    EXPECT_EQ(layerPlace.characterId, layerId);
    // Layers are drawn from their top-left corner: no offset.
    EXPECT_EQ(layerPlace.matrix.translateX, 0);
    EXPECT_EQ(layerPlace.matrix.translateY, 0);

    const auto inLayer = timeline(w, layerId);
    ASSERT_GE(inLayer.size(), 4u);
    EXPECT_EQ(codes(std::vector<swftest::Tag>(inLayer.begin(), inLayer.begin() + 4)),
              (std::vector<std::uint16_t>{kShape3, kPlace2, kSprite, kPlace2}));
    const Placement rect = placement(w, inLayer[1]);
    EXPECT_EQ(rect.depth, 0);
    EXPECT_FALSE(rect.hasName);
    EXPECT_EQ(rect.characterId, definedId(w, inLayer[0]));
    // The rectangle is drawn around its centre: (10 + 10, 10 + 5) pixels.
    EXPECT_EQ(rect.matrix.translateX, 400);
    EXPECT_EQ(rect.matrix.translateY, 300);
    EXPECT_FALSE(rect.matrix.hasScale);
    // 0xFF0000 puts 0xFF in the high byte, which is the blue multiplier.
    EXPECT_EQ(rect.color.mult[2], 256); // blue
    EXPECT_EQ(rect.color.mult[0], 0);
    const std::uint16_t groupId = definedId(w, inLayer[2]);
    const Placement groupPlace = placement(w, inLayer[3]);
    // Children are placed at successive depths, and the group is named by its depth.
    EXPECT_EQ(groupPlace.depth, 1);
    EXPECT_EQ(groupPlace.name, "l1");

    const auto inGroup = timeline(w, groupId);
    ASSERT_GE(inGroup.size(), 4u);
    EXPECT_EQ(codes(std::vector<swftest::Tag>(inGroup.begin(), inGroup.begin() + 4)),
              (std::vector<std::uint16_t>{kShape3, kPlace2, kShape3, kPlace2}));
    EXPECT_EQ(placement(w, inGroup[1]).depth, 0);
    EXPECT_EQ(placement(w, inGroup[3]).depth, 1);

    // One ShowFrame per exported frame in every clip; nothing moved, so no more placements.
    for (std::uint16_t id : {sceneId, layerId, groupId})
        EXPECT_EQ(w.showFrames(id), 4u) << id;
    // Four tags that define and place the children, then four ShowFrames, and nothing else because
    // no child moves.
    EXPECT_EQ(inLayer.size(), 4u + 4u);
    EXPECT_EQ(inGroup.size(), 4u + 4u);

    // The scene's clip ends by sending the main timeline back to the dispatcher, then stops.
    ASSERT_GE(scene.size(), 2u);
    // The last tag in a sprite is its End, so the closing actions come just before it.
    const auto closing = scene[scene.size() - 2];
    ASSERT_EQ(closing.code, kDoAction);
    EXPECT_EQ(describe(actionsOf(w, closing)),
              "push _level0; settarget2; push mainplay; gotoandplay; settarget ; stop");
}

TEST(ExportDriver, ASceneThatRunsUntilStoppedStopsEveryNestedClip)
{
    auto p = production(1, swf::kUntilStopped);
    auto inner = std::make_unique<model::ActorGroup>(0, 0, 10, 10);
    inner->addActor(std::make_unique<model::RectangleActor>(0, 0, 10, 10, 0));
    mainLayer(*p).addActor(std::move(inner));
    swftest::SwfWalker w(exportBytes(std::move(p)));
    const std::uint16_t sceneId = sceneClip(w);
    const auto scene = timeline(w, sceneId);
    const auto closing = scene[scene.size() - 2];
    // The scene clip stops itself and then the layer "l0" inside it. After that it stops the
    // group, also "l0" as the layer's first child, inside the layer. The two settarget .. actions
    // climb back to the scene clip.
    EXPECT_EQ(describe(actionsOf(w, closing)),
              "stop; push l0; settarget2; stop; push l0; settarget2; stop; settarget ..; settarget ..");
    // No scene-start scripts: played for 80 ms, frames 0 to 120 at 40 ms.
    EXPECT_EQ(w.showFrames(sceneId), 4u);
}

TEST(ExportDriver, SameDesignGivesIdenticalBytes)
{
    auto make = [] {
        auto p = production(2, 200);
        mainLayer(*p).addActor(std::make_unique<model::EllipseActor>(5, 5, 30, 20, 0x123456));
        mainLayer(*p, 1).addActor(std::make_unique<model::RectangleActor>(5, 5, 30, 20, 0x654321));
        return p;
    };
    // Two productions built alike give the same bytes even though the second argument to
    // exportBytes differs.
    EXPECT_EQ(exportBytes(make(), "a"), exportBytes(make(), "b"));
}

TEST(ExportDriver, ProductionWithoutScenesStillGivesAPlayableMovie)
{
    auto p = std::make_unique<model::Production>();
    testing::internal::CaptureStderr();
    swftest::SwfWalker w(exportBytes(std::move(p)));
    const std::string err = testing::internal::GetCapturedStderr();
    // The export still produces a movie, and reports the empty production on stderr.
    EXPECT_NE(err.find("no scenes"), std::string::npos);
    // Only the three opening frames are left.
    EXPECT_EQ(w.header().frameCount, 3);
    EXPECT_EQ(w.header().frameRate, 25 << 8);
}

TEST(ExportDriver, AZeroFramePeriodFallsBackToTheDefaultWithAWarning)
{
    auto p = production(1, 100);
    p->sceneAt(0)->setFramePeriod(0);
    testing::internal::CaptureStderr();
    swftest::SwfWalker w(exportBytes(std::move(p)));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("frame period"), std::string::npos);
    EXPECT_EQ(w.header().frameRate, 25 << 8);
    // A scene is still 2 frames on top of the 3 opening ones, as with the default period.
    EXPECT_EQ(w.header().frameCount, 5);
}

} // namespace

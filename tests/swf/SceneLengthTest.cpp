// Scenes longer than a movie clip holds are refused before anything is played; the longest one that
// fits is exported whole, with every frame time inside the model's 32-bit scene time.
#include <gtest/gtest.h>

#include "ExportFixture.h"

#include "model/RectangleActor.h"
#include "swf/Timing.h"

#include <climits>

namespace {

using namespace exporttest;

TEST(SceneLength, FrameCountsAreBoundedAndTheLongestDurationIsExact)
{
    for (const int period : {3, 4, 30, 40, 1000}) {
        SCOPED_TRACE(period);
        const float interval = swf::frameTiming(period).interval;
        const std::int64_t longest = swf::longestSceneDuration(interval);
        EXPECT_EQ(swf::frameCount(longest, interval), swf::kMaxSceneFrames);
        EXPECT_EQ(swf::frameCount(longest + 1, interval), swf::kMaxSceneFrames + 1);
        // Durations far past the limit are counted in a few steps, not frame by frame.
        EXPECT_EQ(swf::frameCount(INT32_MAX, interval), swf::kMaxSceneFrames + 1);
        // The counts agree with playing frame by frame until the first frame past the duration.
        for (const std::int64_t duration : {std::int64_t{-5}, std::int64_t{0}, std::int64_t{99},
                                            std::int64_t{100}, std::int64_t{12345}, longest}) {
            std::int64_t k = 0;
            while (swf::frameTime(k, interval) <= duration)
                ++k;
            EXPECT_EQ(swf::frameCount(duration, interval), k + 1) << duration;
        }
        // The last frame played of the longest scene still fits the model's scene time.
        EXPECT_LT(swf::frameTime(swf::kMaxSceneFrames - 1, interval), INT32_MAX);
    }
    EXPECT_EQ(swf::longestSceneDuration(40.0f), 2621359); // 43 min 41 s at 25 frames per second
}

TEST(SceneLength, AProductionWithATooLongSceneIsRefusedBeforeAnythingIsPlayed)
{
    struct Case {
        const char* what;
        std::int32_t duration;
        int period;
        std::string message;
    };
    const Case cases[] = {
        {"damaged duration", 2000000000, 40,
         "scene 2 \"Scene 2\" lasts 2000000000 ms (555 h 33 min 20 s), longer than a movie can hold: at 25 "
         "frames per second a scene lasts at most 2621359 ms (43 min 41 s)"},
        {"one frame too many", 2621360, 40, "scene 2 \"Scene 2\" lasts 2621360 ms (43 min 41 s)"},
        {"at one frame per second", 65534000, 1000,
         "at 1 frames per second a scene lasts at most 65533999 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = production(2, 100);
        for (std::size_t i = 0; i < 2; ++i)
            p->sceneAt(i)->setFramePeriod(static_cast<std::int16_t>(c.period));
        p->sceneAt(1)->setDuration(c.duration);
        swf::SwfProductionManager manager;
        manager.setProduction(std::move(p));
        const auto file = std::filesystem::path(::testing::TempDir()) / "scene-length-refused.swf";
        std::filesystem::remove(file);
        try {
            manager.exportSwf(file.string());
            ADD_FAILURE() << "no error";
        } catch (const swf::ExportLimitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST(SceneLength, TheLongestSceneThatFitsIsExportedWhole)
{
    // One frame per second, so that the last frame times come closest to the 32-bit limit.
    auto p = production(1, 100);
    p->sceneAt(0)->setFramePeriod(1000);
    p->sceneAt(0)->setDuration(static_cast<std::int32_t>(swf::longestSceneDuration(1000.0f)));
    mainLayer(*p).addActor(std::make_unique<model::RectangleActor>(5, 5, 30, 20, 0x123456));
    swftest::SwfWalker w(exportBytes(std::move(p)));
    std::uint16_t sceneId = 0;
    for (const swftest::Tag& tag : w.tags())
        if (tag.code == 39 && tag.spriteId == 0 && sceneId == 0) // the scene's clip (DefineSprite)
            sceneId = static_cast<std::uint16_t>(w.body(tag)[0] | w.body(tag)[1] << 8);
    ASSERT_NE(sceneId, 0);
    EXPECT_EQ(w.showFrames(sceneId), static_cast<std::size_t>(swf::kMaxSceneFrames));
}

} // namespace

#include <gtest/gtest.h>

#include "swf/Timing.h"

#include <vector>

namespace {

TEST(Timing, FrameRateAndIntervalFromTheFirstScenesPeriod)
{
    struct Case {
        int period;
        int rate;
        std::vector<std::int64_t> firstTimes;
    };
    const Case cases[] = {
        {40, 25, {0, 40, 80, 120}}, {30, 33, {0, 30, 61, 91}}, {3, 333, {0, 3, 6, 9}},
        {1000, 1, {0, 1000, 2000}}, {5000, 1, {0, 1000}},      {1, 1000, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        swf::FrameTiming t = swf::frameTiming(c.period);
        EXPECT_EQ(t.frameRate, c.rate) << c.period;
        EXPECT_FLOAT_EQ(t.interval, 1000.0f / static_cast<float>(c.rate)) << c.period;
        for (size_t k = 0; k < c.firstTimes.size(); ++k)
            EXPECT_EQ(swf::frameTime(static_cast<std::int64_t>(k), t.interval), c.firstTimes[k])
                << "period " << c.period << " frame " << k;
    }
}

TEST(Timing, RoundsHalvesUp)
{
    EXPECT_EQ(swf::roundHalfUp(2.5), 3);
    EXPECT_EQ(swf::roundHalfUp(2.4999), 2);
    EXPECT_EQ(swf::roundHalfUp(-2.5), -2);
    EXPECT_EQ(swf::roundHalfUp(-2.6), -3);
}

TEST(Timing, SceneDurationAndFramesExported)
{
    // A limited scene plays its own duration; the frame past it is still exported.
    EXPECT_EQ(swf::sceneDuration(100, 0, 40), 100);
    EXPECT_EQ(swf::frameCount(100, 40.0f), 4); // 0, 40, 80, 120
    EXPECT_EQ(swf::frameCount(0, 40.0f), 2);   // 0, 40
    // Until stopped: two frames past the latest scene-start script.
    EXPECT_EQ(swf::sceneDuration(swf::kUntilStopped, 1000, 40), 1080);
    EXPECT_EQ(swf::sceneDuration(swf::kUntilStopped, 0, 40), 80);
    EXPECT_EQ(swf::sceneDuration(swf::kUntilStopped, 1019, 40), 1080);
    // A scene without a usable period of its own takes the default one instead of dividing by zero.
    EXPECT_EQ(swf::sceneDuration(swf::kUntilStopped, 1000, 0), 1080);
}

} // namespace

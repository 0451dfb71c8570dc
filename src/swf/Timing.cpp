#include "swf/Timing.h"

#include <cmath>

namespace swf {

FrameTiming frameTiming(int framePeriod)
{
    const int rate = framePeriod >= 1000 ? 1 : 1000 / framePeriod;
    return {rate, 1000.0f / static_cast<float>(rate)};
}

std::int64_t roundHalfUp(double x)
{
    const double f = std::floor(x);
    return static_cast<std::int64_t>(f) + ((x - f) >= 0.5 ? 1 : 0);
}

std::int64_t frameTime(std::int64_t k, float interval)
{
    const float t = static_cast<float>(k) * interval;
    return roundHalfUp(t);
}

std::int64_t sceneDuration(std::int32_t duration, std::int32_t latestScriptEnd, int framePeriod)
{
    if (duration != kUntilStopped)
        return duration;
    const std::int64_t p = framePeriod > 0 ? framePeriod : kDefaultFramePeriod;
    return p * (latestScriptEnd / p + 2);
}

std::int64_t frameCount(std::int64_t duration, float interval)
{
    // Frame times never decrease with k, so the first frame past the duration is found by halving.
    if (frameTime(kMaxSceneFrames - 1, interval) <= duration)
        return kMaxSceneFrames + 1;
    std::int64_t low = 0;                    // frames before low are not past the duration
    std::int64_t high = kMaxSceneFrames - 1; // the frame at high is
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (frameTime(middle, interval) > duration)
            high = middle;
        else
            low = middle + 1;
    }
    return low + 1;
}

std::int64_t longestSceneDuration(float interval)
{
    return frameTime(kMaxSceneFrames - 1, interval) - 1;
}

} // namespace swf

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
    std::int64_t k = 0;
    std::int64_t t = 0;
    do {
        t = frameTime(k, interval);
        ++k;
    } while (t <= duration);
    return k;
}

} // namespace swf

#include "app/render/PlaybackRange.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// A whisker, so that a time on a frame's start counts as that frame's.
constexpr double kWhisker = 1e-9;

} // namespace

std::uint64_t frameOnScreenAt(double ms, double frameRate)
{
    const double frames = std::floor(ms * frameRate / 1000.0 + kWhisker);
    return static_cast<std::uint64_t>(std::clamp(frames, 1.0, static_cast<double>(kLastPlaybackFrame)));
}

FrameSpan framesBetween(const std::optional<PlaybackMoment>& from, const std::optional<PlaybackMoment>& to,
                        double frameRate)
{
    FrameSpan span;
    if (from)
        span.first = from->frame ? *from->frame : frameOnScreenAt(from->ms, frameRate);
    if (!to)
        return span;
    if (to->frame) {
        span.last = *to->frame;
    } else {
        // The frames that show before the time: frame N shows from N / frameRate seconds.
        const double before = std::ceil(to->ms * frameRate / 1000.0 - kWhisker) - 1;
        span.last =
            static_cast<std::uint64_t>(std::clamp(before, 0.0, static_cast<double>(kLastPlaybackFrame)));
    }
    if (*span.last < span.first)
        throw RangeError(from ? "--to " + to->text + " comes before --from " + from->text +
                                    ": the video would start at frame " + std::to_string(span.first) +
                                    " and end at frame " + std::to_string(*span.last)
                              : "--to " + to->text + " comes before the movie's first frame");
    return span;
}

} // namespace app

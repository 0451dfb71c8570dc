#include "app/render/Clicks.h"

#include "platform/Printable.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The largest frame number a time may name (a bound on the playback's time).
constexpr std::uint64_t kLastFrame = 10'000'000;

} // namespace

std::uint64_t frameOnScreenAt(double ms, double frameRate)
{
    if (!(frameRate > 0))
        return 1;
    // A whisker below whole frames so that a time on a frame's start shows that frame.
    const double frames = std::floor(ms * frameRate / 1000.0 + 1e-9);
    return static_cast<std::uint64_t>(std::clamp(frames, 1.0, static_cast<double>(kLastFrame)));
}

std::string clickText(const StageClick& click)
{
    return platform::numberText(click.x) + "," + platform::numberText(click.y) + "@" +
           platform::numberText(click.ms);
}

ClickSchedule::ClickSchedule(std::vector<StageClick> clicks, double frameRate)
    : clicks_(std::move(clicks)), frameRate_(frameRate)
{
    std::stable_sort(clicks_.begin(), clicks_.end(),
                     [](const StageClick& a, const StageClick& b) { return a.ms < b.ms; });
}

void ClickSchedule::makeDue(render::Player& player, const render::Rect& stage)
{
    while (next_ < clicks_.size() && frameOnScreenAt(clicks_[next_].ms, frameRate_) <= player.framesShown()) {
        const StageClick& click = clicks_[next_++];
        player.click(render::Point{stage.xMin + click.x * render::kTwipsPerPixel,
                                   stage.yMin + click.y * render::kTwipsPerPixel});
    }
}

std::vector<StageClick> ClickSchedule::pending() const
{
    return {clicks_.begin() + static_cast<std::ptrdiff_t>(next_), clicks_.end()};
}

} // namespace app

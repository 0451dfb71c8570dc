/*
 * Holds a playback's clicks sorted by time and hands each one to the player once the player has
 * shown the frame on screen at that click's time. The playback calls makeDue after each frame it
 * shows; next_ marks the first click not made yet, so each click is made once, and pending()
 * answers the clicks from there on.
 */
#include "app/render/Clicks.h"

#include "app/render/PlaybackRange.h"
#include "platform/Printable.h"

#include <algorithm>

namespace app {

std::string clickText(const StageClick& click)
{
    return platform::numberText(click.x) + "," + platform::numberText(click.y) + "@" +
           platform::numberText(click.ms);
}

ClickSchedule::ClickSchedule(std::vector<StageClick> clicks, double frameRate)
    : clicks_(std::move(clicks)), frameRate_(frameRate)
{
    // A stable sort, so clicks with equal times keep the order the command line gave them.
    std::stable_sort(clicks_.begin(), clicks_.end(),
                     [](const StageClick& a, const StageClick& b) { return a.ms < b.ms; });
}

void ClickSchedule::makeDue(render::Player& player, const render::Rect& stage)
{
    // A movie without a frame rate shows every click's time on frame 1.
    const auto frameOf = [this](double ms) {
        // For example, 500 ms at 24 frames a second is frame 12, so that click is made once frame
        // 12 has been shown.
        return frameRate_ > 0 ? frameOnScreenAt(ms, frameRate_) : std::uint64_t{1};
    };
    // Several clicks can fall due after a single frame; all of them are made in this one call.
    while (next_ < clicks_.size() && frameOf(clicks_[next_].ms) <= player.framesShown()) {
        const StageClick& click = clicks_[next_++];
        // Stage pixels become twips measured from the stage's top left corner; for example, x = 10
        // is stage.xMin + 10 * kTwipsPerPixel.
        player.click(render::Point{stage.xMin + click.x * render::kTwipsPerPixel,
                                   stage.yMin + click.y * render::kTwipsPerPixel});
    }
}

std::vector<StageClick> ClickSchedule::pending() const
{
    return {clicks_.begin() + static_cast<std::ptrdiff_t>(next_), clicks_.end()};
}

} // namespace app

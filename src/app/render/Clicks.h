// The clicks a playback is given (--click X,Y@MS), each made once the frame on screen at its time
// has been shown, before the next: the picture or video frame of that moment shows what it did.
#pragma once

#include "render/Player.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// A click at (x, y) stage pixels from the stage's top left corner, `ms` milliseconds into the
// playback.
struct StageClick {
    double x = 0;
    double y = 0;
    double ms = 0;
};

// "X,Y@MS", as the command line writes a click.
std::string clickText(const StageClick& click);

class ClickSchedule {
public:
    // The clicks in the order of their times (those at the same time in the order given).
    ClickSchedule(std::vector<StageClick> clicks, double frameRate);

    // Makes the clicks due by the frame the player shows now, on the stage `stage`.
    void makeDue(render::Player& player, const render::Rect& stage);
    // The clicks not made yet.
    std::vector<StageClick> pending() const;
    bool anyPending() const { return next_ < clicks_.size(); }

private:
    std::vector<StageClick> clicks_;
    double frameRate_;
    std::size_t next_ = 0;
};

} // namespace app

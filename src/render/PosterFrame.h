// The frame a poster shows: of the first seconds of the playback, the first frame where most is on
// screen, so that a poster is past the fades and entrances that open a movie and shows what it is
// about rather than an empty stage.
#pragma once

#include "render/Movie.h"
#include "render/Picture.h"
#include "render/Records.h"

#include <cstdint>

namespace render {

// The playback a poster is chosen from: its first 10 seconds, at most this many frames.
inline constexpr double kPosterSearchSeconds = 10;
inline constexpr std::uint64_t kPosterSearchFrames = 600;
// Each frame is judged drawn small, to fit this many pixels square.
inline constexpr int kPosterProbeSize = 96;
// A frame this close to the fullest one (in percent of what it covers) counts as full: the first
// of them is chosen, so that a line's anti-aliasing moving by a pixel does not pick a later frame.
inline constexpr double kPosterFullPercent = 98;

// How much of the frame differs from the stage's background: the sum over its pixels of the largest
// difference of any channel (a half-faded picture counts half).
std::uint64_t coverage(const Picture& picture, Rgba background);

// The poster's frame, counted from 1 as the player shows them: the first frame of the search whose
// coverage is within kPosterFullPercent of the highest; frame 1 when every frame is empty.
std::uint64_t choosePosterFrame(const Movie& movie);

} // namespace render

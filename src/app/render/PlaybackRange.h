// The part of a movie's playback that a video shows (--from, --to): moments of the movie's own time,
// a frame number or milliseconds after the start, turned into the frames of the playback.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace app {

// The largest frame a time may name (a bound on the playback before a picture or a video starts).
inline constexpr std::uint64_t kLastPlaybackFrame = 10'000'000;

// A moment of the playback: frame N (counted from 1, in the order a player shows them), or the time
// in milliseconds after the movie starts.
struct PlaybackMoment {
    std::optional<std::uint64_t> frame;
    double ms = 0;
    std::string text; // as the command line gave it ("f25", "1000"), for messages
};

// The frames a video shows, both counted from 1 and both shown: first to last.
struct FrameSpan {
    std::uint64_t first = 1;
    std::optional<std::uint64_t> last; // none: until the movie stops (or the length asked)
};

// The command line asks for frames the movie does not have (a usage mistake: --to before --from, a
// --from past the movie's end).
class RangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frame on screen `ms` milliseconds after the start: frame N shows from N / frameRate seconds,
// frame 1 before it; at most kLastPlaybackFrame.
std::uint64_t frameOnScreenAt(double ms, double frameRate);

// The frames from `from` (the frame on screen then; default frame 1) to `to`: a frame fN is the last
// shown, a time ends the video before the frame that shows at that time. Throws RangeError when
// `to` comes before `from`.
FrameSpan framesBetween(const std::optional<PlaybackMoment>& from, const std::optional<PlaybackMoment>& to,
                        double frameRate);

} // namespace app

// vemo2swf --video: a design (exported in memory first) or an .swf movie played from its start
// and encoded as an MP4 (H.264) or WebM (VP9) video, one picture of the movie a frame of the video,
// each drawn and encoded as it comes; the movie's sounds, mixed frame by frame, go with them.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace app {

// How long a video of a movie that never ends is, unless told.
inline constexpr double kDefaultVideoSeconds = 60;

struct VideoRequest {
    std::string source;                      // a design (.vmd, .vmx) or a movie (.swf)
    std::string output;                      // the .mp4 or .webm file to write
    std::optional<std::pair<int, int>> size; // the pictures' size; default the stage's
    std::optional<double> scale;             // or this many times the stage
    double seconds = kDefaultVideoSeconds;   // the longest the video may be
};

// Plays the movie until it waits for a click (its main timeline and the clips on it have stopped)
// or for `seconds`, whichever comes first, and writes the video; answers the exit status. A progress line
// shows on a terminal; nothing is left behind on a failure.
int runVideoCommand(const VideoRequest& request);

} // namespace app

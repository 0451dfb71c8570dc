// vemo2swf --video and --preview: a design (exported in memory first) or an .swf movie played from
// its start and encoded as an MP4 (H.264) or WebM (VP9) video, one picture of the movie a frame of
// the video, with the movie's sounds mixed frame by frame, or as a small animated GIF or WebP at a
// lower frame rate (no sound); each picture drawn and encoded as it comes. --from and --to choose
// the part of the playback it shows.
#pragma once

#include "app/render/Clicks.h"
#include "app/render/PlaybackRange.h"
#include "app/render/RenderProgress.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// How long a video of a movie that never ends is, unless told.
inline constexpr double kDefaultVideoSeconds = 60;
// A preview: at most this many seconds, at most this many frames a second.
inline constexpr double kDefaultPreviewSeconds = 5;
inline constexpr double kPreviewFrameRate = 10;

struct VideoRequest {
    std::string source;                      // a design (.vmd, .vmx) or a movie (.swf)
    std::string output;                      // the .mp4, .webm, .gif or .webp file to write
    std::optional<std::pair<int, int>> size; // the pictures' size; default the stage's
    std::optional<double> scale;             // or this many times the stage
    std::optional<std::pair<int, int>> fit;  // or the stage scaled to fit within this size (a preview)
    std::optional<double> mostFrameRate;     // frames a second at most (a preview); default the movie's
    std::optional<double> seconds;           // the longest the video may be; none: up to `to`
    std::optional<PlaybackMoment> from;      // the video starts with the frame on screen then
    std::optional<PlaybackMoment> to;        // and ends there (framesBetween)
    ProgressStyle progress = ProgressStyle::Line;
    bool transparent = false;       // leave the background out (not in .mp4)
    std::vector<StageClick> clicks; // made as the playback reaches their times
};

// Plays the movie, making the clicks as it reaches their times, until it waits for a click (its main
// timeline and the clips on it have stopped, and no click given is still to come), `to` or
// `seconds`, whichever comes first, and writes the video (a click after its end is not made, with a
// warning); answers the exit status (2 when
// the range asked is not in the movie). The frames before `from` are played, not drawn; at a lower
// frame rate, each frame of the video shows the movie's frame on screen at its time. Progress
// shows as asked; nothing is left behind on a failure.
int runVideoCommand(const VideoRequest& request);

} // namespace app

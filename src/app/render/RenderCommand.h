// vemo2swf --render, --poster and --thumbnail: one frame of a design (exported in memory first) or
// of an .swf movie, drawn by the renderer and written as a PNG picture.
#pragma once

#include "app/render/Clicks.h"
#include "app/render/RenderProgress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct RenderRequest {
    std::string source;                      // a design (.vmd, .vmx) or a movie (.swf)
    std::string output;                      // the PNG to write
    std::optional<std::uint64_t> frame;      // from 1, in the order a player shows them
    std::optional<double> atMs;              // or the frame on screen at this time of the playback
    bool poster = false;                     // or the poster's frame (render::choosePosterFrame)
    std::optional<std::pair<int, int>> size; // the picture's width and height; default the stage's
    std::optional<double> scale;             // or this many times the stage
    std::optional<std::pair<int, int>> fit;  // or the stage scaled to fit within this size (a thumbnail)
    bool trace = false;                      // print the movie's Trace and GetURL actions on standard output
    bool transparent = false;                // leave the background out: a PNG with alpha
    std::vector<StageClick> clicks;          // made as the playback reaches their times
    ProgressStyle progress = ProgressStyle::Line; // while playing to the frame (--render)
};

// Plays the movie to the frame, making the clicks due by then (a click on the frame drawn comes
// before it is drawn; one after it is not made, with a warning), draws the frame and writes the
// picture; answers the exit status. Prints what was written, or why nothing was.
int runRenderCommand(const RenderRequest& request);

// The frame to show when it is not the poster's: the one asked, the one on screen at the time asked
// (frame N shows from N / rate seconds; before frame 1, frame 1), else 1.
std::uint64_t frameToShow(const RenderRequest& request, double frameRate);

} // namespace app

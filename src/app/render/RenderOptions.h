// The command line of --render: the source, the picture to write, which frame and what size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RenderOptions {
    std::string source;
    std::string output;
    std::optional<std::uint64_t> frame; // from 1, in the order a player shows them
    std::optional<double> atMs;         // a time of the playback instead
    std::optional<int> width, height;   // --size
    std::optional<double> scale;        // --scale
    bool trace = false;
    std::string error; // what is wrong with the command line; empty when nothing is
};

// Parses the tokens after --render.
RenderOptions parseRenderOptions(const std::vector<std::string>& tokens);

// The frame to show: --frame as given, the frame on screen at --at (frame N shows from N / rate
// seconds; before frame 1, frame 1), else 1.
std::uint64_t frameToShow(const RenderOptions& options, double frameRate);

} // namespace app

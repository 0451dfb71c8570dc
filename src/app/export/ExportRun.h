// The export run: hand the design file to the production manager and let it write the movie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace swf {
class SwfProductionManager;
}

namespace app {

// What one export run made.
struct ExportReport {
    bool written = false;    // false when the design could not be loaded (the loader has said why)
    std::string destination; // where the movie went: a full path, or "-" for standard output
    std::uint64_t bytes = 0; // the movie's size
    std::size_t scenes = 0;
    std::int64_t frames = 0;           // the frames of all scenes
    std::vector<std::string> warnings; // the warnings reported during the run, in order
};

// Where the movie of `destination` goes: "-" stays standard output, an absolute path stays as it is,
// and a relative one is taken from the design file's folder, as a full path.
std::string destinationPath(const std::string& source, const std::string& destination);

// Sets the manager's design path (discarding a production loaded from another path), loads the
// design when none is held, calls afterLoad (when given) with whether it loaded, and writes the movie.
// The destination is refused before anything is loaded or written when it is the design file itself
// or an existing file that is not a regular one. Failures to write and refusals travel as exceptions
// whose message says why.
ExportReport exportRun(swf::SwfProductionManager& manager, const std::string& source,
                       const std::string& destination,
                       const std::function<void(bool loaded)>& afterLoad = {});

} // namespace app

// The export run: hand the design file to the production manager and let it write the movie.
#pragma once

#include "model/LoadResult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace swf {
class SwfProductionManager;
}

namespace app {

// What one export run made.
struct ExportReport {
    bool written = false;                          // false when the design could not be loaded
    std::optional<model::LoadFailure> loadFailure; // why the design could not be loaded
    std::string destination; // where the movie went: a full path, or "-" for standard output
    std::uint64_t bytes = 0; // the movie's size
    std::size_t scenes = 0;
    std::int64_t frames = 0;           // the frames of all scenes
    std::vector<std::string> warnings; // the warnings reported during the run, in order
};

// Where the movie of `destination` goes: "-" stays standard output, an absolute path stays as it is,
// and a relative one is taken from the design file's folder, as a full path.
std::string destinationPath(const std::string& source, const std::string& destination);

// What a load answered, for whoever runs the export to tell (the window in boxes, the command line in
// lines): called once the design is loaded or could not be.
using AfterLoad = std::function<void(const model::LoadResult& loaded)>;

// Sets the manager's design path (discarding a production loaded from another path), loads the
// design when none is held, calls afterLoad (when given and a load was made) with its result, and
// writes the movie.
// The destination is checked before anything is loaded or written (checkDestination: not a design,
// a picture or anything but a movie, and a folder that takes a new file). Failures to write and
// refusals travel as exceptions whose message says why.
ExportReport exportRun(swf::SwfProductionManager& manager, const std::string& source,
                       const std::string& destination, const AfterLoad& afterLoad = {});

} // namespace app

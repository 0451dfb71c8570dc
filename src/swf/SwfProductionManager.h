// The production manager of the exporter: loads a design and writes it as a Flash movie.
#pragma once

#include "model/ProductionManager.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace flash {
class FByteSink;
} // namespace flash

namespace swf {

// The destination that stands for standard output.
constexpr const char* kStandardOutput = "-";

// The production cannot be made into a movie (a scene longer than a movie clip holds, more scenes
// than a movie holds); the message says which and what would fit. Raised before anything is played.
class ExportLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one export made.
struct ExportFigures {
    bool written = false;    // false when no production could be loaded
    std::uint64_t bytes = 0; // the movie's size
    std::size_t scenes = 0;
    std::int64_t frames = 0; // the frames of all scenes
};

class SwfProductionManager : public model::ProductionManager {
public:
    // Loads the design from path() when no production is held, then writes the movie to
    // destination, or to standard output for kStandardOutput. Writes nothing when no production could
    // be loaded (whoever wants to say why loads first: open() answers it). Throws ExportLimitError
    // before playing a production that does not fit a movie, and on a failure to write, with the
    // destination and the reason.
    // The movie goes to a temporary file beside the destination as it is made, scene by scene, and
    // takes the destination's place once complete; on any failure the temporary file is removed and
    // an existing destination stays as it was. A movie for standard output is gathered in memory
    // first.
    virtual ExportFigures exportSwf(const std::string& destination);
    // The same movie as exportSwf writes, answered as bytes; empty when no production is held.
    std::vector<std::uint8_t> exportSwfBytes();

private:
    // Plays every scene of the production into a movie written to the sink that openOutput answers,
    // called once the production is known to fit a movie. Does nothing without a production.
    ExportFigures exportMovie(const std::function<flash::FByteSink&()>& openOutput);
};

} // namespace swf

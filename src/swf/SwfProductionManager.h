// The production manager of the exporter: loads a design and writes it as a Flash movie.
#pragma once

#include "model/ProductionManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace flash {
class FObjCollection;
} // namespace flash

namespace swf {

class SwfProductionManager : public model::ProductionManager {
public:
    // Loads the design from path() when no production is held, then writes the movie. Writes
    // nothing when no production could be loaded (the loader has said why). Throws on a failure
    // to write, with the destination and the reason.
    virtual void exportSwf(const std::string& destination);
    // The same movie as exportSwf writes, answered as bytes; empty when no production is held.
    std::vector<std::uint8_t> exportSwfBytes();

private:
    // Plays every scene of the production into a movie and hands it to `write` with the stage
    // size in twips and the frame rate. Does nothing without a production.
    void exportMovie(const std::function<void(const flash::FObjCollection& movie, std::int32_t width,
                                              std::int32_t height, int framesPerSecond)>& write);
};

} // namespace swf

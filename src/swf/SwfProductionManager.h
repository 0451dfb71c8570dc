// The production manager of the exporter: loads a design and writes it as a Flash movie.
#pragma once

#include "model/ProductionManager.h"

#include <string>

namespace swf {

class SwfProductionManager : public model::ProductionManager {
public:
    // Loads the design from path() when no production is held, then writes the movie. Writes
    // nothing when no production could be loaded (the loader has said why). Throws on a failure
    // to write, with the destination and the reason.
    virtual void exportSwf(const std::string& destination);
};

} // namespace swf

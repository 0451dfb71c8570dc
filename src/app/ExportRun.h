// The export run: hand the design file to the production manager and let it write the movie.
#pragma once

#include <string>

namespace swf {
class SwfProductionManager;
}

namespace app {

// Sets the manager's design path (discarding a production loaded from another path) and exports.
// Answers 0; failures to write travel as exceptions, and a design that could not be loaded leaves
// the manager without a production (the loader has said why).
int exportRun(swf::SwfProductionManager& manager, const std::string& source, const std::string& destination);

} // namespace app

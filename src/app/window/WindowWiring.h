// The window's collaborators, wired to the program's production manager and export run.
#pragma once

#include "app/window/WindowServices.h"

namespace swf {
class SwfProductionManager;
}

namespace app {

// Services that export through the manager and report what it holds afterwards. The manager must
// outlive the services.
WindowServices windowServices(swf::SwfProductionManager& manager);

} // namespace app

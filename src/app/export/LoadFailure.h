// Why a design or player file did not load, in one sentence for the command line.
#pragma once

#include <string>

namespace model {
class ProductionManager;
}

namespace app {

// The reason of the manager's last failed load of path (a player file when it ends in .vmx). For a
// file that could not be opened, the system's reason as the loader met it ("No such file or
// directory", "Permission denied", "Is a directory").
std::string loadFailureText(const model::ProductionManager& manager, const std::string& path);

} // namespace app

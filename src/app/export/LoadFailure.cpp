#include "app/export/LoadFailure.h"

#include "model/ProductionManager.h"
#include "platform/FileNames.h"
#include "ufos/Pobject.h"

namespace app {

std::string loadFailureText(const model::ProductionManager& manager, const std::string& path)
{
    using Failure = model::ProductionManager::LoadFailure;
    const bool player = platform::hasExtension(path, ".vmx");
    const std::string version = std::to_string(manager.lastLoadVersion());
    switch (manager.lastLoadFailure()) {
    case Failure::CannotOpen:
        // The loader keeps the system's reason ("No such file or directory", "Is a directory").
        if (!manager.lastLoadError().empty())
            return manager.lastLoadError();
        return "the file could not be opened";
    case Failure::WrongExtension:
        return manager.lastLoadError();
    case Failure::NotDesignFile:
        return player ? "not a player file (no 0xCAFEBEEF header)"
                      : "not a design file (no 0xCAFEDE51 header)";
    case Failure::NewerFormat:
        return "newer format: version " + version + ", this program reads up to version " +
               std::to_string(ufos::kDesignVersion);
    case Failure::PlayerFileTooNew:
        return "player file of version " + version +
               ": only player files of version 54 or older load; open the design file (.vmd) instead";
    case Failure::Corrupted:
        return "corrupted file (" + manager.lastLoadError() + ")";
    case Failure::Empty:
        return "corrupted file (it holds no production)";
    case Failure::Cancelled:
        return "loading was cancelled";
    case Failure::None:
        break;
    }
    return "the file could not be loaded";
}

} // namespace app

/*
 * Runs one export on the production manager.
 */
#include "app/ExportRun.h"

#include "model/Production.h"
#include "swf/SwfProductionManager.h"

namespace app {

int exportRun(swf::SwfProductionManager& manager, const std::string& source, const std::string& destination)
{
    // The same path reuses the production already loaded; any other path clears it before the new
    // path is set.
    if (manager.path() != source) {
        manager.setProduction(nullptr);
        manager.setPath(source);
    }
    manager.exportSwf(destination);
    return 0;
}

} // namespace app

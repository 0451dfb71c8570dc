/*
 * Builds the window's services on one production manager: exporting through exportRun, reporting
 * the loaded production's size and play count (or nothing when none is loaded), and setting the
 * design path. Each lambda holds the manager by reference, so the manager must outlive the
 * services.
 */
#include "app/WindowWiring.h"

#include "app/ExportRun.h"
#include "model/Production.h"
#include "swf/SwfProductionManager.h"

namespace app {

WindowServices windowServices(swf::SwfProductionManager& manager)
{
    WindowServices services;
    services.exportRun = [&manager](const std::string& source, const std::string& destination) {
        return exportRun(manager, source, destination);
    };
    services.loadedProduction = [&manager]() -> std::optional<ProductionInfo> {
        const model::Production* p = manager.production();
        if (!p)
            return std::nullopt;
        int width = 0, height = 0;
        p->getSize(width, height);
        return ProductionInfo{static_cast<std::int16_t>(width), static_cast<std::int16_t>(height),
                              p->playCount()};
    };
    services.setDesignPath = [&manager](const std::string& path) { manager.setPath(path); };
    return services;
}

} // namespace app

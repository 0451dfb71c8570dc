// What the main window needs from the rest of the program: the export run and the production
// manager. Handed in by whoever opens the window.
#pragma once

#include "app/export/ExportRun.h"
#include "app/window/FileDialog.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

// What the window shows of a loaded production.
struct ProductionInfo {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint8_t playCount = 0;
};

struct WindowServices {
    // The export run: loads the design file `source` and writes the movie to `destination`; answers
    // what it made, with the warnings to show. May throw.
    std::function<ExportReport(const std::string& source, const std::string& destination)> exportRun;
    // After a run: the production the manager holds, or nothing when none was loaded.
    std::function<std::optional<ProductionInfo>()> loadedProduction;
    // Sets the production manager's design file path.
    std::function<void(const std::string& path)> setDesignPath;
    // Play: exports the design to a temporary folder with its page and serves it on 127.0.0.1 until
    // the window closes (or Play is pressed again); answers the page's address. May throw.
    std::function<std::string(const std::string& source)> play;
    // Opens an address in the desktop's browser; false when there is none to open it in.
    std::function<bool(const std::string& url)> openBrowser;
    // The open and save dialogs; empty for the toolkit's native file chooser.
    FileDialog fileDialog;
};

} // namespace app

/*
 * Builds the window's services as closures over the production manager. It routes the manager's
 * older-format question, notices and OK/Cancel questions to message boxes. It exports through
 * exportRun with the load boxes and reports the loaded production's size and play count. It keeps
 * one play session alive in state shared across Play presses.
 */
#include "app/window/WindowWiring.h"

#include "app/export/ExportRun.h"
#include "app/web/HtmlFiles.h"
#include "app/web/Play.h"
#include "app/window/LoadBoxes.h"
#include "model/Production.h"
#include "swf/SwfProductionManager.h"

#include <memory>

namespace app {

WindowServices windowServices(swf::SwfProductionManager& manager)
{
    WindowServices services;
    // Loading shows nothing itself: the window tells what it answered in the studio's boxes.
    manager.setOlderFormatQuestion(askToOpenOlderFormat);
    manager.setNoticeHandler(showNotice);
    manager.setQuestionHandler([](const platform::Notice& question) {
        // The answer is true only when OK is pressed; closing the box answers Cancel, which gives
        // false.
        return platform::messageBox(question.text, question.caption,
                                    {.icon = question.icon,
                                     .buttons = platform::MbButtons::OkCancel,
                                     .taskModal = true,
                                     .encoding = question.encoding}) == platform::MbResult::Ok;
    });
    services.exportRun = [&manager](const std::string& source, const std::string& destination) {
        return exportRun(manager, source, destination, showLoadBoxes);
    };
    services.loadedProduction = [&manager]() -> std::optional<ProductionInfo> {
        const model::Production* p = manager.production();
        if (!p)
            return std::nullopt;
        const model::Point size = p->getSize();
        // The production's size is narrowed to 16-bit fields for display.
        return ProductionInfo{static_cast<std::int16_t>(size.x), static_cast<std::int16_t>(size.y),
                              p->playCount()};
    };
    services.setDesignPath = [&manager](const std::string& path) { manager.setPath(path); };
    // One session at a time, kept (and served) until the window's services go or Play is pressed again.
    auto session = std::make_shared<std::unique_ptr<PlaySession>>();
    services.play = [session](const std::string& source) {
        // The previous session is destroyed before the new one is built.
        session->reset();
        *session = std::make_unique<PlaySession>(source, standardMovieExport(), bundledPlayerDir());
        (*session)->serveInBackground();
        return (*session)->url();
    };
    services.openBrowser = [](const std::string& url) { return openInBrowser(url); };
    return services;
}

} // namespace app

/*
 * Resolves where a movie goes and runs one export through a production manager. The destination is
 * made absolute and checked before any load. The design is loaded only when the manager holds
 * none. The warnings reported during the run are gathered into the report.
 */
#include "app/export/ExportRun.h"

#include "app/export/Destination.h"

#include "model/Production.h"
#include "platform/Diagnostics.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"
#include "swf/SwfProductionManager.h"

#include <filesystem>

namespace app {

std::string destinationPath(const std::string& source, const std::string& destination)
{
    // An empty destination is returned unchanged too.
    if (destination == swf::kStandardOutput || destination.empty())
        return destination;
    std::filesystem::path path(destination);
    std::error_code error;
    if (path.is_relative())
        path = std::filesystem::absolute(std::filesystem::path(source), error).parent_path() / path;
    // When the source cannot be made absolute, the destination is returned as it was given.
    return error ? destination : path.lexically_normal().string();
}

ExportReport exportRun(swf::SwfProductionManager& manager, const std::string& source,
                       const std::string& destination, const AfterLoad& afterLoad)
{
    // A manager that already holds this path keeps its production, so the load below is skipped.
    if (manager.path() != source) {
        manager.setProduction(nullptr);
        manager.setPath(source);
    }
    // Gathers the warnings reported while it lives; they are copied into the report at the end.
    platform::CollectedDiagnostics diagnostics;
    ExportReport report;
    report.destination = destinationPath(source, destination);
    const bool toFile = report.destination != swf::kStandardOutput;
    // Loading makes the design's folder the current one: the design's own path is taken first.
    std::error_code error;
    const std::string design = std::filesystem::absolute(source, error).string();
    if (toFile)
        checkDestination(report.destination, design);

    if (!manager.production()) {
        const model::LoadResult loaded = manager.open();
        if (afterLoad)
            afterLoad(loaded);
        // A failed load does not throw: the report comes back with written false and the failure
        // set.
        if (!loaded) {
            report.loadFailure = loaded.error();
            return report;
        }
    }
    // A player file may have been opened through its design file, which the movie must not replace.
    if (toFile && manager.path() != source)
        checkNotTheDesign(report.destination, manager.path());
    if (toFile && !platform::hasExtension(report.destination, ".swf"))
        platform::warning("the movie " + platform::quoted(report.destination) + " does not end in .swf");

    const swf::ExportFigures figures = manager.exportSwf(report.destination);
    report.written = figures.written;
    report.bytes = figures.bytes;
    report.scenes = figures.scenes;
    report.frames = figures.frames;
    report.warnings = diagnostics.warnings();
    return report;
}

} // namespace app

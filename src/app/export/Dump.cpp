/*
 * Loads one design or player file and writes its production as indented JSON to a stream, standard
 * output by default. The file's kind, and so the signature expected, comes from its extension
 * alone. The load's notices become warnings before the dump is written.
 */
#include "app/export/Dump.h"

#include "app/export/LoadFailure.h"
#include "model/JsonDump.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"
#include "ufos/Pobject.h"

#include <iostream>
#include <memory>

namespace app {

namespace {

bool isPlayerPath(const std::string& path)
{
    return platform::hasExtension(path, ".vmx");
}

} // namespace

int runDump(const std::string& path, std::ostream& out)
{
    const bool player = isPlayerPath(path);
    // Any path not ending in .vmx is loaded as a design file.
    const std::int32_t signature = player ? ufos::kPlayerSignature : ufos::kDesignSignature;
    // The process's manager when there is one; otherwise one for the dump.
    std::unique_ptr<model::ProductionManager> own;
    // Reuses the process's current manager when there is one; otherwise `own` keeps a fresh
    // manager alive only until this function returns.
    model::ProductionManager* manager = model::ProductionManager::currentManager();
    if (!manager) {
        own = std::make_unique<model::ProductionManager>();
        manager = own.get();
    }
    const model::LoadResult loaded = manager->loadFile(path, signature, false);
    if (!loaded) {
        platform::error("cannot dump " + platform::quoted(path) + ": " + loadFailureText(loaded.error()));
        return platform::kExitFailure;
    }
    for (const platform::Notice& notice : loaded->notices)
        platform::warning(platform::noticeLine(notice));
    // dump(2) indents each level by two spaces.
    out << model::dumpDocument(*loaded->production, signature, loaded->version).dump(2) << "\n";
    out.flush();
    // The stream's state after the flush decides the status, so a write that failed, such as one
    // to a closed pipe, exits with failure.
    return out ? platform::kExitSuccess : platform::kExitFailure;
}

int runDump(const std::string& path)
{
    return runDump(path, std::cout);
}

} // namespace app

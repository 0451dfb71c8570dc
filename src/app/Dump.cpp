/*
 * Prints a design or player file as JSON: runDump picks the file signature from the extension,
 * loads the file through a ProductionManager, then writes the dumped document to out, or a
 * one-line reason to err.
 */
#include "app/Dump.h"

#include "model/JsonDump.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "platform/Text.h"
#include "ufos/Pobject.h"

#include <iostream>
#include <memory>

namespace app {

namespace {

// True only when the text after the last dot is ".vmx" in any letter case and that dot follows the
// last slash: "a/b.VMX" is a player path, while "a.vmx/b" and "a/b" are read as designs.
bool isPlayerPath(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
           platform::equalsIgnoreCase(path.substr(dot), ".vmx");
}

// Failure::None, or any value not listed, falls through to the generic sentence at the end.
std::string failureText(const model::ProductionManager& manager, bool player)
{
    using Failure = model::ProductionManager::LoadFailure;
    const std::string version = std::to_string(manager.lastLoadVersion());
    switch (manager.lastLoadFailure()) {
    case Failure::CannotOpen:
        return "the file cannot be opened: " + manager.lastLoadError();
    case Failure::WrongExtension:
        return manager.lastLoadError();
    case Failure::NotDesignFile:
        return player ? "not a player file (no 0xCAFEBEEF header)"
                      : "not a design file (no 0xCAFEDE51 header)";
    case Failure::NewerFormat:
        return "newer format: version " + version + ", this program reads up to version 81";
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

} // namespace

int runDump(const std::string& path, std::ostream& out, std::ostream& err)
{
    const bool player = isPlayerPath(path);
    const std::int32_t signature = player ? ufos::kPlayerSignature : ufos::kDesignSignature;
    // The process's manager when there is one; otherwise one for the dump.
    std::unique_ptr<model::ProductionManager> own;
    // Reuses the process's manager when one exists; otherwise own holds a fresh one, destroyed
    // when runDump returns.
    model::ProductionManager* manager = model::ProductionManager::currentManager();
    if (!manager) {
        own = std::make_unique<model::ProductionManager>();
        manager = own.get();
    }
    // A load that reports success but leaves no production fails too, so production() is never
    // dereferenced when null.
    if (!manager->loadFile(path, signature, false) || !manager->production()) {
        err << "vemo2swf: " << path << ": " << failureText(*manager, player) << "\n";
        return 1;
    }
    out << model::dumpDocument(*manager->production(), signature, manager->lastLoadVersion()).dump(2) << "\n";
    out.flush();
    // Answers 1 when writing or flushing left the stream failed.
    return out ? 0 : 1;
}

int runDump(const std::string& path)
{
    return runDump(path, std::cout, std::cerr);
}

} // namespace app

/*
 * Finds a shared-library module near the executable, loads it, and hands the command to its entry
 * function. The places are tried in order and the first regular file wins. Each failure along the
 * way is reported and answered with a failure status rather than thrown.
 */
#include "app/launch/Modules.h"

#include "platform/DataDir.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/Printable.h"

#include <dlfcn.h>
#include <string>
#include <system_error>

namespace app {

std::vector<std::filesystem::path> modulePlaces(const std::filesystem::path& executable,
                                                std::string_view name)
{
    const std::string file = std::string(name) + ".so";
    // For /opt/v/bin/vemo2swf and name "x", the places are /opt/v/lib/vemo2swf/x.so first, then
    // /opt/v/bin/lib/vemo2swf/x.so.
    return {executable.parent_path().parent_path() / "lib" / "vemo2swf" / file,
            executable.parent_path() / "lib" / "vemo2swf" / file};
}

int runInModule(std::string_view name, const Command& command)
{
    std::vector<std::filesystem::path> places;
    try {
        // A system_error while finding the executable becomes an error message and a failure
        // status.
        places = modulePlaces(platform::executablePath(), name);
    } catch (const std::system_error& e) {
        platform::error(e.what());
        return platform::kExitFailure;
    }
    std::error_code ignored;
    const std::filesystem::path* found = nullptr;
    for (const std::filesystem::path& place : places)
        if (!found && std::filesystem::is_regular_file(place, ignored))
            found = &place;
    if (!found) {
        // The message names only the first place tried.
        platform::error("the part of the program that runs this mode is missing: no " +
                        platform::quoted(places.front().string()));
        return platform::kExitFailure;
    }
    // Loaded for the rest of the process: its code runs until the program ends.
    void* module = ::dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        platform::error("cannot load " + platform::quoted(found->string()) + ": " + ::dlerror());
        return platform::kExitFailure;
    }
    auto* entry = reinterpret_cast<ModuleEntry>(::dlsym(module, kModuleEntryName));
    // dlsym gives null for a library that lacks the entry symbol.
    if (!entry) {
        platform::error(platform::quoted(found->string()) + " is not a part of this program (it has no " +
                        kModuleEntryName + ")");
        return platform::kExitFailure;
    }
    // The entry's return value becomes the exit status.
    return entry(&command);
}

} // namespace app

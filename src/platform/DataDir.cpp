/*
 * Locates the data folder from the executable's path, read through /proc/self/exe, trying the
 * installed layout before the build-tree one.
 */
#include "platform/DataDir.h"

#include <system_error>

namespace platform {

std::filesystem::path executablePath()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::system_error(error, "cannot find the program's own file (/proc/self/exe)");
    return exe;
}

std::filesystem::path installedDataDir(const std::filesystem::path& executable)
{
    return executable.parent_path().parent_path() / kDataSubdir;
}

std::filesystem::path buildTreeDataDir(const std::filesystem::path& executable)
{
    return executable.parent_path() / kDataSubdir;
}

std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& executable)
{
    std::error_code error;
    // A path that cannot be examined counts as not a folder, since the error code is passed in and
    // never read.
    for (const std::filesystem::path& dir : {installedDataDir(executable), buildTreeDataDir(executable)}) {
        if (std::filesystem::is_directory(dir, error))
            return dir;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> dataDir()
{
    try {
        // An unreadable executable path means no data folder, rather than an exception for the
        // caller.
        return findDataDir(executablePath());
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::filesystem::path dataFile(const std::filesystem::path& relative)
{
    if (const std::optional<std::filesystem::path> dir = dataDir())
        return *dir / relative;
    try {
        return installedDataDir(executablePath()) / relative;
    } catch (const std::system_error&) {
        // Without the executable's path, the bare relative share/vemo2swf is used, which resolves
        // against the current directory.
        return std::filesystem::path(kDataSubdir) / relative;
    }
}

} // namespace platform

// Where the program's data lives (the font mapping file, the web player): found relative to the
// running executable, so an installed program and one in the build tree each use their own.
//   <prefix>/bin/vemo2swf       -> <prefix>/share/vemo2swf   (installed; also the test programs,
//                                                             one folder below the build tree's top)
//   <build>/vemo2swf            -> <build>/share/vemo2swf    (the build tree)
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The folder below the prefix that holds the data, as installed.
inline constexpr const char* kDataSubdir = "share/vemo2swf";

// The running program's file (/proc/self/exe). Throws std::system_error when it cannot be read.
std::filesystem::path executablePath();

// The places looked at for `executable`, in order: the folder beside its parent folder, then the
// folder beside it.
std::filesystem::path installedDataDir(const std::filesystem::path& executable);
std::filesystem::path buildTreeDataDir(const std::filesystem::path& executable);

// The first of those places that is a folder, or nothing.
std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& executable);

// The data folder of the running program, or nothing when it has none.
std::optional<std::filesystem::path> dataDir();

// A file of the data folder: `relative` inside the running program's data folder, or, when there is
// none, where an installed program would have it (so a message names a useful place).
std::filesystem::path dataFile(const std::filesystem::path& relative);

} // namespace platform

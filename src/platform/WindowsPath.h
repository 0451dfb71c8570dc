// File names written on Windows, found on this system as Windows would have found them: '\' and
// '/' both separate folders, a drive letter names another disk, and names match ignoring case.
// Names stored in design files are Windows-1252 bytes; the names on disk are UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A stored file name taken apart.
struct WindowsPath {
    enum class Root {
        Relative, // "images\pic.gif": relative to a folder
        Slash,    // "/home/shows/pic.gif": absolute on this system
        Windows,  // "C:\shows\pic.gif", "\shows\pic.gif", "\\server\share\pic.gif": another machine's disk
    };
    Root root = Root::Relative;
    // The folders and the name, without empty parts and "."; ".." remains only at the start of a
    // relative name (elsewhere it takes away the component before it).
    std::vector<std::string> components;
};

WindowsPath parseWindowsPath(std::string_view stored);

// A stored name in the file system's encoding: kept when it is already valid UTF-8 (plain ASCII
// included), else read as Windows-1252.
std::string storedNameToUtf8(std::string_view stored);

// Whether two names are the same letters ignoring case, as Windows compares file names: ASCII and
// the Windows-1252 letters (À to Þ, Š, Œ, Ž, Ÿ and their small forms). Each name is read as UTF-8
// when it is valid UTF-8, else as Windows-1252, so a stored name matches a name on disk.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// Follows the components down from folder ("" is the current directory). Each component is taken
// as stored, then in UTF-8, then as the first entry of the folder, in byte order, whose name is
// the same ignoring case; every component but the last must be a folder. Nothing when a component
// is not there. ".." goes to the parent folder.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& folder,
                                                      const std::vector<std::string>& components);

} // namespace platform

// Files the pages need on disk: the web player's folder copied into an output folder. (Pages
// themselves are written whole or not at all by platform::replaceFile.)
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace app {

// A page, or the player, could not be written; the message names the file and the system's reason.
class HtmlWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder the player is copied into, below an output's top folder.
inline constexpr const char* kPlayerFolder = "player";
// The player's loader script inside that folder.
inline constexpr const char* kPlayerScript = "ruffle.js";

// The program's own copy of the player (share/vemo2swf/player). Throws HtmlWriteError when the
// program was built or installed without it.
std::filesystem::path bundledPlayerDir();

// Copies the files of `playerSource` into `top`/player, replacing an older copy as a whole (laid out
// beside, then renamed into place), each with its original's modification time (so the compressed
// copies of the player's code stay as new as the code). Answers the folder.
std::filesystem::path copyPlayer(const std::filesystem::path& playerSource, const std::filesystem::path& top);

} // namespace app

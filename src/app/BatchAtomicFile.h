// Writing a small file so that readers see the old content or the new, never a part: a temporary file
// beside it, flushed to disk, renamed over it, and the folder flushed.
#pragma once

#include <filesystem>
#include <string_view>

namespace app {

// Throws std::runtime_error naming path and the system's reason; leaves no temporary file behind.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// Moves from over to (same file system) and flushes to's folder, so that the rename survives a crash.
// Throws std::runtime_error naming to and the system's reason.
void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace app

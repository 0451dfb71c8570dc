// Writing a finished movie to disk without ever leaving a half-written file at the destination.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace flash {

// Writes the parts one after the other as platform::replaceFileWith does: into a new file beside
// the destination, which takes its place once every byte is on disk (a link stays a link, an old
// movie's permissions are kept, a destination that is no regular file is refused). On any failure an
// existing file at path stays as it was, and WriteError names path and the reason.
void writeFileReplacing(const std::string& path, const std::vector<std::span<const std::uint8_t>>& parts);

} // namespace flash

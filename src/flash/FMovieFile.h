// Writing a finished movie to disk without ever leaving a half-written file at the destination.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace flash {

// Writes the parts one after the other into a new file in the destination's folder and renames it
// over path once every byte was written and the file closed cleanly. On any failure the temporary file
// is removed, an existing file at path stays as it was, and WriteError names path and the reason.
void writeFileReplacing(const std::string& path, const std::vector<std::span<const std::uint8_t>>& parts);

} // namespace flash

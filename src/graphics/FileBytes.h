// Reading a whole image file into memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace graphics {

// The file's bytes, or none when it cannot be opened or read. The buffer grows with what is read,
// so its size never comes from anything but the file's actual contents.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path);

} // namespace graphics

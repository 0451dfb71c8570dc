/*
 * Reads a whole file in 64 KiB chunks, appending what each read returns; failing to open or read
 * the file gives no bytes.
 */
#include "graphics/FileBytes.h"

#include <cstdio>
#include <memory>

namespace graphics {

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n < sizeof chunk)
            break;
    }
    // A short read ends the loop at end of file and on error alike; ferror tells which of the two
    // it was.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

} // namespace graphics

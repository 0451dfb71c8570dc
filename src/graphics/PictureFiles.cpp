#include "graphics/PictureFiles.h"

#include "platform/FileNames.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace graphics {

namespace {

struct Signature {
    const char* bytes;
    std::size_t size;
};

// The first bytes of each kind: JPEG's start of image, GIF's two versions, PNG's eight bytes, BMP's
// "BM" followed by a file size whose top byte is small (no picture is near 4 GB).
constexpr Signature kSignatures[] = {
    {"\xFF\xD8\xFF", 3},
    {"GIF87a", 6},
    {"GIF89a", 6},
    {"\x89PNG\r\n\x1A\n", 8},
};

} // namespace

bool isPictureFileName(std::string_view path)
{
    for (const char* extension : {".jpg", ".jpeg", ".jpe", ".gif", ".png", ".bmp"})
        if (platform::hasExtension(path, extension))
            return true;
    return false;
}

bool startsLikePicture(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    std::array<char, 8> start{};
    const std::size_t read = std::fread(start.data(), 1, start.size(), file.get());
    for (const Signature& s : kSignatures)
        if (read >= s.size && std::memcmp(start.data(), s.bytes, s.size) == 0)
            return true;
    return read >= 6 && start[0] == 'B' && start[1] == 'M' && static_cast<unsigned char>(start[5]) < 0x10;
}

} // namespace graphics

/*
 * Refuses a movie destination that would overwrite something that is not a movie, by throwing
 * platform::FileWriteError with the reason. checkDestination runs its checks in order: the
 * destination must be replaceable and not the design itself, must not be named as a design, and,
 * if it exists, must not be a design, player or picture file by its content or name. The
 * writability check comes last.
 */
#include "app/export/Destination.h"

#include "graphics/PictureFiles.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"
#include "ufos/Pobject.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace app {

namespace {

[[noreturn]] void refuse(const std::string& destination, const std::string& why)
{
    throw platform::FileWriteError("cannot write " + platform::quoted(destination) + ": " + why);
}

// Whether the file starts with the signature of a design or a player file.
bool startsLikeDesign(const std::string& path)
{
    // Passing fclose as the unique_ptr's deleter closes the file on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    std::array<unsigned char, 4> start{};
    // A file shorter than four bytes cannot carry a signature, so it counts as not a design.
    if (std::fread(start.data(), 1, start.size(), file.get()) != start.size())
        return false;
    // Reads the four bytes big-endian, so bytes 12 34 56 78 give 0x12345678, then casts to signed
    // to compare with the signature constants.
    const auto signature =
        static_cast<std::int32_t>(std::uint32_t{start[0]} << 24 | std::uint32_t{start[1]} << 16 |
                                  std::uint32_t{start[2]} << 8 | std::uint32_t{start[3]});
    return signature == ufos::kDesignSignature || signature == ufos::kPlayerSignature;
}

bool exists(const std::string& path)
{
    // A file counts as existing only when it opens for reading, so one that cannot be read counts
    // as absent here.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

void checkNotTheDesign(const std::string& destination, const std::string& design)
{
    if (platform::sameFile(destination, design))
        refuse(destination, "it is the design file itself");
}

void checkDestination(const std::string& destination, const std::string& design)
{
    platform::checkReplaceable(destination);
    checkNotTheDesign(destination, design);
    if (platform::isDesignFileName(destination))
        refuse(destination, "it is named as a design file");
    // The content checks apply only to a file that opens; the name check above also covers a
    // destination that does not exist yet.
    if (exists(destination)) {
        if (startsLikeDesign(destination))
            refuse(destination, "it is a design file");
        if (graphics::isPictureFileName(destination) || graphics::startsLikePicture(destination))
            refuse(destination, "it is a picture");
    }
    // This comes after every refusal, so a refused destination never reaches it.
    platform::checkWritable(destination);
}

} // namespace app

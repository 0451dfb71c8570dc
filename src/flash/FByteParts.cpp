/*
 * Sums the pieces' sizes and copies them one after another, so a caller can size one buffer with
 * byteSize and then fill it with copyTo.
 */
#include "flash/FByteParts.h"

#include <cstring>

namespace flash {

std::size_t FByteParts::byteSize() const
{
    std::size_t size = 0;
    for (const auto& part : parts_)
        size += part.size();
    return size;
}

void FByteParts::copyTo(std::uint8_t* destination) const
{
    for (const auto& part : parts_) {
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!part.empty())
            std::memcpy(destination, part.data(), part.size());
        destination += part.size();
    }
}

} // namespace flash

/*
 * Keeps a memory sink's bytes in one growing vector: put appends to the end, and patch overwrites
 * bytes already written.
 */
#include "flash/FByteSink.h"

#include <stdexcept>

namespace flash {

void FMemorySink::put(std::span<const std::uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void FMemorySink::patch(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    // Two comparisons instead of offset plus size, so the check cannot overflow; a patch that ends
    // exactly at the last byte is allowed.
    if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset)
        throw std::logic_error("a patch must lie within the bytes written");
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace flash

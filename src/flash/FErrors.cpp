/*
 * Builds the overflow messages and range-checks 64-bit values before narrowing them, so a cast
 * never silently wraps.
 */
#include "flash/FErrors.h"

namespace flash {

void throwOverflow(const std::string& what, std::int64_t value, const std::string& field)
{
    throw OverflowError(what + " " + std::to_string(value) + " does not fit " + field);
}

std::uint8_t checkedU8(std::int64_t value, const char* what)
{
    if (value < 0 || value > 0xFF)
        throwOverflow(what, value, "an unsigned 8-bit field");
    return static_cast<std::uint8_t>(value);
}

std::uint16_t checkedU16(std::int64_t value, const char* what)
{
    if (value < 0 || value > 0xFFFF)
        throwOverflow(what, value, "an unsigned 16-bit field");
    return static_cast<std::uint16_t>(value);
}

// For example, 40000 throws "<what> 40000 does not fit a signed 16-bit field".
std::int16_t checkedS16(std::int64_t value, const char* what)
{
    if (value < -32768 || value > 32767)
        throwOverflow(what, value, "a signed 16-bit field");
    return static_cast<std::int16_t>(value);
}

} // namespace flash

// The errors the SWF writer raises. A value that does not fit its field is a programming error in
// whoever built the movie: the export stops rather than write a file the player would misread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace flash {

// A value too large for the field the SWF format gives it; the message names the field and the value.
class OverflowError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The movie file could not be created or written; the message names the path and the reason.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws OverflowError "<what> <value> does not fit <field>".
[[noreturn]] void throwOverflow(const std::string& what, std::int64_t value, const std::string& field);

// The value itself when it fits, else OverflowError naming what it is.
std::uint8_t checkedU8(std::int64_t value, const char* what);
std::uint16_t checkedU16(std::int64_t value, const char* what);
std::int16_t checkedS16(std::int64_t value, const char* what);

} // namespace flash

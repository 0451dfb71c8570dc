// Text helpers: the design files hold Windows-1252 text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a Windows-1252 byte (undefined bytes map to themselves, as Windows does).
char32_t cp1252ToUnicode(unsigned char byte);

// Windows-1252 bytes as UTF-8.
std::string cp1252ToUtf8(std::string_view text);

// Case-insensitive comparison of ASCII letters, as the C library's stricmp.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// ASCII lower-case copy.
std::string toLowerAscii(std::string_view text);

} // namespace platform

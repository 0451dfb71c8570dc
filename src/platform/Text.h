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

// The length of the valid UTF-8 sequence that text starts with (1 to 4 bytes; no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when text is empty or does not start with one.
std::size_t utf8SequenceLength(std::string_view text);

// Whether every byte of text belongs to a valid UTF-8 sequence.
bool isValidUtf8(std::string_view text);

// Text that may hold bytes that are not UTF-8 (a file name from a Windows-1252 disk) as valid
// UTF-8: the valid sequences as they are, each other byte as the four characters \xNN (two
// upper-case hex digits): "Pr\xE9sentation.vmd".
std::string escapeStrayBytes(std::string_view text);

} // namespace platform

// Text helpers: the design files hold Windows-1252 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a Windows-1252 byte (undefined bytes map to themselves, as Windows does).
char32_t cp1252ToUnicode(unsigned char byte);

// Windows-1252 bytes as UTF-8.
std::string cp1252ToUtf8(std::string_view text);

// UTF-8 text as Windows-1252 bytes; a character that code page lacks, and a byte that is not valid
// UTF-8, becomes `missing`.
std::string utf8ToCp1252(std::string_view text, char missing = '?');

// The character of UTF-8 text that starts at `at`, and how many bytes it takes; nothing when the
// bytes there are not valid UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a value above U+10FFFF) or `at` is past the end.
struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
std::optional<Utf8Char> utf8CharAt(std::string_view text, std::size_t at);

// The code points of valid UTF-8, or nothing.
std::optional<std::u32string> decodeUtf8(std::string_view text);

// Case-insensitive comparison of ASCII letters, as the C library's stricmp.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// ASCII lower-case copy.
std::string toLowerAscii(std::string_view text);

} // namespace platform

#include "platform/Printable.h"

#include "platform/Text.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace platform {

namespace {

bool turnsDirection(char32_t c)
{
    // These are the left-to-right and right-to-left marks, the embeddings and overrides, and the
    // isolates.
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whether the character is shown as an escape.
bool isEscaped(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || turnsDirection(c);
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%0*X", prefix, digits, value);
    out += text;
}

void appendEscape(std::string& out, char32_t c)
{
    switch (c) {
    case U'\t':
        out += "\\t";
        return;
    case U'\n':
        out += "\\n";
        return;
    case U'\r':
        out += "\\r";
        return;
    default:
        // Every escaped character below 0x80 fits in two hex digits, and the others fit in four,
        // since the largest escaped code point is U+2069.
        if (c < 0x80)
            appendHex(out, "\\x", static_cast<unsigned>(c), 2);
        else
            appendHex(out, "\\u", static_cast<unsigned>(c), 4);
    }
}

// Writes text with its escapes; with `quoting`, backslashes and single quotes are escaped too.
// Answers whether anything was escaped.
bool escapeInto(std::string& out, std::string_view text, bool quoting)
{
    bool escaped = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Utf8Char> c = utf8CharAt(text, i);
        if (!c) {
            // An invalid byte is escaped alone and the walk resumes at the next byte, so one bad
            // byte never swallows its neighbours.
            appendHex(out, "\\x", static_cast<unsigned char>(text[i]), 2);
            escaped = true;
            ++i;
            continue;
        }
        if (isEscaped(c->codePoint)) {
            appendEscape(out, c->codePoint);
            escaped = true;
        } else if (quoting && (c->codePoint == U'\\' || c->codePoint == U'\'')) {
            out += '\\';
            out += static_cast<char>(c->codePoint);
        } else {
            out.append(text.substr(i, c->length));
        }
        i += c->length;
    }
    return escaped;
}

std::size_t characterLength(std::string_view text, std::size_t at)
{
    const std::optional<Utf8Char> c = utf8CharAt(text, at);
    return c ? c->length : 1;
}

} // namespace

std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    escapeInto(out, text, false);
    return out;
}

std::string quoted(std::string_view name)
{
    std::string plain;
    const bool escaped = escapeInto(plain, name, false);
    std::string out = "'";
    // A name with nothing escaped keeps its backslashes and quotes as they are, so it's.vmd is
    // quoted as 'it's.vmd'.
    if (escaped)
        escapeInto(out, name, true);
    else
        out += plain;
    return out + "'";
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i))
        ++count;
    return count;
}

std::string_view leadingCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n)
        end += characterLength(text, end);
    return text.substr(0, end);
}

std::string_view trailingCharacters(std::string_view text, std::size_t count)
{
    const std::size_t total = characterCount(text);
    // Asking for every character or more returns the whole text; otherwise the tail starts where
    // the first total − count characters end.
    if (count >= total)
        return text;
    return text.substr(leadingCharacters(text, total - count).size());
}

std::string numberText(double value)
{
    char text[400]; // the longest double written out in full
    // Fixed notation with no precision writes the shortest digits that read back exactly; if the
    // buffer proves too small, to_string's six decimals are the fallback.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

} // namespace platform

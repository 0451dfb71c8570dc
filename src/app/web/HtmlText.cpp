/*
 * Builds the small pieces of text the generated pages are made of: HTML-escaped text,
 * percent-encoded relative links, JavaScript string literals and the common start of a page's
 * head. pageStart relies on escapeHtml for the title and puts kGeneratorMark into every head. The
 * functions keep no state and may be called in any order.
 */
#include "app/web/HtmlText.h"

#include "platform/Printable.h"

#include <cstdio>

namespace app {

// The five replacements work on the output of platform::printable, not on the raw bytes. Reserving
// shown.size() is only a lower bound, since each replacement makes the text longer.
std::string escapeHtml(std::string_view text)
{
    const std::string shown = platform::printable(text);
    std::string out;
    out.reserve(shown.size());
    for (const char c : shown) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Bytes are read as unsigned, so a byte above 0x7F still gives two upper-case hex digits. A space
// gives "%20" and byte 0xE9 gives "%E9", while '/' and unreserved bytes pass unchanged.
std::string percentEncode(std::string_view path)
{
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved(byte) || c == '/') {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            out += hex;
        }
    }
    return out;
}

} // namespace

std::string relativeHref(const std::filesystem::path& from, const std::filesystem::path& target)
{
    // Both paths are made absolute and normalized before the comparison, so "a/./b" and "a/b"
    // agree. lexically_relative works on spelling alone, without asking the file system. From
    // folder /out/site to /out/player/load.js the result is "../player/load.js".
    const std::filesystem::path relative =
        std::filesystem::absolute(target).lexically_normal().lexically_relative(
            std::filesystem::absolute(from).lexically_normal());
    return percentEncode(relative.generic_string());
}

std::string jsString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '<':
            out += "\\u003c";
            break; // never "</script>"
        case '>':
            out += "\\u003e";
            break;
        case '&':
            out += "\\u0026";
            break;
        default:
            if (byte < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", byte);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string pageStart(std::string_view title)
{
    return "<!doctype html>\n"
           "<html lang=\"en\">\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
           std::string(kGeneratorMark) +
           "\n"
           "<link rel=\"icon\" href=\"data:,\">\n"
           "<title>" +
           escapeHtml(title) + "</title>\n";
}

} // namespace app

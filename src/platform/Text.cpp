/*
 * Converts between Windows-1252 bytes, Unicode code points and UTF-8, and folds ASCII case. Both
 * conversions go through cp1252ToUnicode's table. utf8ToCp1252 and decodeUtf8 read UTF-8 one
 * character at a time through utf8CharAt, so they agree on which bytes are valid.
 */
#include "platform/Text.h"

#include <iterator>

namespace platform {

namespace {
// Code points of the bytes 0x80 to 0x9F; the five undefined bytes keep their own value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

char32_t cp1252ToUnicode(unsigned char byte)
{
    // Only 0x80 to 0x9F need the table, indexed by the byte less 0x80; every other byte is its own
    // code point.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

std::string cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        char32_t cp = cp1252ToUnicode(static_cast<unsigned char>(ch));
        // Every code point cp1252ToUnicode answers is below 0x10000, so one to three bytes
        // suffice: byte 0xE9 becomes 0xC3 0xA9.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::optional<Utf8Char> utf8CharAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return Utf8Char{lead, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    // at is below text.size() here, so the subtraction cannot wrap.
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Indexed by length, the smallest value each length may carry: E0 80 80 builds 0, below 0x800,
    // and is refused as overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return Utf8Char{cp, length};
}

std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Utf8Char> c = utf8CharAt(text, i);
        if (!c)
            return std::nullopt;
        out.push_back(c->codePoint);
        i += c->length;
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text, char missing)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Utf8Char> c = utf8CharAt(text, i);
        if (!c) {
            out += missing;
            // An invalid byte costs one `missing` and decoding resumes at the next byte, so a
            // broken three-byte sequence can give up to three.
            ++i;
            continue;
        }
        i += c->length;
        char byte = missing;
        // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; any other is looked up
        // in the table and becomes 0x80 plus its index, or stays `missing` when absent.
        if (c->codePoint < 0x80 || (c->codePoint >= 0xA0 && c->codePoint <= 0xFF)) {
            byte = static_cast<char>(c->codePoint);
        } else {
            for (std::size_t k = 0; k < std::size(kHigh); ++k)
                if (kHigh[k] == c->codePoint)
                    byte = static_cast<char>(0x80 + k);
        }
        out += byte;
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // Only ASCII letters fold; bytes from 0x80 up must match exactly.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

std::string toLowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

} // namespace platform

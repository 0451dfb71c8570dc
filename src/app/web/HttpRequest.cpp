/*
 * Parses and checks the head of an HTTP/1.0 or HTTP/1.1 request. requestHeadEnd finds where a head
 * ends. parseRequestHead splits it into lines, reads the request line, decodes the path and
 * collects the header fields. At the first thing it does not accept, it stops with an HttpRefusal
 * of 400, 431 or 505. The case-insensitive comparison, trimming and comma-list helpers are shared
 * with the header lookups here and with the response code.
 */
#include "app/web/HttpRequest.h"

#include <algorithm>

namespace app {

namespace {

constexpr int kBadRequest = 400;
constexpr int kHeadTooLong = 431;
constexpr int kVersionNotSupported = 505;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The characters of a method or a field name.
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c))
        return true;
    // The other token characters are the listed punctuation marks. A space, ':', a control byte or
    // a byte above 0x7F makes the text not a token.
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// A field value: visible characters, blanks and bytes above ASCII; no other control character.
bool isFieldValue(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab is the only control byte allowed; bytes above 0x7F, read as unsigned, pass.
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The lines of a head, each without its line end ("\r\n" or "\n"); a CR anywhere else is an error.
std::optional<std::vector<std::string_view>> splitLines(std::string_view head)
{
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt; // requestHeadEnd gives whole lines only
        std::string_view line = head.substr(0, end);
        // Only a CR directly before the LF belongs to the line end. A CR left anywhere inside the
        // line makes the whole head broken, and parseRequestHead answers that with 400.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos)
            return std::nullopt;
        lines.push_back(line);
        head.remove_prefix(end + 1);
    }
    return lines;
}

// The path part of a request target: origin form ("/a/b?q"), absolute form
// ("http://host:port/a/b?q"); empty for "*" and an authority.
std::string_view targetPath(std::string_view target)
{
    for (std::string_view scheme : {"http://", "https://"}) {
        if (target.size() >= scheme.size() && equalsIgnoringCase(target.substr(0, scheme.size()), scheme)) {
            const std::size_t slash = target.find('/', scheme.size());
            target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
            break;
        }
    }
    if (target.empty() || target.front() != '/')
        return {};
    // The path stops at the first '?' or '#'; taking the min with npos keeps the whole rest when
    // neither occurs. A target such as "*" or "host:443" has no leading slash and gives an empty
    // path.
    return target.substr(0, std::min(target.find('?'), target.find('#')));
}

// A target: visible ASCII only.
bool isTarget(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

HttpRefusal refuse(int status, std::string reason)
{
    return HttpRefusal{status, std::move(reason)};
}

} // namespace

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> fieldListItems(std::string_view value)
{
    std::vector<std::string_view> items;
    // Each comma splits the value, and each piece is trimmed. Empty pieces are dropped, so "a,,b,"
    // gives the two items "a" and "b".
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view item = trimBlanks(value.substr(0, comma));
        if (!item.empty())
            items.push_back(item);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    return items;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string_view> HttpRequest::header(std::string_view name) const
{
    for (const HttpHeader& h : headers) {
        if (equalsIgnoringCase(h.name, name))
            return std::string_view(h.value);
    }
    return std::nullopt;
}

bool HttpRequest::keepAlive() const
{
    // The starting answer follows the version: HTTP/1.0 starts closed and 1.1 starts open. Every
    // Connection field is scanned. A "close" option anywhere returns false at once, while
    // "keep-alive" only clears the closed start. So "Connection: keep-alive, close" gives false.
    bool close = minorVersion == 0;
    for (const HttpHeader& h : headers) {
        if (!equalsIgnoringCase(h.name, "Connection"))
            continue;
        for (const std::string_view option : fieldListItems(h.value)) {
            if (equalsIgnoringCase(option, "close"))
                return false;
            if (equalsIgnoringCase(option, "keep-alive"))
                close = false;
        }
    }
    return !close;
}

bool HttpRequest::hasBody() const
{
    for (const HttpHeader& h : headers) {
        if (equalsIgnoringCase(h.name, "Transfer-Encoding"))
            return true;
        // A Content-Length made only of zeros ("0", "000") means no body. An empty value or any
        // other character counts as a body, so "5" and "abc" both give true.
        if (equalsIgnoringCase(h.name, "Content-Length") &&
            (h.value.empty() ||
             !std::all_of(h.value.begin(), h.value.end(), [](char c) { return c == '0'; })))
            return true; // a length, or something that is not a number: either way, not nothing
    }
    return false;
}

std::optional<std::size_t> requestHeadEnd(std::string_view bytes)
{
    // At each LF, the loop checks whether the next line is empty, allowing one CR before its LF.
    // For "GET / HTTP/1.1\r\n\r\n" the LF at 15 is followed by CR at 16 and LF at 17, which gives
    // 18.
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
        std::size_t next = at + 1;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n')
            return next + 1;
    }
    return std::nullopt;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // A '%' must be followed by two hex digits. "%2F" gives '/', while "%2" at the end or
        // "%zz" makes the whole text fail. A decoded byte may be anything, '/' and 0 included.
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            return std::nullopt;
        decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    return decoded;
}

std::variant<HttpRequest, HttpRefusal> parseRequestHead(std::string_view head)
{
    // The size is checked here too, because parseRequestHead is public and can be called without
    // takeRequest.
    if (head.size() > kMaxRequestHead)
        return refuse(kHeadTooLong, "the request head is too long");
    const std::optional<std::vector<std::string_view>> lines = splitLines(head);
    if (!lines)
        return refuse(kBadRequest, "a line of the request head is broken");
    auto line = lines->begin();
    while (line != lines->end() && line->empty()) // blank lines before a request are allowed
        ++line;
    if (line == lines->end())
        return refuse(kBadRequest, "the request has no request line");

    // method SP target SP HTTP/1.x
    const std::string_view requestLine = *line++;
    const std::size_t firstSpace = requestLine.find(' ');
    // Only the first two spaces split the line, and a line with fewer than two spaces is refused.
    // Any further space falls into the version, which then matches neither accepted form.
    const std::size_t secondSpace =
        firstSpace == std::string_view::npos ? firstSpace : requestLine.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos)
        return refuse(kBadRequest, "the request line is not \"METHOD TARGET HTTP/1.1\"");
    HttpRequest request;
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(secondSpace + 1);
    if (!isToken(method) || !isTarget(target))
        return refuse(kBadRequest, "the request line is not \"METHOD TARGET HTTP/1.1\"");
    if (version == "HTTP/1.1" || version == "HTTP/1.0") {
        // The version's last character is its minor digit, so "HTTP/1.0" gives 0 and keepAlive
        // starts closed.
        request.minorVersion = version.back() - '0';
    } else if (version.size() == 8 && version.substr(0, 5) == "HTTP/" && isDigit(version[5]) &&
               version[6] == '.' && isDigit(version[7])) {
        return refuse(kVersionNotSupported, "only HTTP/1.0 and HTTP/1.1 are spoken here");
    } else {
        return refuse(kBadRequest, "the request line is not \"METHOD TARGET HTTP/1.1\"");
    }
    request.method = method;
    request.target = target;
    const std::optional<std::string> path = percentDecode(targetPath(target));
    if (!path)
        return refuse(kBadRequest, "the request's path has a broken %-escape");
    request.path = *path;

    for (; line != lines->end(); ++line) {
        if (line->empty())
            break; // the blank line that ends the head
        // A line starting with a blank would continue the previous field over lines. Refusing it
        // keeps each field on exactly one line.
        if (line->front() == ' ' || line->front() == '\t')
            return refuse(kBadRequest, "a header field is folded over lines");
        const std::size_t colon = line->find(':');
        if (colon == std::string_view::npos || !isToken(line->substr(0, colon)))
            return refuse(kBadRequest, "a header field is not \"Name: value\"");
        const std::string_view value = trimBlanks(line->substr(colon + 1));
        if (!isFieldValue(value))
            return refuse(kBadRequest, "a header field's value holds control characters");
        // The count is checked before adding, so at most kMaxRequestHeaders fields are kept and
        // one more gives 431. Duplicate names are all kept, in order.
        if (request.headers.size() == kMaxRequestHeaders)
            return refuse(kHeadTooLong, "the request has too many header fields");
        request.headers.push_back({std::string(line->substr(0, colon)), std::string(value)});
    }
    return request;
}

} // namespace app

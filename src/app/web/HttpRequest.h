// The head of an HTTP/1.0 or HTTP/1.1 request as the local server reads it: the request line and the
// header fields, checked strictly enough that nothing ambiguous reaches the answers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method;   // as sent: methods are case-sensitive ("GET", "HEAD", ...)
    std::string target;   // as sent
    std::string path;     // the target's path, percent-decoded, without the query; empty for "*" and
                          // for an authority ("host:port", as CONNECT names one)
    int minorVersion = 1; // HTTP/1.0 or HTTP/1.1
    std::vector<HttpHeader> headers;

    // The value of the first field named `name` (letter case aside), or nothing.
    std::optional<std::string_view> header(std::string_view name) const;
    // Whether the connection may carry another request after the answer: HTTP/1.1 unless the client
    // says "Connection: close", HTTP/1.0 only when it says "Connection: keep-alive".
    bool keepAlive() const;
    // Whether a body follows the head (a Content-Length other than 0, or a Transfer-Encoding). The
    // server reads no bodies: it answers such a request and closes the connection.
    bool hasBody() const;
};

// A head this server does not take: the status to answer with and a few words on why.
struct HttpRefusal {
    int status = 400; // 400 malformed, 431 head too long, 505 another HTTP version
    std::string reason;
};

// The longest request head taken, blank line included; a longer one is refused with 431.
inline constexpr std::size_t kMaxRequestHead = std::size_t{16} * 1024;
// The most header fields in one head.
inline constexpr std::size_t kMaxRequestHeaders = 100;

// Where the head at the start of `bytes` ends (just past its blank line, CRLF or a bare LF), or
// nothing while it is incomplete.
std::optional<std::size_t> requestHeadEnd(std::string_view bytes);

// Reads a complete head (blank line included, as requestHeadEnd found it).
std::variant<HttpRequest, HttpRefusal> parseRequestHead(std::string_view head);

// `text` with each %XX replaced by its byte; nothing when a '%' is not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text);

// ASCII letter case aside.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// A field value without the blanks (spaces and tabs) around it.
std::string_view trimBlanks(std::string_view text);

// The items of a comma-separated field value ("gzip, br;q=0", "keep-alive, Upgrade"), each trimmed;
// empty ones left out.
std::vector<std::string_view> fieldListItems(std::string_view value);

} // namespace app

// An answer of the local server, and its head as it goes over the connection.
#pragma once

#include "app/web/HttpRequest.h"
#include "app/web/UniqueFd.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct HttpResponse {
    int status = 200;
    // The answer's fields; the server adds Content-Length, Date and Connection itself.
    std::vector<HttpHeader> headers;
    std::string body; // a body made in memory
    UniqueFd file;    // or a file whose first `fileSize` bytes are the body
    std::uint64_t fileSize = 0;

    void setHeader(std::string name, std::string value);
    std::optional<std::string_view> header(std::string_view name) const;
    std::uint64_t bodySize() const { return file ? fileSize : body.size(); }
};

// The reason phrase of a status the server gives ("Not Found"); "Unknown" for others.
std::string_view statusText(int status);

// Whether an answer with this status carries a body (not 1xx, 204 or 304).
bool statusHasBody(int status);

// The status line and fields of `response`, with Date (`now`), Content-Length, and "Connection:
// close" when the connection ends after it; the blank line included.
std::string responseHead(const HttpResponse& response, bool keepAlive, std::time_t now);

// A time as HTTP writes it: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string httpDate(std::time_t time);
// Reads that form back (the only one senders may use today); nothing for anything else.
std::optional<std::time_t> parseHttpDate(std::string_view text);

} // namespace app

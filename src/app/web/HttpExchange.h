// The exchanges on one connection of the local server, without the socket: the request at the front
// of what the client has sent is taken and answered, and the answer says whether the connection
// carries on. The server and the fuzz target drive the same steps.
#pragma once

#include "app/web/HttpRequest.h"
#include "app/web/HttpResponse.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace app {

struct HttpExchange {
    std::size_t consumed = 0; // bytes at the front of the buffer that the request took
    HttpResponse response;
    bool keepAlive = false; // the connection carries another request after this answer
    bool sendBody = true;   // false for HEAD, and for answers that have no body
};

using RequestHandler = std::function<HttpResponse(const HttpRequest&)>;

// Takes the request at the front of `buffered` (blank lines before it skipped) and answers it with
// `handle`; refusals (a broken or too long head) are answered here, and end the connection. Nothing
// while the buffer holds no complete head and is not yet too long for one.
std::optional<HttpExchange> takeRequest(std::string_view buffered, const RequestHandler& handle);

} // namespace app

/*
 * Turns the front of a connection's receive buffer into one answered exchange. requestHeadEnd
 * finds a complete head and parseRequestHead reads it. The response then comes either from a
 * refusal built here or from the caller's handler. The caller drops `consumed` bytes from its
 * buffer and calls again for the next request.
 */
#include "app/web/HttpExchange.h"

#include <algorithm>
#include <string>
#include <variant>

namespace app {

namespace {

HttpResponse refusal(const HttpRefusal& refused)
{
    HttpResponse response;
    response.status = refused.status;
    response.body = std::to_string(refused.status) + " " + refused.reason + "\n";
    response.setHeader("Content-Type", "text/plain; charset=utf-8");
    response.setHeader("X-Content-Type-Options", "nosniff");
    return response;
}

} // namespace

std::optional<HttpExchange> takeRequest(std::string_view buffered, const RequestHandler& handle)
{
    // Leading CR and LF bytes are skipped but still counted in `consumed`. A buffer holding only
    // line ends gives start == size, so the head search sees nothing.
    const std::size_t start = std::min(buffered.find_first_not_of("\r\n"), buffered.size());
    const std::optional<std::size_t> length = requestHeadEnd(buffered.substr(start));
    HttpExchange exchange;
    // Without a complete head, the caller may wait only while the buffer could still hold one.
    // Past kMaxRequestHead the whole buffer is consumed and refused with 431, and keepAlive stays
    // false.
    if (!length) {
        if (buffered.size() <= kMaxRequestHead)
            return std::nullopt;
        exchange.consumed = buffered.size();
        exchange.response = refusal({431, "the request head is too long"});
        return exchange;
    }
    exchange.consumed = start + *length;
    auto parsed = parseRequestHead(buffered.substr(start, *length));
    if (const HttpRefusal* refused = std::get_if<HttpRefusal>(&parsed)) {
        exchange.response = refusal(*refused);
        return exchange;
    }
    const HttpRequest& request = std::get<HttpRequest>(parsed);
    exchange.response = handle(request);
    // A body is never read: the connection ends after the answer rather than take it for a request.
    exchange.keepAlive = request.keepAlive() && !request.hasBody();
    exchange.sendBody = request.method != "HEAD" && statusHasBody(exchange.response.status);
    return exchange;
}

} // namespace app

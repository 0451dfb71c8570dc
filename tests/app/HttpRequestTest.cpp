// The local server's reading of requests and writing of answers, without sockets: request heads
// taken or refused, the exchanges of one connection (pipelined requests, bodies, HEAD), the coding
// a browser accepts, and HTTP dates.
#include <gtest/gtest.h>

#include "app/web/FolderResponder.h"
#include "app/web/HttpExchange.h"
#include "app/web/HttpRequest.h"
#include "app/web/HttpResponse.h"

#include <variant>

namespace {

TEST(HttpRequest, HeadsAreReadStrictly)
{
    const struct {
        const char* head;
        // A refusal value is the HTTP status expected from the parser.
        int refusal; // 0: taken
        const char* method;
        const char* path;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 0, "GET", "/"},
        {"GET /a%20b.swf?x=1 HTTP/1.1\r\n\r\n", 0, "GET", "/a b.swf"},
        {"GET /%2e%2e/secret HTTP/1.1\r\n\r\n", 0, "GET", "/../secret"},
        {"HEAD /show.swf HTTP/1.0\n\n", 0, "HEAD", "/show.swf"},
        {"\r\n\r\nGET /late HTTP/1.1\r\n\r\n", 0, "GET", "/late"},
        {"GET http://127.0.0.1:8000/p/q.html HTTP/1.1\r\n\r\n", 0, "GET", "/p/q.html"},
        {"GET http://127.0.0.1:8000 HTTP/1.1\r\n\r\n", 0, "GET", "/"},
        {"OPTIONS * HTTP/1.1\r\n\r\n", 0, "OPTIONS", ""},
        {"CONNECT 127.0.0.1:80 HTTP/1.1\r\n\r\n", 0, "CONNECT", ""},
        {"GET /x HTTP/1.1\r\nX:\r\n\r\n", 0, "GET", "/x"},
        {"GET /a%2 HTTP/1.1\r\n\r\n", 400, nullptr, nullptr},
        {"GET /a%zz HTTP/1.1\r\n\r\n", 400, nullptr, nullptr},
        {"GET /x HTTP/2.0\r\n\r\n", 505, nullptr, nullptr},
        {"GET /x HTTP/1.1 extra\r\n\r\n", 400, nullptr, nullptr},
        {"GET  /x HTTP/1.1\r\n\r\n", 400, nullptr, nullptr},
        {"GET /x\r\n\r\n", 400, nullptr, nullptr},
        {"G(T /x HTTP/1.1\r\n\r\n", 400, nullptr, nullptr},
        {"GET /x HTTX/1.1\r\n\r\n", 400, nullptr, nullptr},
        {"GET /\x01 HTTP/1.1\r\n\r\n", 400, nullptr, nullptr},
        {"GET /x HTTP/1.1\r\nNo colon\r\n\r\n", 400, nullptr, nullptr},
        {"GET /x HTTP/1.1\r\nName : v\r\n\r\n", 400, nullptr, nullptr},
        {"GET /x HTTP/1.1\r\nA: b\r\n folded\r\n\r\n", 400, nullptr, nullptr},
        {"GET /x HTTP/1.1\r\nA: b\rc\r\n\r\n", 400, nullptr, nullptr},
        {"GET /x HTTP/1.1\r\nA: b\x7f\r\n\r\n", 400, nullptr, nullptr},
        {"\r\n\r\n", 400, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const auto parsed = app::parseRequestHead(c.head);
        if (c.refusal) {
            ASSERT_TRUE(std::holds_alternative<app::HttpRefusal>(parsed));
            EXPECT_EQ(std::get<app::HttpRefusal>(parsed).status, c.refusal);
        } else {
            ASSERT_TRUE(std::holds_alternative<app::HttpRequest>(parsed))
                << std::get<app::HttpRefusal>(parsed).reason;
            EXPECT_EQ(std::get<app::HttpRequest>(parsed).method, c.method);
            EXPECT_EQ(std::get<app::HttpRequest>(parsed).path, c.path);
        }
    }
    std::string many = "GET / HTTP/1.1\r\n";
    // The loop runs to <=, so the head holds one field more than kMaxRequestHeaders, and that
    // gives 431.
    for (std::size_t i = 0; i <= app::kMaxRequestHeaders; ++i)
        many += "X-" + std::to_string(i) + ": y\r\n";
    const auto tooMany = app::parseRequestHead(many + "\r\n");
    ASSERT_TRUE(std::holds_alternative<app::HttpRefusal>(tooMany));
    EXPECT_EQ(std::get<app::HttpRefusal>(tooMany).status, 431);
}

TEST(HttpRequest, FieldsSayWhetherTheConnectionCarriesOnAndWhetherABodyFollows)
{
    const struct {
        const char* head;
        bool keepAlive;
        bool body;
    } cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", true, false},
        {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false, false},
        {"GET / HTTP/1.1\r\nconnection: Upgrade, CLOSE\r\n\r\n", false, false},
        {"GET / HTTP/1.0\r\n\r\n", false, false},
        {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true, false},
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", true, false},
        {"POST / HTTP/1.1\r\nContent-Length: 000\r\n\r\n", true, false},
        {"POST / HTTP/1.1\r\nContent-Length: 12\r\n\r\n", true, true},
        {"POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n", true, true},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const auto parsed = app::parseRequestHead(c.head);
        ASSERT_TRUE(std::holds_alternative<app::HttpRequest>(parsed));
        EXPECT_EQ(std::get<app::HttpRequest>(parsed).keepAlive(), c.keepAlive);
        EXPECT_EQ(std::get<app::HttpRequest>(parsed).hasBody(), c.body);
    }
}

TEST(HttpExchange, RequestsAreTakenOneAfterTheOtherAndRefusalsEndTheConnection)
{
    std::vector<std::string> asked;
    // The handler records each request it sees and always answers with the same body.
    const app::RequestHandler handler = [&](const app::HttpRequest& request) {
        asked.push_back(request.method + " " + request.path);
        app::HttpResponse response;
        response.body = "hello";
        return response;
    };
    // Two requests in one piece: the first taken alone, then the second.
    const std::string two = "GET /a HTTP/1.1\r\n\r\nHEAD /b HTTP/1.1\r\n\r\n";
    auto first = app::takeRequest(two, handler);
    ASSERT_TRUE(first);
    // consumed stops exactly where the next request begins, so the caller can drop that many bytes
    // and call again with the rest.
    EXPECT_EQ(first->consumed, two.find("HEAD"));
    EXPECT_TRUE(first->keepAlive);
    // A GET answer includes its body; a HEAD answer has the fields only.
    EXPECT_TRUE(first->sendBody);
    auto second = app::takeRequest(std::string_view(two).substr(first->consumed), handler);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->sendBody) << "HEAD: the fields only";
    EXPECT_EQ(asked, (std::vector<std::string>{"GET /a", "HEAD /b"}));

    const struct {
        std::string buffered;
        // A status of 0 means takeRequest returns nothing and waits for more bytes.
        int status; // 0: nothing yet
        bool keepAlive;
    } cases[] = {
        {"GET /a HTTP/1.1\r\nHost: x", 0, false},
        {"\r\n\r\n", 0, false},
        {std::string(app::kMaxRequestHead, 'a'), 0, false},
        {std::string(app::kMaxRequestHead + 1, 'a'), 431, false},
        {"GET /a HTTP/1.1\r\nX-Long: " + std::string(app::kMaxRequestHead, 'a') + "\r\n\r\n", 431, false},
        {"BROKEN\r\n\r\n", 400, false},
        {"POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 200, false},
        {"GET /a HTTP/1.0\r\n\r\n", 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffered.substr(0, 40));
        const auto exchange = app::takeRequest(c.buffered, handler);
        if (c.status == 0) {
            EXPECT_FALSE(exchange);
            continue;
        }
        ASSERT_TRUE(exchange);
        EXPECT_EQ(exchange->response.status, c.status);
        EXPECT_EQ(exchange->keepAlive, c.keepAlive);
    }
}

TEST(HttpResponse, TheHeadCarriesLengthDateAndTheConnectionsEnd)
{
    app::HttpResponse response;
    response.status = 404;
    response.body = "404 not found\n";
    response.setHeader("Content-Type", "text/plain");
    // The third argument is the Date in seconds since the epoch. Content-Length comes from the
    // body's 14 bytes, and false for keep-alive adds Connection: close.
    EXPECT_EQ(app::responseHead(response, false, 784111777),
              "HTTP/1.1 404 Not Found\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\nContent-Type: text/plain\r\n"
              "Content-Length: 14\r\nConnection: close\r\n\r\n");
    response.status = 304;
    // A 304 answer never carries a body, so its head has no length at all.
    EXPECT_EQ(app::responseHead(response, true, 0).find("Content-Length"), std::string::npos)
        << "a 304 has no body, and says no length";
}

TEST(HttpResponse, DatesAreWrittenAndReadInTheOneFormSendersUse)
{
    // Dates are written in GMT with a three-letter weekday and month. Reading a written date gives
    // back the same seconds.
    EXPECT_EQ(app::httpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(app::httpDate(1709251199), "Thu, 29 Feb 2024 23:59:59 GMT");
    EXPECT_EQ(app::parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    EXPECT_EQ(app::parseHttpDate(app::httpDate(1709251199)), 1709251199);
    // Only that one form is read. The older forms with dashes or without a comma, a zone other
    // than GMT, an unknown month, day 32, an empty string and junk all give no value.
    for (const char* wrong :
         {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 06 Nov 1994 08:49:37 UTC",
          "Sun, 06 Xyz 1994 08:49:37 GMT", "Sun, 32 Nov 1994 08:49:37 GMT", "", "x"})
        EXPECT_FALSE(app::parseHttpDate(wrong)) << wrong;
}

TEST(FolderResponder, TheCodingsABrowserAccepts)
{
    const struct {
        const char* acceptEncoding;
        bool gzip;
        bool br;
    } cases[] = {
        {"gzip, deflate, br, zstd", true, true},
        {"gzip", true, false},
        {"GZIP;q=0.5", true, false},
        {"x-gzip", true, false},
        {"br;q=1.0, gzip;q=0", false, true},
        {"gzip;q=0.000", false, false},
        {"*", true, true},
        {"*;q=0, gzip", true, false},
        {"identity", false, false},
        {"", false, false},
        {"gzipper", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acceptEncoding);
        EXPECT_EQ(app::acceptsCoding(c.acceptEncoding, "gzip"), c.gzip);
        EXPECT_EQ(app::acceptsCoding(c.acceptEncoding, "br"), c.br);
    }
}

} // namespace

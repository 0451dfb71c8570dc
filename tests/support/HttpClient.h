// A plain HTTP/1.1 client on one TCP connection to 127.0.0.1, for the tests of the local server: it
// sends exactly the bytes it is given and reads answers strictly, so that an answer that is not
// well-formed (status line, fields, a body of the length announced) fails the test.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpAnswer {
    int status = 0;
    std::string reason;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::size_t bytes = 0; // as they came over the connection, head included

    // The first field of that name (letter case aside), or nothing.
    std::optional<std::string> header(std::string_view name) const;
};

class HttpConnection {
public:
    // Connects to 127.0.0.1:`port`; connected() says whether it worked.
    explicit HttpConnection(int port);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // Sends all of `bytes`; false when the connection is gone.
    bool send(std::string_view bytes);
    // Reads one answer (without a body when it answers a HEAD request). Nothing when the connection
    // ended or `timeout` passed first, or the answer is not well-formed: error() says which.
    std::optional<HttpAnswer> read(bool answersHead = false,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Sends "GET path HTTP/1.1" with Host and the given extra field lines ("Name: value"), and
    // reads the answer.
    std::optional<HttpAnswer> get(const std::string& path, const std::vector<std::string>& fields = {});
    // Whether the server closes the connection (or resets it) within `timeout`, bytes it sends
    // before that aside.
    bool closedWithin(std::chrono::milliseconds timeout);

    const std::string& error() const { return error_; }
    // Every byte received on the connection so far.
    const std::string& received() const { return received_; }
    int port() const { return port_; }
    int fd() const { return fd_; }

private:
    // Reads more bytes into buffer_; false on the end of the connection, an error or the deadline.
    bool fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    int port_ = 0;
    std::string buffer_;
    std::string received_;
    std::string error_;
};

} // namespace testsupport

#include "support/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace testsupport {

namespace {

// Characters go through tolower as unsigned char, since tolower on a negative char is undefined;
// strings of different length never match.
bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::string> HttpAnswer::header(std::string_view name) const
{
    for (const auto& [n, v] : headers) {
        if (sameIgnoringCase(n, name))
            return v;
    }
    return std::nullopt;
}

HttpConnection::HttpConnection(int port) : port_(port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // A failed socket or connect leaves fd_ at -1, so connected() is false and read reports "not
    // connected". TCP_NODELAY sends each small request at once.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        fd_ = fd;
    } else {
        error_ = std::string("cannot connect: ") + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
    }
}

HttpConnection::~HttpConnection()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool HttpConnection::send(std::string_view bytes)
{
    while (!bytes.empty() && fd_ >= 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE. A
        // partial send drops what went out and loops for the rest.
        const ssize_t put = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            error_ = std::string("cannot send: ") + std::strerror(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return fd_ >= 0;
}

bool HttpConnection::fill(std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // One deadline serves every fill of a read, so the timeout bounds the whole answer, not
        // each chunk.
        if (left.count() <= 0) {
            error_ = "no answer in time";
            return false;
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char chunk[16384];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // A recv of 0 is an orderly close by the server; a negative one is a socket error.
        if (got <= 0) {
            error_ = got == 0 ? "the server closed the connection"
                              : std::string("cannot read: ") + std::strerror(errno);
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
        received_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<HttpAnswer> HttpConnection::read(bool answersHead, std::chrono::milliseconds timeout)
{
    error_.clear();
    if (fd_ < 0) {
        error_ = "not connected";
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t end = std::string::npos;
    // Reads until the blank line that ends the head; end is the offset of the first CRLF CRLF.
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill(deadline))
            return std::nullopt;
    }
    HttpAnswer answer;
    // The head keeps the CRLF of its last field, so every line, the last one included, ends in
    // CRLF for the loop below.
    const std::string head = buffer_.substr(0, end + 2);
    std::size_t lineStart = 0;
    std::size_t lineEnd = head.find("\r\n");
    // The status line must be "HTTP/1.1 ", three digits, a space and a reason. "HTTP/1.1 404 Not
    // Found" gives status 404 and reason "Not Found"; a line under 13 characters is rejected.
    const std::string statusLine = head.substr(0, lineEnd);
    // "HTTP/1.1 200 OK"
    if (statusLine.size() < 13 || statusLine.compare(0, 9, "HTTP/1.1 ") != 0 || statusLine[12] != ' ' ||
        std::from_chars(statusLine.data() + 9, statusLine.data() + 12, answer.status).ptr !=
            statusLine.data() + 12) {
        error_ = "malformed status line: " + statusLine;
        return std::nullopt;
    }
    answer.reason = statusLine.substr(13);
    for (lineStart = lineEnd + 2; lineStart < head.size(); lineStart = lineEnd + 2) {
        lineEnd = head.find("\r\n", lineStart);
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        const std::size_t colon = line.find(": ");
        // A field needs ": " after a non-empty name without blanks, so "Name:value" and " Name: v"
        // both fail. A CR or LF inside a line also fails.
        if (colon == std::string::npos || colon == 0 || line.find_first_of(" \t\r\n") < colon ||
            line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
            error_ = "malformed field: " + line;
            return std::nullopt;
        }
        answer.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    }
    // Drops the head and its blank line (end + 4 bytes); answer.bytes starts with that count and
    // later adds the body.
    buffer_.erase(0, end + 4);
    answer.bytes = end + 4;
    // Answers to HEAD and 1xx, 204 and 304 answers skip the body. Any other answer needs an
    // all-digit Content-Length, and exactly that many bytes are taken; the rest waits for the next
    // read.
    const bool hasBody = !answersHead && answer.status >= 200 && answer.status != 204 && answer.status != 304;
    const std::optional<std::string> length = answer.header("Content-Length");
    if (hasBody) {
        std::size_t size = 0;
        if (!length || std::from_chars(length->data(), length->data() + length->size(), size).ptr !=
                           length->data() + length->size()) {
            error_ = "an answer with a body but no Content-Length";
            return std::nullopt;
        }
        while (buffer_.size() < size) {
            if (!fill(deadline)) {
                error_ += " (in the middle of a body)";
                return std::nullopt;
            }
        }
        answer.body = buffer_.substr(0, size);
        buffer_.erase(0, size);
        answer.bytes += size;
    }
    return answer;
}

std::optional<HttpAnswer> HttpConnection::get(const std::string& path, const std::vector<std::string>& fields)
{
    // Host carries the port. Each extra field gets its CRLF here, and the final CRLF ends the
    // head.
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    for (const std::string& field : fields)
        request += field + "\r\n";
    if (!send(request + "\r\n"))
        return std::nullopt;
    return read();
}

bool HttpConnection::closedWithin(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Discards whatever arrives until fill fails. A close, a reset or any read error counts as
    // closed; only the deadline message means the connection stayed open.
    while (fill(deadline))
        buffer_.clear();
    return error_ != "no answer in time";
}

} // namespace testsupport

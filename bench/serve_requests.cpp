// The local server of --serve and --play on 127.0.0.1: requests for a small file one after the other
// on one kept-alive connection, beside their anchor, the same exchange of bytes with a bare echo
// server (the floor of a round trip on this machine); and a request on a new connection while 200
// clients hold connections open without finishing a request (idle, or half a request head).
#include <benchmark/benchmark.h>

#include "app/web/Serve.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSlowClients = 200;

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        std::abort();
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return fd;
}

void sendAll(int fd, const std::string& bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            std::abort();
        sent += static_cast<std::size_t>(n);
    }
}

// Reads one answer whose whole size (head and body) is `size` bytes.
void receive(int fd, std::size_t size, std::string& buffer)
{
    buffer.resize(size);
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = ::recv(fd, buffer.data() + got, size - got, 0);
        if (n <= 0)
            std::abort();
        got += static_cast<std::size_t>(n);
    }
}

// A served folder with a page the size of an index and a movie the size of the example's.
class ServedSite {
public:
    ServedSite() : root_(fs::temp_directory_path() / ("vemo-bench-serve-" + std::to_string(::getpid())))
    {
        fs::create_directories(root_);
        std::ofstream(root_ / "page.html") << std::string(1000, 'p');
        std::ofstream(root_ / "show.swf") << std::string(14658, 'm');
        server_ = std::make_unique<app::FolderServer>(root_);
        port_ = server_->bind(0);
        worker_ = std::thread([this] { server_->run(); });
    }
    ~ServedSite()
    {
        server_->stop();
        worker_.join();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    ServedSite(const ServedSite&) = delete;
    ServedSite& operator=(const ServedSite&) = delete;
    int port() const { return port_; }

    // The request for `path`, and the size of its whole answer.
    std::pair<std::string, std::size_t> exchange(const std::string& path) const
    {
        const std::string request =
            "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n";
        const int fd = connectTo(port_);
        sendAll(fd, request);
        std::string answer;
        char chunk[65536];
        std::size_t end = std::string::npos;
        std::size_t length = 0;
        for (;;) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                std::abort();
            answer.append(chunk, static_cast<std::size_t>(n));
            if (end == std::string::npos && (end = answer.find("\r\n\r\n")) != std::string::npos) {
                const std::size_t at = answer.find("Content-Length: ");
                length = std::stoul(answer.substr(at + 16));
            }
            if (end != std::string::npos && answer.size() >= end + 4 + length)
                break;
        }
        ::close(fd);
        return {request, end + 4 + length};
    }

private:
    fs::path root_;
    std::unique_ptr<app::FolderServer> server_;
    int port_ = 0;
    std::thread worker_;
};

void KeepAliveRequests(benchmark::State& state, const char* path)
{
    ServedSite site;
    const auto [request, size] = site.exchange(path);
    const int fd = connectTo(site.port());
    std::string buffer;
    for (auto _ : state) {
        sendAll(fd, request);
        receive(fd, size, buffer);
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The anchor: a server that answers every request with the same bytes the file's answer has,
// without looking at them.
void EchoRoundTrips(benchmark::State& state, const char* path)
{
    ServedSite site;
    const auto [request, size] = site.exchange(path);
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    std::thread echo([listener, requestSize = request.size(), answer = std::string(size, 'a')] {
        const int fd = ::accept(listener, nullptr, nullptr);
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::string in;
        for (;;) {
            receive(fd, requestSize, in);
            if (in[0] == 'Q')
                break;
            sendAll(fd, answer);
        }
        ::close(fd);
    });
    const int fd = connectTo(ntohs(address.sin_port));
    std::string buffer;
    for (auto _ : state) {
        sendAll(fd, request);
        receive(fd, size, buffer);
    }
    sendAll(fd, std::string(request.size(), 'Q'));
    echo.join();
    ::close(fd);
    ::close(listener);
    state.SetItemsProcessed(state.iterations());
}

// A new connection and one request, while kSlowClients connections are held open without a whole
// request: half of them idle, half with the first lines of a head.
void RequestBesideSlowClients(benchmark::State& state)
{
    ServedSite site;
    const auto [request, size] = site.exchange("/page.html");
    std::vector<int> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(connectTo(site.port()));
        if (i % 2)
            sendAll(slow.back(), "GET /page.html HTTP/1.1\r\nX-Slow: 1\r\n");
    }
    std::string buffer;
    for (auto _ : state) {
        const int fd = connectTo(site.port());
        sendAll(fd, request);
        receive(fd, size, buffer);
        ::close(fd);
    }
    for (const int fd : slow)
        ::close(fd);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(EchoRoundTrips, page, "/page.html")->UseRealTime();
BENCHMARK_CAPTURE(KeepAliveRequests, page, "/page.html")->UseRealTime();
BENCHMARK_CAPTURE(EchoRoundTrips, movie, "/show.swf")->UseRealTime();
BENCHMARK_CAPTURE(KeepAliveRequests, movie, "/show.swf")->UseRealTime();
// A few seconds at most: the slow clients' heads are closed after ServeLimits::headTime.
BENCHMARK(RequestBesideSlowClients)->UseRealTime()->Iterations(500);

#include "app/web/Serve.h"
#include "platform/Printable.h"

#include "app/web/HttpExchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <thread>
#include <unordered_map>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// After an answer that ends the connection, what the client still sends is read and dropped for a
// while, so that closing with unread bytes does not reset the connection before the answer arrives.
constexpr std::chrono::seconds kLingerTime{2};
constexpr std::size_t kLingerBytes = std::size_t{1} << 20;
// How often deadlines are looked at.
constexpr std::chrono::milliseconds kSweepInterval{250};
// How long accepting rests when the process has no descriptor left and no connection to close.
constexpr std::chrono::milliseconds kAcceptRest{100};
// A file up to this size goes out in one write with its head; a larger one in chunks of kChunk.
constexpr std::size_t kSmallBody = std::size_t{64} * 1024;
constexpr std::size_t kChunk = std::size_t{256} * 1024;
constexpr std::size_t kReadSize = std::size_t{16} * 1024;
constexpr int kAcceptsPerWake = 64;
constexpr int kEventsPerWait = 64;
constexpr int kInternalServerError = 500;

std::string systemReason(int error)
{
    return std::strerror(error);
}

struct Connection {
    enum class State {
        Reading,   // waiting for (the rest of) a request head
        Writing,   // sending an answer
        Lingering, // answered for the last time; reading what still comes until the client closes
    };
    UniqueFd socket;
    State state = State::Reading;
    std::string in;       // received, not yet taken as a request
    std::string out;      // to send: an answer's head, a body made in memory, a chunk of a file
    std::size_t sent = 0; // of `out`
    UniqueFd file;        // the rest of a file body, sent after `out`
    std::uint64_t fileOffset = 0;
    std::uint64_t fileEnd = 0;
    bool keepAlive = true;
    bool requestStarted = false; // a byte of the next request has arrived
    bool clientDone = false;     // the client closed its side: what it sent is answered, then the end
    std::uint32_t interest = 0;  // the epoll events asked for
    std::size_t lingered = 0;
    Clock::time_point waitingSince; // of the current wait for a request
    Clock::time_point deadline;
    bool dead = false;
};

} // namespace

struct FolderServer::Impl {
    Impl(std::filesystem::path servedRoot, const ServeLimits& servedLimits)
        : root(std::move(servedRoot)), limits(servedLimits)
    {
    }

    std::filesystem::path root;
    ServeLimits limits;
    UniqueFd listener;
    UniqueFd events{::epoll_create1(EPOLL_CLOEXEC)};
    UniqueFd wake{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    std::unordered_map<int, Connection> connections;
    bool accepting = true;
    Clock::time_point acceptAgain;

    void loop();
    void acceptConnections(Clock::time_point now);
    bool closeLongestWaiting();
    void handle(Connection& connection, std::uint32_t happened, Clock::time_point now);
    void readRequests(Connection& connection, Clock::time_point now);
    void linger(Connection& connection);
    void carryOn(Connection& connection, Clock::time_point now);
    void startAnswer(Connection& connection, HttpExchange exchange, Clock::time_point now);
    bool readFilePart(Connection& connection, std::uint64_t size);
    bool send(Connection& connection, Clock::time_point now);
    void finishAnswer(Connection& connection, Clock::time_point now);
    void sweep(Clock::time_point now);
    void want(Connection& connection, std::uint32_t interest);
    HttpResponse answer(const HttpRequest& request) const;
};

void FolderServer::Impl::loop()
{
    epoll_event listen{};
    listen.events = EPOLLIN;
    listen.data.fd = listener.get();
    epoll_event stop{};
    stop.events = EPOLLIN;
    stop.data.fd = wake.get();
    if (::epoll_ctl(events.get(), EPOLL_CTL_ADD, listener.get(), &listen) != 0 ||
        ::epoll_ctl(events.get(), EPOLL_CTL_ADD, wake.get(), &stop) != 0)
        throw ServeError("cannot wait for connections: " + systemReason(errno));
    Clock::time_point nextSweep = Clock::now() + kSweepInterval;
    std::array<epoll_event, kEventsPerWait> ready{};
    for (;;) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now());
        const int count = ::epoll_wait(events.get(), ready.data(), static_cast<int>(ready.size()),
                                       static_cast<int>(std::max<long long>(0, wait.count())));
        if (count < 0 && errno != EINTR)
            throw ServeError("the server stopped unexpectedly: " + systemReason(errno));
        const Clock::time_point now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const int fd = ready[static_cast<std::size_t>(i)].data.fd;
            if (fd == wake.get())
                return;
            if (fd == listener.get()) {
                acceptConnections(now);
                continue;
            }
            const auto found = connections.find(fd);
            if (found == connections.end())
                continue;
            handle(found->second, ready[static_cast<std::size_t>(i)].events, now);
            if (found->second.dead)
                connections.erase(found);
        }
        if (now >= nextSweep) {
            sweep(now);
            nextSweep = now + kSweepInterval;
        }
    }
}

void FolderServer::Impl::acceptConnections(Clock::time_point now)
{
    for (int accepted = 0; accepted < kAcceptsPerWake; ++accepted) {
        const int fd = ::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if ((errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) &&
                closeLongestWaiting())
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors with nothing to close: rest, rather than be woken at once again.
                ::epoll_ctl(events.get(), EPOLL_CTL_DEL, listener.get(), nullptr);
                accepting = false;
                acceptAgain = now + kAcceptRest;
            }
            return;
        }
        if (connections.size() >= limits.maxConnections)
            closeLongestWaiting();
        const int yes = 1;
        // Answers go out as soon as they are written, never held back for the client's
        // acknowledgement of the previous segment.
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        Connection& connection = connections[fd];
        connection.socket.reset(fd);
        connection.waitingSince = now;
        connection.deadline = now + limits.headTime;
        want(connection, EPOLLIN);
        if (connection.interest == 0)
            connections.erase(fd);
    }
}

bool FolderServer::Impl::closeLongestWaiting()
{
    auto longest = connections.end();
    for (auto c = connections.begin(); c != connections.end(); ++c) {
        if (c->second.state != Connection::State::Writing &&
            (longest == connections.end() || c->second.waitingSince < longest->second.waitingSince))
            longest = c;
    }
    if (longest == connections.end())
        return false;
    connections.erase(longest);
    return true;
}

void FolderServer::Impl::handle(Connection& connection, std::uint32_t happened, Clock::time_point now)
{
    if (connection.state == Connection::State::Writing) {
        if ((happened & EPOLLERR) != 0) {
            connection.dead = true;
            return;
        }
        if (send(connection, now))
            carryOn(connection, now);
        return;
    }
    if (connection.state == Connection::State::Lingering) {
        linger(connection);
        return;
    }
    readRequests(connection, now);
}

void FolderServer::Impl::readRequests(Connection& connection, Clock::time_point now)
{
    std::array<char, kReadSize> buffer{};
    while (connection.in.size() <= kMaxRequestHead) {
        const ssize_t got = ::recv(connection.socket.get(), buffer.data(), buffer.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got == 0) {
            connection.clientDone = true;
            break;
        }
        if (got < 0) {
            connection.dead = true;
            return;
        }
        if (!connection.requestStarted) {
            connection.requestStarted = true;
            connection.deadline = now + limits.headTime; // the whole head, however slowly it trickles in
        }
        connection.in.append(buffer.data(), static_cast<std::size_t>(got));
    }
    carryOn(connection, now);
}

void FolderServer::Impl::linger(Connection& connection)
{
    std::array<char, kReadSize> buffer{};
    for (;;) {
        const ssize_t got = ::recv(connection.socket.get(), buffer.data(), buffer.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        connection.lingered += got > 0 ? static_cast<std::size_t>(got) : 0;
        if (got <= 0 || connection.lingered > kLingerBytes) {
            connection.dead = true;
            return;
        }
    }
}

// Answers the requests that have arrived whole, one after the other, until one cannot be sent
// at once or none is left.
void FolderServer::Impl::carryOn(Connection& connection, Clock::time_point now)
{
    while (!connection.dead && connection.state == Connection::State::Reading) {
        std::optional<HttpExchange> exchange =
            takeRequest(connection.in, [this](const HttpRequest& request) { return answer(request); });
        if (!exchange) {
            if (connection.clientDone)
                connection.dead = true;
            else
                want(connection, EPOLLIN);
            return;
        }
        connection.in.erase(0, exchange->consumed);
        exchange->keepAlive = exchange->keepAlive && !connection.clientDone;
        startAnswer(connection, std::move(*exchange), now);
        if (!send(connection, now))
            return;
    }
}

HttpResponse FolderServer::Impl::answer(const HttpRequest& request) const
{
    try {
        return answerFolderRequest(root, request);
    } catch (const std::exception&) {
        HttpResponse response;
        response.status = kInternalServerError;
        response.body = "500 this request could not be answered\n";
        response.setHeader("Content-Type", "text/plain; charset=utf-8");
        return response;
    }
}

void FolderServer::Impl::startAnswer(Connection& connection, HttpExchange exchange, Clock::time_point now)
{
    HttpResponse& response = exchange.response;
    connection.keepAlive = exchange.keepAlive;
    connection.out = responseHead(response, exchange.keepAlive, std::time(nullptr));
    connection.sent = 0;
    connection.state = Connection::State::Writing;
    connection.deadline = now + limits.sendTime;
    if (!exchange.sendBody)
        return;
    if (!response.file) {
        connection.out += response.body;
        return;
    }
    connection.file = std::move(response.file);
    connection.fileOffset = 0;
    connection.fileEnd = response.fileSize;
    if (response.fileSize <= kSmallBody && !readFilePart(connection, connection.fileEnd))
        connection.dead = true;
}

// Reads the next `size` bytes of the body's file behind what is left to send.
bool FolderServer::Impl::readFilePart(Connection& connection, std::uint64_t size)
{
    const std::size_t part =
        static_cast<std::size_t>(std::min(size, connection.fileEnd - connection.fileOffset));
    const std::size_t kept = connection.out.size();
    connection.out.resize(kept + part);
    std::size_t got = 0;
    while (got < part) {
        const ssize_t n = ::pread(connection.file.get(), connection.out.data() + kept + got, part - got,
                                  static_cast<off_t>(connection.fileOffset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) // the file shrank under the answer: the length it promised cannot be kept
            return false;
        got += static_cast<std::size_t>(n);
    }
    connection.fileOffset += part;
    return true;
}

// Sends what it can without waiting; true when the answer has gone out whole (and the connection
// is reading or lingering again), false while it waits to send more or when the connection ended.
bool FolderServer::Impl::send(Connection& connection, Clock::time_point now)
{
    while (!connection.dead) {
        if (connection.sent == connection.out.size()) {
            if (connection.fileOffset == connection.fileEnd) {
                finishAnswer(connection, now);
                return true;
            }
            connection.out.clear();
            connection.sent = 0;
            if (!readFilePart(connection, kChunk))
                connection.dead = true;
            continue;
        }
        const ssize_t put = ::send(connection.socket.get(), connection.out.data() + connection.sent,
                                   connection.out.size() - connection.sent, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            want(connection, EPOLLOUT);
            return false;
        }
        if (put <= 0) {
            connection.dead = true;
            return false;
        }
        connection.sent += static_cast<std::size_t>(put);
        connection.deadline = now + limits.sendTime;
    }
    return false;
}

void FolderServer::Impl::finishAnswer(Connection& connection, Clock::time_point now)
{
    connection.file.reset();
    connection.fileOffset = 0;
    connection.fileEnd = 0;
    std::string().swap(connection.out);
    connection.sent = 0;
    if (!connection.keepAlive) {
        ::shutdown(connection.socket.get(), SHUT_WR);
        connection.state = Connection::State::Lingering;
        connection.deadline = now + kLingerTime;
        want(connection, EPOLLIN);
        return;
    }
    connection.state = Connection::State::Reading;
    connection.requestStarted = false;
    connection.waitingSince = now;
    connection.deadline = now + limits.idleTime;
    want(connection, EPOLLIN);
}

void FolderServer::Impl::sweep(Clock::time_point now)
{
    if (!accepting && now >= acceptAgain) {
        epoll_event listen{};
        listen.events = EPOLLIN;
        listen.data.fd = listener.get();
        accepting = ::epoll_ctl(events.get(), EPOLL_CTL_ADD, listener.get(), &listen) == 0;
        acceptAgain = now + kAcceptRest;
    }
    for (auto c = connections.begin(); c != connections.end();) {
        Connection& connection = c->second;
        if (now < connection.deadline) {
            ++c;
            continue;
        }
        if (connection.state == Connection::State::Reading && connection.requestStarted) {
            // Half a request when its time is up: say so, as far as the socket takes it at once.
            static constexpr std::string_view kTimeout =
                "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(connection.socket.get(), kTimeout.data(), kTimeout.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        c = connections.erase(c);
    }
}

void FolderServer::Impl::want(Connection& connection, std::uint32_t interest)
{
    if (connection.interest == interest)
        return;
    epoll_event event{};
    event.events = interest;
    event.data.fd = connection.socket.get();
    const int operation = connection.interest == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    if (::epoll_ctl(events.get(), operation, connection.socket.get(), &event) != 0) {
        connection.dead = true;
        return;
    }
    connection.interest = interest;
}

FolderServer::FolderServer(const std::filesystem::path& root, const ServeLimits& limits)
{
    std::error_code error;
    root_ = std::filesystem::canonical(root, error);
    if (error)
        throw ServeError("cannot serve " + platform::quoted(root.string()) + ": " + error.message());
    if (!std::filesystem::is_directory(root_, error))
        throw ServeError("cannot serve " + platform::quoted(root.string()) + ": it is not a folder");
    impl_ = std::make_unique<Impl>(root_, limits);
    if (!impl_->events || !impl_->wake)
        throw ServeError("cannot serve " + platform::quoted(root.string()) + ": " + systemReason(errno));
}

FolderServer::~FolderServer() = default;

int FolderServer::bind(int port)
{
    const auto failure = [port](int error) {
        return ServeError("cannot listen on " + std::string(kServeHost) + ":" + std::to_string(port) + ": " +
                          systemReason(error));
    };
    UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener)
        throw failure(errno);
    // Only the quick reuse of a port just closed; never SO_REUSEPORT, which would let a second
    // server share a port in use.
    const int yes = 1;
    ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, kServeHost, &address.sin_addr);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), SOMAXCONN) != 0)
        throw failure(errno);
    socklen_t length = sizeof address;
    if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw failure(errno);
    impl_->listener = std::move(listener);
    port_ = ntohs(address.sin_port);
    return port_;
}

void FolderServer::run()
{
    if (!impl_->listener)
        throw ServeError("the server was not given a port");
    try {
        impl_->loop();
    } catch (...) {
        impl_->connections.clear();
        throw;
    }
    impl_->connections.clear();
}

void FolderServer::stop()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(impl_->wake.get(), &one, sizeof one);
}

std::string FolderServer::url(const std::string& relative) const
{
    return "http://" + std::string(kServeHost) + ":" + std::to_string(port_) + "/" + relative;
}

void serveUntilInterrupted(FolderServer& server)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    sigaddset(&stopSignals, SIGUSR1); // the server thread's own end
    sigset_t previous;
    // Blocked before the server's thread starts, so it inherits it and only sigwait sees them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    const pthread_t waiter = pthread_self();
    std::string failure;
    std::thread worker([&] {
        try {
            server.run();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        pthread_kill(waiter, SIGUSR1);
    });
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    worker.join();
    // A SIGUSR1 still pending from the worker is taken before the old mask comes back.
    const struct timespec none = {0, 0};
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, SIGUSR1);
    while (sigtimedwait(&own, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!failure.empty())
        throw ServeError(failure);
}

} // namespace app

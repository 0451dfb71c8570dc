// Serves a folder over HTTP on this computer only (127.0.0.1), for the pages of --html and --play:
// browsers run the web player only from pages they fetched over HTTP.
//
// One thread answers every connection (an event loop), so clients that are slow or idle on purpose
// hold no worker; ServeLimits bounds what each may take.
#pragma once

#include "app/web/FolderResponder.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace app {

// The loopback address every server of this program listens on, and nothing else.
inline constexpr const char* kServeHost = "127.0.0.1";

struct ServeLimits {
    // A request's head must arrive whole within this, from its first byte (or from the connection's
    // start): a client that sends it a line at a time is closed then.
    std::chrono::milliseconds headTime{std::chrono::seconds(10)};
    // A kept-alive connection waiting for its next request is closed after this.
    std::chrono::milliseconds idleTime{std::chrono::seconds(5)};
    // An answer the client does not read on for this long is abandoned.
    std::chrono::milliseconds sendTime{std::chrono::seconds(30)};
    // Beyond this many connections, the one that has waited longest for a request is closed to make
    // room for a new one.
    std::size_t maxConnections = 512;
};

class ServeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A server of one folder (see FolderResponder.h for its answers).
class FolderServer {
public:
    // Throws ServeError when `root` is not a readable folder.
    explicit FolderServer(const std::filesystem::path& root, const ServeLimits& limits = {});
    ~FolderServer();
    FolderServer(const FolderServer&) = delete;
    FolderServer& operator=(const FolderServer&) = delete;

    // Listens on 127.0.0.1:`port` (0: a free port the system picks). Answers the port. Throws
    // ServeError when the port cannot be had.
    int bind(int port);
    // Answers requests until stop() (from any thread; a stop before run makes run return at once).
    // Throws ServeError when it cannot run.
    void run();
    void stop();

    int port() const { return port_; }
    const std::filesystem::path& root() const { return root_; }
    // http://127.0.0.1:PORT/ followed by `relative` (a link, as relativeHref makes them).
    std::string url(const std::string& relative = "") const;

private:
    struct Impl;
    std::filesystem::path root_;
    int port_ = 0;
    std::unique_ptr<Impl> impl_;
};

// Runs `server` (bound already) until the process receives SIGINT (Ctrl-C), SIGTERM or SIGHUP, then
// stops it. Throws ServeError when the server could not run.
void serveUntilInterrupted(FolderServer& server);

} // namespace app

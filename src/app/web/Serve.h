// Serves a folder over HTTP on this computer only (127.0.0.1), for the pages of --html and --play:
// browsers run the web player only from pages they fetched over HTTP.
//
// One thread answers every connection (an event loop), so clients that are slow or idle on purpose
// hold no worker: a request head must arrive whole within kHeadTime, a kept-alive connection is
// closed after kIdleTime without a request, an answer that makes no progress for kSendTime is
// abandoned, and beyond kMaxConnections the connection that has waited longest for a request is
// closed to make room.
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

inline constexpr std::chrono::seconds kHeadTime{10};
inline constexpr std::chrono::seconds kIdleTime{5};
inline constexpr std::chrono::seconds kSendTime{30};
inline constexpr std::size_t kMaxConnections = 512;

class ServeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A server of one folder (see FolderResponder.h for its answers).
class FolderServer {
public:
    // Throws ServeError when `root` is not a readable folder.
    explicit FolderServer(const std::filesystem::path& root);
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

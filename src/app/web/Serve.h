// Serves a folder over HTTP on this computer only (127.0.0.1), for the pages of --html and --play:
// browsers run the web player only from pages they fetched over HTTP.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

// The loopback address every server of this program listens on, and nothing else.
inline constexpr const char* kServeHost = "127.0.0.1";

class ServeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Content-Type for a file, by its extension (letter case aside): application/wasm for the
// player's code, application/x-shockwave-flash for movies, ...; application/octet-stream otherwise.
std::string contentTypeFor(const std::filesystem::path& file);

// Where a request's (decoded) path leads inside `root` (an absolute, canonical folder).
struct Resolved {
    enum Kind {
        File,      // `path` is a regular file inside root
        Folder,    // `path` is a folder inside root (the request named it with a final '/')
        Redirect,  // a folder named without its final '/': send the browser to `location`
        Forbidden, // the path leaves root ("..", or a link that points outside)
        NotFound,
    };
    Kind kind = NotFound;
    std::filesystem::path path;
    std::string location;
};
Resolved resolveRequestPath(const std::filesystem::path& root, std::string_view requestPath);

// A server of one folder. Requests for a folder get its index.html, or a list of what it holds.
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
    // Answers requests until stop() (from another thread). Throws ServeError when it cannot run.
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

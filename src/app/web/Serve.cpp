#include "app/web/Serve.h"

#include "app/web/HtmlText.h"

#include <httplib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace app {

namespace {

std::string lowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// `inner` is `outer` or below it (both canonical).
bool inside(const std::filesystem::path& outer, const std::filesystem::path& inner)
{
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *o != *i)
            return false;
    }
    return true;
}

// Seconds a kept-alive connection may idle, and a request may take to arrive: short, so that
// stopping never waits long for a browser's open connection.
constexpr time_t kIdleSeconds = 2;

std::string listingHtml(const std::filesystem::path& folder, const std::string& requestPath)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        names.push_back(entry.is_directory(error) ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    std::string html = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       escapeHtml(requestPath) + "</title>\n</head>\n<body>\n<h1>" + escapeHtml(requestPath) +
                       "</h1>\n<ul>\n";
    for (const std::string& name : names) {
        const bool folderName = name.back() == '/';
        const std::string href =
            relativeHref("/", "/" + (folderName ? name.substr(0, name.size() - 1) : name));
        html += "<li><a href=\"" + escapeHtml(href + (folderName ? "/" : "")) + "\">" + escapeHtml(name) +
                "</a></li>\n";
    }
    return html + "</ul>\n</body>\n</html>\n";
}

void sendFile(const std::filesystem::path& file, httplib::Response& response)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (error || !*in) {
        response.status = 403;
        response.set_content("cannot read this file\n", "text/plain; charset=utf-8");
        return;
    }
    response.set_content_provider(
        static_cast<std::size_t>(size), contentTypeFor(file),
        [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::vector<char> buffer(std::min<std::size_t>(length, std::size_t{64} * 1024));
            in->clear();
            in->seekg(static_cast<std::streamoff>(offset));
            in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize got = in->gcount();
            return got > 0 && sink.write(buffer.data(), static_cast<std::size_t>(got));
        });
}

} // namespace

std::string contentTypeFor(const std::filesystem::path& file)
{
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".wasm", "application/wasm"},
        {".swf", "application/x-shockwave-flash"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".csv", "text/csv; charset=utf-8"},
        {".xml", "application/xml"},
    };
    const auto found = types.find(lowerAscii(file.extension().string()));
    return found == types.end() ? "application/octet-stream" : found->second;
}

Resolved resolveRequestPath(const std::filesystem::path& root, std::string_view requestPath)
{
    Resolved result;
    if (requestPath.empty() || requestPath.front() != '/' ||
        requestPath.find('\0') != std::string_view::npos) {
        result.kind = Resolved::NotFound;
        return result;
    }
    std::filesystem::path candidate = root;
    std::size_t start = 1;
    while (start <= requestPath.size()) {
        std::size_t end = requestPath.find('/', start);
        if (end == std::string_view::npos)
            end = requestPath.size();
        const std::string_view segment = requestPath.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".")
            continue;
        if (segment == ".." || segment.find('\\') != std::string_view::npos) {
            result.kind = Resolved::Forbidden;
            return result;
        }
        if (segment.front() == '.') // the hidden files of half-written pages and players
            return result;
        candidate /= std::string(segment);
    }
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(candidate, error);
    if (error)
        return result; // missing (or a link to nothing)
    if (!inside(root, real)) {
        result.kind = Resolved::Forbidden;
        return result;
    }
    if (std::filesystem::is_directory(real, error)) {
        if (requestPath.back() != '/') {
            result.kind = Resolved::Redirect;
            result.location = relativeHref("/", std::string(requestPath)) + "/";
            if (result.location.front() != '/')
                result.location.insert(0, "/");
            return result;
        }
        result.kind = Resolved::Folder;
        result.path = real;
        return result;
    }
    if (std::filesystem::is_regular_file(real, error)) {
        result.kind = Resolved::File;
        result.path = real;
    }
    return result;
}

struct FolderServer::Impl {
    httplib::Server http;
};

FolderServer::FolderServer(const std::filesystem::path& root) : impl_(std::make_unique<Impl>())
{
    std::error_code error;
    root_ = std::filesystem::canonical(root, error);
    if (error)
        throw ServeError("cannot serve \"" + root.string() + "\": " + error.message());
    if (!std::filesystem::is_directory(root_, error))
        throw ServeError("cannot serve \"" + root.string() + "\": it is not a folder");

    httplib::Server& http = impl_->http;
    http.set_keep_alive_timeout(kIdleSeconds);
    http.set_read_timeout(kIdleSeconds, 0);
    http.set_payload_max_length(std::size_t{64} * 1024); // requests carry no bodies worth the name
    // The library's default also sets SO_REUSEPORT, which lets a second server take a port that is
    // in use and share its requests; only the quick reuse of a port just closed is wanted.
    http.set_socket_options([](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        const Resolved where = resolveRequestPath(root_, request.path);
        response.set_header("Cache-Control", "no-cache");
        response.set_header("X-Content-Type-Options", "nosniff");
        switch (where.kind) {
        case Resolved::File:
            sendFile(where.path, response);
            return;
        case Resolved::Folder: {
            std::error_code ignored;
            if (std::filesystem::is_regular_file(where.path / "index.html", ignored)) {
                sendFile(where.path / "index.html", response);
            } else {
                response.set_content(listingHtml(where.path, request.path), "text/html; charset=utf-8");
            }
            return;
        }
        case Resolved::Redirect:
            response.set_redirect(where.location, 301);
            return;
        case Resolved::Forbidden:
            response.status = 403;
            response.set_content("403 this path leaves the folder being served\n",
                                 "text/plain; charset=utf-8");
            return;
        case Resolved::NotFound:
            break;
        }
        response.status = 404;
        response.set_content("404 not found\n", "text/plain; charset=utf-8");
    });
    // Requests that match no handler (another method, a path the router does not take).
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            response.set_content(std::to_string(response.status) + "\n", "text/plain; charset=utf-8");
    });
}

FolderServer::~FolderServer()
{
    stop();
}

int FolderServer::bind(int port)
{
    errno = 0;
    const int got = port == 0 ? impl_->http.bind_to_any_port(kServeHost)
                              : (impl_->http.bind_to_port(kServeHost, port) ? port : -1);
    if (got <= 0) {
        const std::string reason = errno ? std::strerror(errno) : "the port is taken or not allowed";
        throw ServeError("cannot listen on " + std::string(kServeHost) + ":" + std::to_string(port) + ": " +
                         reason);
    }
    port_ = got;
    return port_;
}

void FolderServer::run()
{
    if (port_ == 0)
        throw ServeError("the server was not given a port");
    if (!impl_->http.listen_after_bind() && impl_->http.is_running())
        throw ServeError("the server stopped unexpectedly");
}

void FolderServer::stop()
{
    if (impl_ && impl_->http.is_running())
        impl_->http.stop();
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
    // Blocked before the server's threads start, so they inherit it and only sigwait sees them.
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

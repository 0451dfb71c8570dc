/*
 * Answers HTTP requests by serving the files of one folder to a browser on the same computer.
 * answerFolderRequest checks the method and the Host header, then resolveRequestPath maps the URL
 * path onto the folder segment by segment, refusing '..', backslashes and hidden names, and
 * canonicalizes the result so links cannot lead outside the root. A file goes to fileAnswer, which
 * prefers a current precompressed sibling the client accepts and sets ETag and Last-Modified so an
 * unchanged file costs a 304. A folder gets its index.html or a generated listing. File bodies are
 * handed over as an open descriptor with its size rather than read into memory, and every answer
 * carries nosniff.
 */
#include "app/web/FolderResponder.h"

#include "app/web/HtmlText.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace app {

namespace {

constexpr int kOk = 200;
constexpr int kMovedPermanently = 301;
constexpr int kNotModified = 304;
constexpr int kBadRequest = 400;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;
constexpr int kMethodNotAllowed = 405;

// Every answer may be kept, but must be checked with the server before it is used again: a movie
// exported anew shows at once, and what did not change costs a 304.
constexpr const char* kCacheControl = "no-cache";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kHtmlType = "text/html; charset=utf-8";

// Lowers ASCII letters only, byte by byte and regardless of locale: ".PNG" becomes ".png" for the
// type lookup.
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

// Plain-text body of the status number and a short reason, such as "404 not found" and a newline.
HttpResponse textAnswer(int status, const std::string& text)
{
    HttpResponse response;
    response.status = status;
    response.body = std::to_string(status) + " " + text + "\n";
    response.setHeader("Content-Type", kTextType);
    return response;
}

// Requests are meant for this computer's own address: a page elsewhere whose host name was made to
// lead here (DNS rebinding) names its own host, and gets nothing. Requests without Host pass.
bool addressedHere(const HttpRequest& request)
{
    const std::optional<std::string_view> host = request.header("Host");
    if (!host)
        return true;
    // A bracketed IPv6 literal keeps everything through ']', any other host drops its ':port', so
    // "localhost:8080" gives "localhost"; a '[' with no ']' leaves an empty name, since npos + 1
    // wraps to 0, and is refused.
    std::string_view name = *host;
    if (!name.empty() && name.front() == '[') {
        name = name.substr(0, name.find(']') + 1);
    } else {
        name = name.substr(0, name.find(':'));
    }
    // Only the IPv4 loopback literal and localhost in any letter case are accepted.
    return name == "127.0.0.1" || equalsIgnoringCase(name, "localhost");
}

std::string listingHtml(const std::filesystem::path& folder, const std::string& requestPath)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code form of the iterator yields an empty loop rather than an exception when the
    // folder cannot be read; an entry whose is_directory check fails is listed as a file.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Hidden names are left out, as resolveRequestPath refuses segments starting with '.'.
        if (name.empty() || name[0] == '.')
            continue;
        names.push_back(entry.is_directory(error) ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    std::string html = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       escapeHtml(requestPath) + "</title>\n</head>\n<body>\n<h1>" + escapeHtml(requestPath) +
                       "</h1>\n<ul>\n";
    for (const std::string& name : names) {
        // Folder names carry a trailing '/' from above; it is taken off before the href is built
        // and put back after, so the link ends in '/' and needs no redirect.
        const bool folderName = name.back() == '/';
        const std::string href =
            relativeHref("/", "/" + (folderName ? name.substr(0, name.size() - 1) : name));
        html += "<li><a href=\"" + escapeHtml(href + (folderName ? "/" : "")) + "\">" + escapeHtml(name) +
                "</a></li>\n";
    }
    return html + "</ul>\n</body>\n</html>\n";
}

// A regular file opened for reading, with what fstat says of it.
struct OpenFile {
    UniqueFd fd;
    struct stat status {};
};

// Opens `file` if it is a regular file (never waiting on a pipe, never following a final link).
std::optional<OpenFile> openRegular(const std::filesystem::path& file)
{
    // O_NONBLOCK keeps open from waiting on a FIFO, O_NOFOLLOW fails on a final symbolic link,
    // O_CLOEXEC keeps the descriptor from child processes, and anything fstat does not call a
    // regular file is refused.
    OpenFile open;
    open.fd.reset(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!open.fd || ::fstat(open.fd.get(), &open.status) != 0 || !S_ISREG(open.status.st_mode))
        return std::nullopt;
    return open;
}

// The whole modification time in nanoseconds, so two changes within one second still compare as
// different.
long long nanoseconds(const struct timespec& time)
{
    constexpr long long kNanosecondsPerSecond = 1000000000;
    return static_cast<long long>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

// A strong validator of the bytes sent: their file's size and change time, and the coding.
std::string entityTag(const struct stat& status, std::string_view coding)
{
    // Hex size, a dash, hex modification nanoseconds, then a dash and the coding only when there
    // is one: a 1234-byte gzip copy gives "4d2-<hex ns>-gzip", quotes included.
    char tag[64];
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%.*s\"", static_cast<unsigned long long>(status.st_size),
                  static_cast<unsigned long long>(nanoseconds(status.st_mtim)), coding.empty() ? "" : "-",
                  static_cast<int>(coding.size()), coding.data());
    return tag;
}

// If-None-Match: "*" or a list of tags, each maybe weak ("W/..."); compared without the weakness.
bool tagListMatches(std::string_view list, std::string_view tag)
{
    // Each listed item is compared exactly once any W/ is dropped, so W/"4d2-..." matches the
    // strong tag "4d2-...".
    for (std::string_view item : fieldListItems(list)) {
        if (item == "*")
            return true;
        if (item.substr(0, 2) == "W/")
            item.remove_prefix(2);
        if (item == tag)
            return true;
    }
    return false;
}

// Whether the client's copy (as its conditional fields describe it) is still the current one.
bool clientCopyCurrent(const HttpRequest& request, const std::string& tag, std::time_t modified)
{
    // If-None-Match, when present, decides alone and If-Modified-Since is not consulted; an
    // unparseable date counts as not current, and the comparison is in whole seconds, as HTTP
    // dates hold.
    if (const std::optional<std::string_view> tags = request.header("If-None-Match"))
        return tagListMatches(*tags, tag);
    if (const std::optional<std::string_view> since = request.header("If-Modified-Since")) {
        const std::optional<std::time_t> time = parseHttpDate(*since);
        return time && modified <= *time;
    }
    return false;
}

HttpResponse fileAnswer(const std::filesystem::path& file, const HttpRequest& request)
{
    std::optional<OpenFile> chosen = openRegular(file);
    // A file that vanished, cannot be opened or is no longer regular gets 403 rather than 404.
    if (!chosen)
        return textAnswer(kForbidden, "this file cannot be read");
    std::string_view coding;
    bool hasCopies = false;
    const std::optional<std::string_view> accepted = request.header("Accept-Encoding");
    // A sibling named by the file plus a coding's suffix counts only when it is at least as new as
    // the file; the first accepted current one in kPrecompressedCodings order is chosen, and later
    // copies still set hasCopies.
    for (const PrecompressedCoding& c : kPrecompressedCodings) {
        std::optional<OpenFile> copy = openRegular(file.string() + std::string(c.suffix));
        if (!copy || nanoseconds(copy->status.st_mtim) < nanoseconds(chosen->status.st_mtim))
            continue; // none, or older than the file: made before the file changed
        hasCopies = true;
        if (coding.empty() && accepted && acceptsCoding(*accepted, c.name)) {
            chosen = std::move(copy);
            coding = c.name;
        }
    }
    HttpResponse response;
    const std::string tag = entityTag(chosen->status, coding);
    response.setHeader("ETag", tag);
    response.setHeader("Last-Modified", httpDate(chosen->status.st_mtim.tv_sec));
    response.setHeader("Cache-Control", kCacheControl);
    // Vary is sent whenever a current copy exists, even if none was chosen, because another
    // Accept-Encoding could get different bytes for the same URL.
    if (hasCopies)
        response.setHeader("Vary", "Accept-Encoding");
    // A 304 keeps the validators and Cache-Control but gets no type, encoding or file.
    if (clientCopyCurrent(request, tag, chosen->status.st_mtim.tv_sec)) {
        response.status = kNotModified;
        return response;
    }
    response.status = kOk;
    // The type comes from the requested name, not the copy's suffix, so a gzip copy of a .js file
    // is still sent as text/javascript.
    response.setHeader("Content-Type", contentTypeFor(file));
    if (!coding.empty())
        response.setHeader("Content-Encoding", std::string(coding));
    response.fileSize = static_cast<std::uint64_t>(chosen->status.st_size);
    response.file = std::move(chosen->fd);
    return response;
}

} // namespace

std::string contentTypeFor(const std::filesystem::path& file)
{
    // Built once on first use; anything unlisted, including a name with no extension, is
    // application/octet-stream.
    static const std::map<std::string, std::string> types = {
        {".html", kHtmlType},
        {".htm", kHtmlType},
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
        {".txt", kTextType},
        {".csv", "text/csv; charset=utf-8"},
        {".xml", "application/xml"},
        {".gz", "application/gzip"},
    };
    const auto found = types.find(lowerAscii(file.extension().string()));
    return found == types.end() ? "application/octet-stream" : found->second;
}

Resolved resolveRequestPath(const std::filesystem::path& root, std::string_view requestPath)
{
    Resolved result;
    // A path must start with '/' and hold no NUL byte.
    if (requestPath.empty() || requestPath.front() != '/' ||
        requestPath.find('\0') != std::string_view::npos) {
        result.kind = Resolved::NotFound;
        return result;
    }
    std::filesystem::path candidate = root;
    std::size_t start = 1;
    // Walks the segments between slashes; `<=` lets a last segment without a trailing slash in,
    // and empty or '.' segments are skipped, so "/a//b/" adds a, then b.
    while (start <= requestPath.size()) {
        std::size_t end = requestPath.find('/', start);
        if (end == std::string_view::npos)
            end = requestPath.size();
        const std::string_view segment = requestPath.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".")
            continue;
        // '..' and any segment holding a backslash are refused before the filesystem is consulted.
        if (segment == ".." || segment.find('\\') != std::string_view::npos) {
            result.kind = Resolved::Forbidden;
            return result;
        }
        if (segment.front() == '.') // the hidden files of half-written pages and players
            return result;
        candidate /= std::string(segment);
    }
    std::error_code error;
    // canonical follows every link and fails when the target is missing, so what is checked below
    // is where the file really is.
    const std::filesystem::path real = std::filesystem::canonical(candidate, error);
    if (error)
        return result; // missing (or a link to nothing)
    // A link inside the folder that points outside it is caught here even though no segment was
    // '..'.
    if (!inside(root, real)) {
        result.kind = Resolved::Forbidden;
        return result;
    }
    if (std::filesystem::is_directory(real, error)) {
        // A folder asked for without its trailing slash is redirected, so relative links in its
        // page resolve inside it; the Location gets a leading '/' when relativeHref gives none.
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
    // Anything else that exists, such as a device or socket, keeps the result as it was made.
    if (std::filesystem::is_regular_file(real, error)) {
        result.kind = Resolved::File;
        result.path = real;
    }
    return result;
}

bool acceptsCoding(std::string_view acceptEncoding, std::string_view coding)
{
    // A match by name wins over '*' whatever their order, and among repeats of one name the last
    // counts; with no match the coding is not accepted, so "*;q=0, br" accepts br but not gzip.
    std::optional<bool> byName;
    std::optional<bool> byStar;
    for (std::string_view item : fieldListItems(acceptEncoding)) {
        const std::size_t semicolon = item.find(';');
        const std::string_view name = trimBlanks(item.substr(0, semicolon));
        bool wanted = true;
        if (semicolon != std::string_view::npos) {
            // "q=0", "q=0.0", "q=0.000" refuse the coding; any other weight takes it.
            std::string_view weight = trimBlanks(item.substr(semicolon + 1));
            if (weight.size() >= 2 && (weight[0] == 'q' || weight[0] == 'Q') && weight[1] == '=') {
                weight.remove_prefix(2);
                // Any digit other than 0 in the weight takes the coding: "q=0.001" takes it,
                // "q=0.000" refuses it.
                wanted = weight.find_first_not_of("0.") != std::string_view::npos;
            }
        }
        if (equalsIgnoringCase(name, coding) || (coding == "gzip" && equalsIgnoringCase(name, "x-gzip")))
            byName = wanted;
        else if (name == "*")
            byStar = wanted;
    }
    return byName.value_or(byStar.value_or(false));
}

HttpResponse answerFolderRequest(const std::filesystem::path& root, const HttpRequest& request)
{
    HttpResponse response;
    // Checks run in this order, so a wrong method is reported even for a foreign Host, and HEAD
    // gets the same answer as GET here.
    if (request.method != "GET" && request.method != "HEAD") {
        response = textAnswer(kMethodNotAllowed, "only GET and HEAD are answered here");
        response.setHeader("Allow", kAllowedMethods);
    } else if (!addressedHere(request)) {
        response = textAnswer(kForbidden, "this server answers requests for 127.0.0.1 and localhost only");
    } else if (request.path.empty()) {
        response = textAnswer(kBadRequest, "the request names no path");
    } else {
        const Resolved where = resolveRequestPath(root, request.path);
        switch (where.kind) {
        case Resolved::File:
            response = fileAnswer(where.path, request);
            break;
        case Resolved::Folder: {
            std::error_code ignored;
            // An index.html is served as a file with its validators; otherwise a listing is built
            // afresh, and since it has no ETag or Last-Modified it is sent in full every time.
            if (std::filesystem::is_regular_file(where.path / "index.html", ignored)) {
                response = fileAnswer(where.path / "index.html", request);
            } else {
                response.body = listingHtml(where.path, request.path);
                response.setHeader("Content-Type", kHtmlType);
                response.setHeader("Cache-Control", kCacheControl);
            }
            break;
        }
        case Resolved::Redirect:
            // 301 lets browsers remember the address with its slash.
            response = textAnswer(kMovedPermanently, "this folder's address ends with '/'");
            response.setHeader("Location", where.location);
            break;
        case Resolved::Forbidden:
            response = textAnswer(kForbidden, "this path leaves the folder being served");
            break;
        case Resolved::NotFound:
            response = textAnswer(kNotFound, "not found");
            break;
        }
    }
    // Set on every answer, errors included, so browsers keep to the declared Content-Type instead
    // of guessing one.
    response.setHeader("X-Content-Type-Options", "nosniff");
    return response;
}

} // namespace app

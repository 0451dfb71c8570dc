// The answers of the local server for one folder: its files (a compressed copy made beforehand when
// the browser takes one, with validators, so that a revisit costs a 304 and no bytes), lists of its
// folders, redirects, and the refusals (paths that leave the folder, methods other than GET/HEAD).
#pragma once

#include "app/web/HttpRequest.h"
#include "app/web/HttpResponse.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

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

// A compressed copy of a file lies beside it, named with the coding's suffix ("ruffle.js.gz"), and
// is sent in its place to a browser that accepts the coding, while it is at least as new as the file.
struct PrecompressedCoding {
    std::string_view name;   // as Accept-Encoding and Content-Encoding name it
    std::string_view suffix; // of the copy's file name
};
inline constexpr std::array<PrecompressedCoding, 2> kPrecompressedCodings = {
    {{"br", ".br"}, {"gzip", ".gz"}}};

// Whether an Accept-Encoding value takes `coding` (by name or "*", with a weight above 0).
bool acceptsCoding(std::string_view acceptEncoding, std::string_view coding);

// The methods the server answers; others get 405 with this as their Allow field.
inline constexpr const char* kAllowedMethods = "GET, HEAD";

// The answer to `request` for the folder `root` (absolute and canonical). A file's answer carries it
// open; a HEAD request gets the same answer as a GET, which the server sends without its body.
HttpResponse answerFolderRequest(const std::filesystem::path& root, const HttpRequest& request);

} // namespace app

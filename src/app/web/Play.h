// Playing a design in the browser: the design exported into a fresh temporary folder with its page
// and the player, that folder served on 127.0.0.1, the page opened in the desktop's browser, and the
// folder removed again when playing ends.
#pragma once

#include "app/web/Serve.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace app {

// Writes the movie of `design` to `movie` (absolute paths). Answers "" when it did, or why the design
// could not be loaded; throws when the movie cannot be written.
using MovieExport = std::function<std::string(const std::string& design, const std::string& movie)>;

// The command line's export: a production manager of its own and the export run; what loading
// repaired is said as warnings.
MovieExport standardMovieExport();

class PlaySession {
public:
    // Exports `design` into a new folder in the system's temporary folder ($TMPDIR, else /tmp),
    // writes its page, copies the player from `playerSource` and listens on 127.0.0.1:`port`
    // (0: any free port). Throws (and removes the folder) when any of it fails; PlayError when the
    // design could not be loaded.
    PlaySession(const std::filesystem::path& design, const MovieExport& exportMovie,
                const std::filesystem::path& playerSource, int port = 0);
    // Stops serving and removes the folder.
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // The page's address.
    const std::string& url() const { return url_; }
    const std::filesystem::path& folder() const { return folder_; }
    FolderServer& server() { return *server_; }

    // Answers requests on a thread of its own until the session ends (the window's Play button).
    void serveInBackground();

private:
    std::filesystem::path folder_;
    std::unique_ptr<FolderServer> server_;
    std::string url_;
    std::thread background_;
};

class PlayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A desktop to open a browser on: $DISPLAY or $WAYLAND_DISPLAY set, and xdg-open on the $PATH.
bool desktopBrowserAvailable();

// Opens `url` with xdg-open in the background, its output discarded. Answers false when there is no
// desktop browser to ask (see above) or it could not be started.
bool openInBrowser(const std::string& url);

} // namespace app

/*
 * Builds a play session: a fresh temporary folder holds the design exported as a movie named after
 * its stem, plus its page and the player, and a FolderServer bound to the requested port serves
 * that folder and yields the page's address. The destructor stops the server, joins the thread
 * that serveInBackground may have started, then deletes the folder; the constructor undoes the
 * same when any step throws. openInBrowser hands the address to xdg-open through a short-lived
 * shell, only after desktopBrowserAvailable finds a display variable and xdg-open on the PATH.
 */
#include "app/web/Play.h"

#include "app/export/ExportRun.h"
#include "app/export/LoadFailure.h"
#include "app/web/HtmlFiles.h"
#include "app/web/HtmlPage.h"
#include "app/web/HtmlText.h"
#include "platform/Printable.h"
#include "swf/SwfProductionManager.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app {

namespace {

std::filesystem::path makeTemporaryFolder()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable buffer;
    // afterwards it names the created folder.
    std::string pattern = (base / "vemo2swf-play-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw PlayError("cannot make a temporary folder in " + platform::quoted(base.string()) + ": " +
                        std::strerror(errno));
    return pattern;
}

void removeFolder(const std::filesystem::path& folder)
{
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string dirs = path;
    std::size_t start = 0;
    // Using <= lets a trailing colon yield one last empty entry, taken as the current folder:
    // "/bin:" checks "/bin/xdg-open", then "./xdg-open".
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

bool setIn(const char* variable)
{
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    return value && *value;
}

} // namespace

MovieExport standardMovieExport()
{
    return [](const std::string& design, const std::string& movie) {
        swf::SwfProductionManager manager;
        const ExportReport report =
            exportRun(manager, design, movie, [&design](const model::LoadResult& loaded) {
                if (loaded)
                    reportLoaded(*loaded, design);
            });
        // An empty answer means the design loaded; otherwise the text of its load failure.
        return report.loadFailure ? loadFailureText(*report.loadFailure) : std::string();
    };
}

PlaySession::PlaySession(const std::filesystem::path& design, const MovieExport& exportMovie,
                         const std::filesystem::path& playerSource, int port)
    : folder_(makeTemporaryFolder())
{
    try {
        const std::filesystem::path source = std::filesystem::absolute(design);
        const std::string title = source.stem().string();
        // A path with an empty stem still gets a movie name.
        const std::filesystem::path movie = folder_ / (title.empty() ? "movie.swf" : title + ".swf");
        if (const std::string why = exportMovie(source.string(), movie.string()); !why.empty())
            throw PlayError("cannot export " + platform::quoted(design.string()) + ": " + why);
        const std::filesystem::path page = writeMoviePage(movie, folder_, title);
        copyPlayer(playerSource, folder_);
        server_ = std::make_unique<FolderServer>(folder_);
        server_->bind(port);
        url_ = server_->url(relativeHref(folder_, page));
    } catch (...) {
        server_.reset();
        removeFolder(folder_);
        throw;
    }
}

PlaySession::~PlaySession()
{
    // stop wakes the serving loop so the join below can return; the server is reset only after the
    // join, since the thread holds a raw pointer to it.
    if (server_)
        server_->stop();
    if (background_.joinable())
        background_.join();
    server_.reset();
    removeFolder(folder_);
}

void PlaySession::serveInBackground()
{
    // A second call leaves the running thread alone.
    if (background_.joinable())
        return;
    background_ = std::thread([server = server_.get()] {
        try {
            server->run();
        } catch (const std::exception&) {
            // The page stops loading; the window stays usable and Play may be pressed again.
        }
    });
}

bool desktopBrowserAvailable()
{
    return (setIn("DISPLAY") || setIn("WAYLAND_DISPLAY")) && onPath("xdg-open");
}

bool openInBrowser(const std::string& url)
{
    if (!desktopBrowserAvailable())
        return false;
    // The shell starts xdg-open in the background and ends at once: a browser that keeps xdg-open
    // waiting until it closes never holds this program up.
    const char* script = "xdg-open \"$1\" >/dev/null 2>&1 </dev/null &";
    // Separate writable copies because argv needs non-const char*; "vemo2swf" becomes $0, so the
    // URL arrives as $1 and is passed quoted, never parsed as shell text.
    std::string shell = "sh", minusC = "-c", body = script, name = "vemo2swf", address = url;
    char* argv[] = {shell.data(), minusC.data(), body.data(), name.data(), address.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "sh", nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The shell exits as soon as xdg-open is started in the background, so true means it was
    // launched, not that a browser opened.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace app

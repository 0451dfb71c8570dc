/*
 * Carries out the --html flag after an export or a batch. It copies the player beside the output
 * and writes each movie's page through writeMoviePage, and for a batch it also writes the index
 * over the entries. htmlTargetFor has to run before the export, because it resolves the design
 * path against the current folder.
 */
#include "app/web/HtmlCommand.h"

#include "app/web/HtmlFiles.h"
#include "app/web/HtmlPage.h"
#include "app/web/MovieInfo.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/Printable.h"

#include <exception>

namespace app {

HtmlTarget htmlTargetFor(const std::string& source, const std::string& destination)
{
    // Made absolute now, while the current folder is still the caller's. A relative movie path is
    // joined to the design's folder: source "d/a.vmd" with destination "out/a.swf" gives movie
    // "<cwd>/d/out/a.swf" and title "a".
    const std::filesystem::path design = std::filesystem::absolute(source);
    const std::filesystem::path movie(destination);
    return {movie.is_absolute() ? movie : design.parent_path() / movie, design.stem().string()};
}

int writeHtmlForExport(const HtmlTarget& target)
{
    try {
        copyPlayer(bundledPlayerDir(), target.movie.parent_path());
        const std::filesystem::path page =
            writeMoviePage(target.movie, target.movie.parent_path(), target.title);
        platform::done("wrote " + platform::quoted(page.string()) +
                       " (serve its folder to watch it: vemo2swf --serve " +
                       platform::quoted(target.movie.parent_path().string()) + ")");
        return platform::kExitSuccess;
    } catch (const std::exception& e) {
        platform::error(e.what());
        return platform::kExitFailure;
    }
}

int writeHtmlForBatch(std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                      const std::filesystem::path& playerSource, bool force)
{
    // Checked before any work, so someone else's index.html stops the batch before the player is
    // copied; the exception leaves this function uncaught.
    checkPageReplaceable(top / kIndexPage, force);
    copyPlayer(playerSource, top);
    int failed = 0;
    for (IndexEntry& entry : entries) {
        std::error_code error;
        // Designs that failed, and movies not on disk, get no page and are not counted in
        // `failed`.
        if (!entry.error.empty() || !std::filesystem::is_regular_file(entry.destination, error))
            continue;
        try {
            // Cleared first so that an entry whose movie cannot be read shows no stale stage size
            // or page link in the index.
            entry.hasPage = false;
            entry.movie.reset();
            entry.movie = readMovieInfo(entry.destination);
            // Played once: every scene's frames at the movie's rate.
            if (entry.movie->frameRate > 0)
                entry.seconds = entry.frames / entry.movie->frameRate;
            checkPageReplaceable(moviePagePath(entry.destination), force);
            writeMoviePage(entry.destination, top, entry.source.stem().string());
            entry.hasPage = true;
        } catch (const std::exception& e) {
            entry.warnings.push_back(std::string("no page: ") + e.what());
            ++failed;
        }
    }
    writeIndexPage(entries, top, force);
    return failed;
}

} // namespace app

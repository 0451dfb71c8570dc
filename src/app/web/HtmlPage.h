// The page that plays one movie: the movie at its stage size on the production's background color,
// its title, and the player loaded from the player folder of the output's top folder.
#pragma once

#include "app/web/MovieInfo.h"

#include <filesystem>
#include <string>

namespace app {

// The page's HTML. `movieHref` and `playerHref` are links relative to the page (the movie file and
// the player's loader script); `posterHref`, when not empty, the movie's poster, shown on the stage
// until the player has the movie.
std::string moviePageHtml(const MovieInfo& movie, const std::string& title, const std::string& movieHref,
                          const std::string& playerHref, const std::string& posterHref = "");

// The page of `movie`: NAME.html beside NAME.swf.
std::filesystem::path moviePagePath(const std::filesystem::path& movie);

// Reads `movie` and writes its page beside it (with its poster when NAME.poster.png lies beside it)
// (replacing one that is there, never leaving half a page), linking the player in `top`/player; `top` is the
// movie's folder or one above it. Answers the page's path. Throws MovieInfoError for an unreadable movie,
// platform::FileWriteError when the page cannot be written.
std::filesystem::path writeMoviePage(const std::filesystem::path& movie, const std::filesystem::path& top,
                                     const std::string& title);

} // namespace app

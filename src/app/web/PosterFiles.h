// Where a movie's pictures lie: NAME.poster.png (the poster, at the stage's size) and NAME.thumb.png
// (a small one) beside NAME.swf. A batch with --thumbnails writes them; the index shows the
// thumbnails as a gallery, and the movie's page shows the poster until the player starts.
#pragma once

#include <filesystem>

namespace app {

struct PosterPaths {
    std::filesystem::path poster;
    std::filesystem::path thumbnail;
};

inline PosterPaths posterPathsOf(const std::filesystem::path& movie)
{
    PosterPaths paths{movie, movie};
    paths.poster.replace_extension(".poster.png");
    paths.thumbnail.replace_extension(".thumb.png");
    return paths;
}

} // namespace app

// The poster and thumbnail of a movie, as a batch writes them beside each movie it converts
// (--thumbnails, at the places app/web/PosterFiles.h names): the poster at the stage's size and the
// thumbnail within kThumbnailBox, both of the poster's frame (render::choosePosterFrame).
#pragma once

#include "app/web/PosterFiles.h"
#include "render/Picture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace app {

// A thumbnail's stage is scaled to fit within this many pixels (width, height).
inline constexpr std::pair<int, int> kThumbnailBox{160, 120};

// The poster and thumbnail of a movie, as PNG files.
struct PosterPictures {
    std::vector<std::uint8_t> poster;
    std::vector<std::uint8_t> thumbnail;
};

// Plays the movie to its poster's frame and draws it twice; the renderer's warnings go to `warn`.
// Answers the reason when the movie cannot be read or drawn.
struct PosterResult {
    std::optional<PosterPictures> pictures;
    std::string failure;
};
PosterResult drawPosters(std::span<const std::uint8_t> movie,
                         const std::function<void(const std::string&)>& warn);

// The poster's frame alone, the stage scaled to fit within `box` (width, height), larger or smaller,
// as the window shows it. Answers the reason when the movie cannot be read or drawn.
struct PosterPictureResult {
    std::optional<render::Picture> picture;
    std::string failure;
};
PosterPictureResult drawPosterPicture(std::span<const std::uint8_t> movie, std::pair<int, int> box,
                                      const std::function<void(const std::string&)>& warn);

// Reads the movie file `movie`, draws its pictures and writes them to `paths` (each replaced whole,
// never left half-written). Answers "" or the reason nothing was written.
std::string writePosters(const std::filesystem::path& movie, const PosterPaths& paths,
                         const std::function<void(const std::string&)>& warn);

} // namespace app

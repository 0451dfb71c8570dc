// What --render, --poster, --thumbnail and --video start from: the movie's bytes (an .swf file read
// whole, or a design exported in memory as -e would write it) and the size of the pictures.
#pragma once

#include "render/Movie.h"
#include "render/Records.h"
#include "render/Warnings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Why a picture or a video of a source could not be made (the text after "cannot render 'SOURCE': ").
class RenderFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The movie of `source`: an .swf file's bytes, or the design exported in memory; what loading
// repaired is told as -e tells it. Throws RenderFailure.
std::vector<std::uint8_t> movieBytes(const std::string& source);
// The bytes of the movie file `path`, whatever its name ends in. Throws RenderFailure.
std::vector<std::uint8_t> movieFileBytes(const std::string& path);

// A movie read for drawing, with the warnings it gives while it is read and drawn (printed as they
// come). The movie keeps a reference to its warnings: both are owned here, at fixed addresses.
struct SourceMovie {
    std::unique_ptr<render::Warnings> warnings;
    std::unique_ptr<render::Movie> movie;
};

// The movie of `source` (movieBytes; movieFileBytes when `isMovie`) read for drawing. Throws
// RenderFailure.
SourceMovie readSourceMovie(const std::string& source, bool isMovie = false);

// How big the pictures are: `size` exactly, or `scale` times the stage, or the stage scaled to fit
// within `fit`, else the stage's own size.
struct PictureSize {
    std::optional<std::pair<int, int>> size;
    std::optional<double> scale;
    std::optional<std::pair<int, int>> fit;
};

// The pictures' width and height in pixels; throws RenderFailure when they would be empty or larger
// than any picture this program draws.
std::pair<int, int> pictureSize(const PictureSize& asked, const render::Rect& stage);

} // namespace app

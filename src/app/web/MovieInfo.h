// What a page needs to know of a movie, read from the movie file itself: the stage size, the frame
// rate, the frame count and the background color.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct MovieInfo {
    int version = 0;
    int width = 0; // stage, in pixels (the header's rectangle, twentieths of a pixel, rounded)
    int height = 0;
    double frameRate = 0.0;        // frames per second
    int frameCount = 0;            // frames of the main timeline
    std::optional<Rgb> background; // the first SetBackgroundColor before the first frame, if any
};

// A file that is not a movie this reader understands, or one cut short.
class MovieInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the header and the tags up to the first frame of a movie ("FWS", or zlib-compressed "CWS").
// MovieInfoError says what is wrong, and names the file in readMovieInfo.
MovieInfo parseMovieInfo(const std::vector<std::uint8_t>& bytes);
MovieInfo readMovieInfo(const std::filesystem::path& movie);

// "#rrggbb".
std::string cssColor(const Rgb& color);

} // namespace app

/*
 * Plays a movie up to the frame that render::choosePosterFrame picks and draws it there.
 * drawPosters makes a PNG poster at the stage's size, capped at kLargestPosterSide, and a PNG
 * thumbnail fitted to kThumbnailBox; drawPosterPicture draws one unencoded picture fitted to a
 * given box. writePosters reads a movie file, draws both pictures and replaces the two files. All
 * three share atPosterFrame, and they answer failures as text rather than throwing them.
 */
#include "app/render/Posters.h"

#include "graphics/FileBytes.h"
#include "platform/ReplaceFile.h"
#include "render/Movie.h"
#include "render/MovieFile.h"
#include "render/Player.h"
#include "render/PngEncode.h"
#include "render/PosterFrame.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace app {

namespace {

// The poster is drawn at the stage's size, but no larger than this many pixels on its longer side (a
// bound on the memory and time one design of a batch may take).
constexpr double kLargestPosterSide = 4096;

// Scales the stage to fit within the box, never enlarging it unless enlarge is set. For example,
// an 8000 x 2000 pixel stage in a 4096 box gives scale 0.512, so 4096 x 1024; a 640 x 480 stage
// with enlarge unset stays 640 x 480.
std::pair<int, int> fitWithin(const render::Rect& stage, double boxWidth, double boxHeight, bool enlarge)
{
    const double width = std::max(1.0, static_cast<double>(stage.width()) / render::kTwipsPerPixel);
    const double height = std::max(1.0, static_cast<double>(stage.height()) / render::kTwipsPerPixel);
    double scale = std::min(boxWidth / width, boxHeight / height);
    if (!enlarge)
        scale = std::min(scale, 1.0);
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

// A new renderer draws the player's current frame with the stage mapped onto size, and the result
// is encoded as a PNG.
std::vector<std::uint8_t> drawAt(const render::Movie& movie, const render::Player& player,
                                 std::pair<int, int> size)
{
    render::Renderer renderer(movie);
    return render::encodePng(
        renderer.draw(player, render::fitStage(movie.header().stage, size.first, size.second)));
}

// Reads the movie, plays it to its poster's frame and answers what `draw` makes of it there, or the
// reason the movie cannot be read or drawn.
template <typename Result, typename Draw>
Result atPosterFrame(std::span<const std::uint8_t> bytes, const std::function<void(const std::string&)>& warn,
                     const Draw& draw)
{
    // A lack of memory gets its own plain message; any other exception's text becomes the failure.
    try {
        // The warnings are declared before the movie, so they outlive it while it refers to them.
        render::Warnings warnings(warn);
        render::Expected<std::unique_ptr<render::Movie>> read = render::Movie::read(bytes, warnings);
        // Result is built as {picture or none, failure text}; a movie that cannot be read gives no
        // picture and the reader's message.
        if (!read)
            return {std::nullopt, read.error().message};
        const render::Movie& movie = **read;
        render::Player player(movie);
        const std::uint64_t frame = render::choosePosterFrame(movie);
        // Advances one frame at a time until the poster's frame has been shown; nothing advances
        // if it already has been.
        while (player.framesShown() < frame)
            player.advance();
        // Success carries an empty failure text.
        return {draw(movie, player), ""};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, "there is not enough memory to draw it"};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

} // namespace

PosterResult drawPosters(std::span<const std::uint8_t> bytes,
                         const std::function<void(const std::string&)>& warn)
{
    return atPosterFrame<PosterResult>(
        bytes, warn, [](const render::Movie& movie, const render::Player& player) {
            const render::Rect& stage = movie.header().stage;
            PosterPictures pictures;
            // Both pictures are drawn from the same player, so they show the same frame.
            pictures.poster =
                drawAt(movie, player, fitWithin(stage, kLargestPosterSide, kLargestPosterSide, false));
            pictures.thumbnail =
                drawAt(movie, player, fitWithin(stage, kThumbnailBox.first, kThumbnailBox.second, true));
            return pictures;
        });
}

PosterPictureResult drawPosterPicture(std::span<const std::uint8_t> bytes, std::pair<int, int> box,
                                      const std::function<void(const std::string&)>& warn)
{
    return atPosterFrame<PosterPictureResult>(
        bytes, warn, [box](const render::Movie& movie, const render::Player& player) {
            // The box's integer sides are passed as doubles, and the stage may be enlarged to fill
            // the box.
            const auto [width, height] = fitWithin(movie.header().stage, box.first, box.second, true);
            render::Renderer renderer(movie);
            return renderer.draw(player, render::fitStage(movie.header().stage, width, height));
        });
}

std::string writePosters(const std::filesystem::path& movie, const PosterPaths& paths,
                         const std::function<void(const std::string&)>& warn)
{
    std::error_code error;
    // The size is checked before reading, so a movie too large for the renderer is never read into
    // memory.
    const std::uintmax_t size = std::filesystem::file_size(movie, error);
    if (error)
        return "the movie cannot be read: " + error.message();
    if (size > render::kLargestMovieBytes)
        return "the movie is larger than the renderer reads";
    const std::optional<std::vector<std::uint8_t>> bytes = graphics::readFileBytes(movie.string());
    if (!bytes)
        return "the movie cannot be read";
    const PosterResult drawn = drawPosters(*bytes, warn);
    if (!drawn.pictures)
        return drawn.failure;
    // Views the PNG bytes as text without copying them, for replaceFile.
    auto asText = [](const std::vector<std::uint8_t>& png) {
        return std::string_view(reinterpret_cast<const char*>(png.data()), png.size());
    };
    try {
        // The poster is replaced before the thumbnail, so a failure writing the thumbnail leaves
        // the new poster in place.
        platform::replaceFile(paths.poster.string(), {asText(drawn.pictures->poster)});
        platform::replaceFile(paths.thumbnail.string(), {asText(drawn.pictures->thumbnail)});
    } catch (const std::exception& e) {
        return e.what();
    }
    // An empty text means both files were written.
    return "";
}

} // namespace app

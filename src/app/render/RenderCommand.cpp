#include "app/render/RenderCommand.h"

#include "app/export/LoadFailure.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"
#include "render/Movie.h"
#include "render/Player.h"
#include "render/PngEncode.h"
#include "render/PosterFrame.h"
#include "render/Renderer.h"
#include "swf/SwfProductionManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

namespace app {

namespace {

// The most pixels a picture may have (a bound on memory: 1 GiB of pixels).
constexpr double kLargestPicture = 16384.0 * 16384.0;

class RenderFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest frame number asked for by time (a bound on the playback's time).
constexpr std::uint64_t kLastFrame = 10'000'000;

std::vector<std::uint8_t> readMovieFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw RenderFailure(std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > render::kLargestMovieBytes) {
            std::fclose(file);
            throw RenderFailure("the file is larger than any movie this program reads");
        }
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        throw RenderFailure(std::strerror(error));
    return bytes;
}

// The design exported to a movie in memory, as -e would write it; what loading repaired is told as
// -e tells it.
std::vector<std::uint8_t> exportDesign(const std::string& source)
{
    swf::SwfProductionManager manager;
    manager.setPath(source);
    const model::LoadResult loaded = manager.open();
    if (!loaded)
        throw RenderFailure(loadFailureText(loaded.error()));
    reportLoaded(*loaded, source);
    return manager.exportSwfBytes();
}

std::pair<int, int> pictureSize(const RenderRequest& request, const render::Rect& stage)
{
    if (request.size)
        return *request.size;
    double scale = request.scale.value_or(1.0);
    if (request.fit) {
        const double stageWidth =
            std::max<double>(1, static_cast<double>(stage.width()) / render::kTwipsPerPixel);
        const double stageHeight =
            std::max<double>(1, static_cast<double>(stage.height()) / render::kTwipsPerPixel);
        scale = std::min(request.fit->first / stageWidth, request.fit->second / stageHeight);
    }
    const double w = std::round(static_cast<double>(stage.width()) / render::kTwipsPerPixel * scale);
    const double h = std::round(static_cast<double>(stage.height()) / render::kTwipsPerPixel * scale);
    if (request.fit)
        return {std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
    if (!(w >= 1 && h >= 1) || w * h > kLargestPicture)
        throw RenderFailure("the picture would be " + std::to_string(static_cast<long long>(w)) + " x " +
                            std::to_string(static_cast<long long>(h)) +
                            " pixels; choose a size with --size WxH");
    return {static_cast<int>(w), static_cast<int>(h)};
}

std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::uint64_t frameToShow(const RenderRequest& request, double frameRate)
{
    if (request.frame)
        return *request.frame;
    if (request.atMs && frameRate > 0) {
        // A whisker below whole frames so that a time on a frame's start shows that frame.
        const double frames = std::floor(*request.atMs * frameRate / 1000.0 + 1e-9);
        return static_cast<std::uint64_t>(std::clamp(frames, 1.0, static_cast<double>(kLastFrame)));
    }
    return 1;
}

int runRenderCommand(const RenderRequest& request)
{
    std::error_code ignored;
    // Worked out before loading, which makes the design's folder the current one.
    const std::string output = std::filesystem::absolute(request.output, ignored).lexically_normal().string();
    try {
        platform::checkReplaceable(output);
        const bool isMovie = platform::hasExtension(request.source, ".swf");
        const std::vector<std::uint8_t> bytes =
            isMovie ? readMovieFile(request.source) : exportDesign(request.source);

        render::Warnings warnings([](const std::string& text) { platform::warning(text); });
        render::Expected<std::unique_ptr<render::Movie>> movie = render::Movie::read(bytes, warnings);
        if (!movie)
            throw RenderFailure(movie.error().message);
        const render::Movie& m = **movie;
        // Trace lines are the movie's own output: printed as they are, one a line, as players print them.
        const render::Player::TraceSink trace = [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
        render::Player player(m, request.trace ? trace : render::Player::TraceSink());
        const std::uint64_t frame =
            request.poster ? render::choosePosterFrame(m) : frameToShow(request, m.header().frameRate);
        const auto [width, height] = pictureSize(request, m.header().stage);
        while (player.framesShown() < frame)
            player.advance();
        render::Renderer renderer(m);
        const render::Picture picture =
            renderer.draw(player, render::fitStage(m.header().stage, width, height));
        const std::vector<std::uint8_t> png = render::encodePng(picture);
        platform::replaceFile(output,
                              {std::string_view(reinterpret_cast<const char*>(png.data()), png.size())});
        platform::done("wrote " + platform::quoted(output) + ": " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels, frame " + std::to_string(frame) + ", " +
                       counted(warnings.list().size(), "warning", "warnings"));
        return platform::kExitSuccess;
    } catch (const std::exception& e) {
        platform::error("cannot render " + platform::quoted(request.source) + ": " + e.what());
        return platform::kExitFailure;
    }
}

} // namespace app

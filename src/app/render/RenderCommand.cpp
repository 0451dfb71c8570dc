#include "app/render/RenderCommand.h"

#include "app/export/CommandLineBoxes.h"
#include "app/export/LoadFailure.h"
#include "app/render/RenderOptions.h"
#include "platform/Diagnostics.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/ReplaceFile.h"
#include "render/Movie.h"
#include "render/Player.h"
#include "render/PngEncode.h"
#include "render/Renderer.h"
#include "swf/SwfProductionManager.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

namespace app {

const char* const kRenderUsage =
    "  vemo2swf --render SOURCE -o OUT.png [--frame N | --at MS] [--size WxH | --scale S] [--trace]\n"
    "                                    draw one frame of a design (.vmd, .vmx) or an .swf movie\n"
    "                                    as a PNG picture: frame N (from 1, as a player shows\n"
    "                                    them; default 1) or the frame shown at MS milliseconds,\n"
    "                                    at the stage size, WxH pixels or S times the stage;\n"
    "                                    --trace prints the movie's Trace and GetURL actions";

namespace {

// The most pixels a picture may have (a bound on memory: 1 GiB of pixels).
constexpr double kLargestPicture = 16384.0 * 16384.0;

class RenderFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void printLine(const std::string& text)
{
    const std::string line = "vemo2swf: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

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

// The design exported to a movie in memory, as -e would write it.
std::vector<std::uint8_t> exportDesign(const std::string& source)
{
    swf::SwfProductionManager manager;
    CommandLineBoxes boxes(manager, source);
    platform::ScopedMessageBoxBackend scope(boxes);
    std::error_code error;
    const std::string design = std::filesystem::absolute(source, error).string();
    manager.setPath(source);
    manager.open();
    boxes.loadFinished(manager.production() != nullptr);
    if (!manager.production())
        throw RenderFailure(loadFailureText(manager, design));
    return manager.exportSwfBytes();
}

std::pair<int, int> pictureSize(const RenderOptions& options, const render::Rect& stage)
{
    if (options.width)
        return {*options.width, *options.height};
    const double scale = options.scale.value_or(1.0);
    const double w = std::round(static_cast<double>(stage.width()) / render::kTwipsPerPixel * scale);
    const double h = std::round(static_cast<double>(stage.height()) / render::kTwipsPerPixel * scale);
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

int runRenderCommand(const std::vector<std::string>& tokens)
{
    const RenderOptions options = parseRenderOptions(tokens);
    if (!options.error.empty()) {
        printLine(options.error);
        std::fputs("Try 'vemo2swf --help'.\n", stderr);
        return 2;
    }
    std::error_code ignored;
    // Worked out before loading, which makes the design's folder the current one.
    const std::string output = std::filesystem::absolute(options.output, ignored).lexically_normal().string();
    try {
        platform::checkReplaceable(output);
        const bool isMovie = platform::hasExtension(options.source, ".swf");
        const std::vector<std::uint8_t> bytes =
            isMovie ? readMovieFile(options.source) : exportDesign(options.source);

        render::Warnings warnings([](const std::string& text) { platform::warning(text); });
        render::Expected<std::unique_ptr<render::Movie>> movie = render::Movie::read(bytes, warnings);
        if (!movie)
            throw RenderFailure(movie.error().message);
        const render::Movie& m = **movie;
        render::Player player(m, options.trace ? render::Player::TraceSink([](const std::string& line) {
                                  std::fwrite(line.data(), 1, line.size(), stdout);
                                  std::fputc('\n', stdout);
                                  std::fflush(stdout);
                              })
                                               : render::Player::TraceSink());
        const std::uint64_t frame = frameToShow(options, m.header().frameRate);
        const auto [width, height] = pictureSize(options, m.header().stage);
        while (player.framesShown() < frame)
            player.advance();
        render::Renderer renderer(m);
        const render::Picture picture =
            renderer.draw(player, render::fitStage(m.header().stage, width, height));
        const std::vector<std::uint8_t> png = render::encodePng(picture);
        platform::replaceFile(output,
                              {std::string_view(reinterpret_cast<const char*>(png.data()), png.size())});
        if (!platform::consoleDiagnostics().quiet())
            printLine("wrote '" + output + "': " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels, frame " + std::to_string(frame) + ", " +
                      counted(warnings.list().size(), "warning", "warnings"));
        return 0;
    } catch (const std::exception& e) {
        printLine("cannot render '" + options.source + "': " + e.what());
        return 1;
    }
}

} // namespace app

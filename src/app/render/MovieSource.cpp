/*
 * Gets a movie's bytes, either by reading an .swf file whole or by exporting a design in memory,
 * then reads them into a render::Movie whose warnings are printed as they come. It also works out
 * the pictures' pixel size from the stage and the size asked for. Every failure is thrown as
 * RenderFailure, carrying the text shown after the source's name.
 */
#include "app/render/MovieSource.h"

#include "app/export/LoadFailure.h"
#include "platform/Diagnostics.h"
#include "platform/FileNames.h"
#include "render/MovieFile.h"
#include "swf/SwfProductionManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace app {

namespace {

// The most pixels a picture may have (a bound on memory: 1 GiB of pixels).
constexpr double kLargestPicture = 16384.0 * 16384.0;

std::vector<std::uint8_t> readMovieFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw RenderFailure(std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    // The file is read in 64 KiB pieces, and the size is checked after each piece, so at most one
    // piece past kLargestMovieBytes is held before the error.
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
    // errno is kept before fclose, which may change it.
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

} // namespace

std::vector<std::uint8_t> movieBytes(const std::string& source)
{
    // The choice rests only on the name: any source not ending in .swf is opened as a design.
    return platform::hasExtension(source, ".swf") ? readMovieFile(source) : exportDesign(source);
}

std::vector<std::uint8_t> movieFileBytes(const std::string& path)
{
    return readMovieFile(path);
}

std::pair<int, int> pictureSize(const PictureSize& request, const render::Rect& stage)
{
    // An exact size is answered as given, with no bound on its pixels.
    if (request.size)
        return *request.size;
    double scale = request.scale.value_or(1.0);
    if (request.fit) {
        // The stage's sides in pixels, at least 1, so the ratios below cannot divide by zero.
        const double stageWidth =
            std::max<double>(1, static_cast<double>(stage.width()) / render::kTwipsPerPixel);
        const double stageHeight =
            std::max<double>(1, static_cast<double>(stage.height()) / render::kTwipsPerPixel);
        // The smaller ratio makes both sides fit: for example, an 800 x 600 stage fitted into 400
        // x 400 gets min(0.5, 0.667) = 0.5, which gives 400 x 300.
        scale = std::min(request.fit->first / stageWidth, request.fit->second / stageHeight);
    }
    const double w = std::round(static_cast<double>(stage.width()) / render::kTwipsPerPixel * scale);
    const double h = std::round(static_cast<double>(stage.height()) / render::kTwipsPerPixel * scale);
    // A fitted size is rounded up to at least 1 x 1 and is not checked against kLargestPicture.
    if (request.fit)
        return {std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
    // The negated test also rejects NaN. For example, scale 20 on a 1000 x 1000 stage gives 20000
    // x 20000, which is 4e8 pixels, more than 16384 squared, so it throws.
    if (!(w >= 1 && h >= 1) || w * h > kLargestPicture)
        throw RenderFailure("the picture would be " + std::to_string(static_cast<long long>(w)) + " x " +
                            std::to_string(static_cast<long long>(h)) +
                            " pixels; choose a size with --size WxH");
    return {static_cast<int>(w), static_cast<int>(h)};
}

SourceMovie readSourceMovie(const std::string& source, bool isMovie)
{
    // With isMovie the bytes are read as a movie whatever the file's name ends in.
    const std::vector<std::uint8_t> bytes = isMovie ? movieFileBytes(source) : movieBytes(source);
    SourceMovie read;
    // The warnings are on the heap and made before the movie that refers to them, so their address
    // stays fixed when the SourceMovie is moved.
    read.warnings =
        std::make_unique<render::Warnings>([](const std::string& text) { platform::warning(text); });
    render::Expected<std::unique_ptr<render::Movie>> movie = render::Movie::read(bytes, *read.warnings);
    if (!movie)
        throw RenderFailure(movie.error().message);
    read.movie = std::move(*movie);
    return read;
}

} // namespace app

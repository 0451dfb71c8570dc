/*
 * Gives the window two services. The poster service draws a movie's poster through the renderer
 * and flattens it onto white. The video service runs the video command on the movie while
 * VideoLines captures what the run says. The poster throws with the drawing's failure text. The
 * video throws with the last error reported, or a general message, and otherwise answers the done
 * line.
 */
#include "app/WindowPictures.h"

#include "app/render/MovieSource.h"
#include "app/render/Posters.h"
#include "app/render/VideoCommand.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"

#include <stdexcept>

namespace app {

namespace {

// Straight RGBA over white, as the box around the poster is.
std::vector<std::uint8_t> overWhite(const render::Picture& picture)
{
    constexpr int kOpaque = 255;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(picture.rgba.size() / 4 * 3);
    // Each step takes one whole pixel; trailing bytes short of four are dropped.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const int alpha = picture.rgba[i + 3];
        // Each channel is blended toward 255 by alpha and rounded by adding 127 before dividing.
        // Red 200 at alpha 128 gives (25600 + 32385 + 127) / 255 = 227.
        for (std::size_t c = 0; c < 3; ++c)
            rgb.push_back(static_cast<std::uint8_t>(
                (picture.rgba[i + c] * alpha + kOpaque * (kOpaque - alpha) + kOpaque / 2) / kOpaque));
    }
    return rgb;
}

// While it lives, keeps the error and the done line a run says (the window shows them) and passes the
// rest on to the sink in force before.
class VideoLines : public platform::DiagnosticSink {
public:
    VideoLines() : previous_(&platform::diagnosticSink()) { platform::setDiagnosticSink(this); }
    ~VideoLines() override
    {
        // A previous sink that was the console's is restored by passing null; any other sink is
        // passed back as it was.
        platform::setDiagnosticSink(previous_ == &platform::consoleDiagnostics() ? nullptr : previous_);
    }
    VideoLines(const VideoLines&) = delete;
    VideoLines& operator=(const VideoLines&) = delete;

    void report(platform::DiagnosticKind kind, const std::string& text) override
    {
        // Error and Usage both fill the error, so a later one replaces an earlier one; every kind
        // but Done goes on to the previous sink.
        if (kind == platform::DiagnosticKind::Error || kind == platform::DiagnosticKind::Usage)
            error_ = text;
        else if (kind == platform::DiagnosticKind::Done)
            done_ = text;
        else
            previous_->report(kind, text);
    }
    const std::string& error() const { return error_; }
    const std::string& done() const { return done_; }

private:
    platform::DiagnosticSink* previous_;
    std::string error_;
    std::string done_;
};

void warn(const std::string& text)
{
    platform::warning(text);
}

} // namespace

void addPictureServices(WindowServices& services)
{
    services.poster = [](const std::string& movie, int width, int height) {
        const std::vector<std::uint8_t> bytes = movieFileBytes(movie);
        const PosterPictureResult drawn = drawPosterPicture(bytes, {width, height}, warn);
        if (!drawn.picture)
            throw std::runtime_error(drawn.failure);
        return WindowPicture{drawn.picture->width, drawn.picture->height, overWhite(*drawn.picture)};
    };
    services.saveVideo = [](const std::string& movie, const std::string& video,
                            const VideoProgressSink& progress) {
        VideoRequest request;
        request.source = movie;
        request.sourceIsMovie = true;
        request.output = video;
        request.seconds = kDefaultVideoSeconds;
        request.progress = ProgressStyle::None; // the window shows it
        request.frameDone = [&progress](std::uint64_t frames, std::uint64_t of) {
            if (progress)
                progress(frames, of);
        };
        // Declared before the run so that its lines are caught; the earlier sink returns when the
        // lambda returns or throws.
        const VideoLines lines;
        if (runVideoCommand(request) != platform::kExitSuccess)
            throw std::runtime_error(lines.error().empty() ? "the video could not be made" : lines.error());
        return lines.done();
    };
}

} // namespace app

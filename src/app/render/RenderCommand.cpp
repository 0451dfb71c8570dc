/*
 * Draws a single frame to a PNG. The output is checked before the source is read; then the frame
 * and the picture's size are worked out, and the movie is played up to that frame while due clicks
 * are made. The frame is drawn once, encoded, and written over the output. Every exception on the
 * way reaches one handler, which reports it to the progress and the diagnostics.
 */
#include "app/render/RenderCommand.h"

#include "app/render/MovieSource.h"
#include "app/render/PlaybackRange.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"
#include "render/Movie.h"
#include "render/Player.h"
#include "render/PngEncode.h"
#include "render/PosterFrame.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace app {

namespace {

// Joins a count with the matching noun: counted(1, "warning", "warnings") gives "1 warning", and
// counted(0, ...) gives "0 warnings".
std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::uint64_t frameToShow(const RenderRequest& request, double frameRate)
{
    if (request.frame)
        return *request.frame;
    // Without a positive frame rate a time cannot become a frame, so such a request falls through
    // to frame 1.
    if (request.atMs && frameRate > 0)
        return frameOnScreenAt(*request.atMs, frameRate);
    return 1;
}

int runRenderCommand(const RenderRequest& request)
{
    std::error_code ignored;
    // Worked out before loading, which makes the design's folder the current one.
    const std::string output = std::filesystem::absolute(request.output, ignored).lexically_normal().string();
    RenderProgress progress(request.progress);
    try {
        // Checked before the source is read, so an output that cannot be replaced fails before any
        // playback is spent on it.
        platform::checkReplaceable(output);
        const SourceMovie source = readSourceMovie(request.source);
        const render::Movie& m = *source.movie;
        // Trace lines are the movie's own output: printed as they are, one a line, as players print them.
        const render::Player::TraceSink trace = [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
        render::Player player(m, request.trace ? trace : render::Player::TraceSink());
        const std::uint64_t frame =
            request.poster ? render::choosePosterFrame(m) : frameToShow(request, m.header().frameRate);
        const auto [width, height] =
            pictureSize(PictureSize{request.size, request.scale, request.fit}, m.header().stage);
        ClickSchedule clicks(request.clicks, m.header().frameRate);
        // A far frame is a long playback: its progress shows.
        while (player.framesShown() < frame) {
            player.advance();
            clicks.makeDue(player, m.header().stage);
            progress.seeking(player.framesShown(), frame);
        }
        // Whatever is still pending falls after the drawn frame: it is only warned about, never
        // made.
        for (const StageClick& late : clicks.pending())
            platform::warning("the click " + clickText(late) + " comes after frame " + std::to_string(frame) +
                              ", the frame drawn; it was not made");
        render::Renderer renderer(m);
        const render::Picture picture =
            renderer.draw(player, render::fitStage(m.header().stage, width, height),
                          request.transparent ? render::Backdrop::Transparent : render::Backdrop::Background);
        const std::vector<std::uint8_t> png = render::encodePng(picture);
        platform::replaceFile(output,
                              {std::string_view(reinterpret_cast<const char*>(png.data()), png.size())});
        platform::done("wrote " + platform::quoted(output) + ": " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels, frame " + std::to_string(frame) + ", " +
                       counted(source.warnings->list().size(), "warning", "warnings"));
        // No video time is involved here, so the record's seconds is 0 and its frame count is the
        // frame drawn.
        progress.done(frame, 0, output);
        return platform::kExitSuccess;
    } catch (const std::exception& e) {
        progress.failed(e.what());
        platform::error("cannot render " + platform::quoted(request.source) + ": " + e.what());
        return platform::kExitFailure;
    }
}

} // namespace app

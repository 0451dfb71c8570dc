#include "app/render/VideoCommand.h"

#include "app/render/MovieSource.h"
#include "app/render/VideoEncoder.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"
#include "render/Movie.h"
#include "render/Player.h"
#include "render/Renderer.h"
#include "render/SoundTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <unistd.h>

namespace app {

namespace {

// The frame rate of a movie that gives none (a player shows such a movie at this rate too).
constexpr double kRateOfNoRate = 12;

// The progress line: frames done and the video's time so far, rewritten in place on a terminal.
class VideoProgress {
public:
    VideoProgress(std::uint64_t mostFrames, double rate)
        : mostFrames_(mostFrames), rate_(rate), enabled_(platform::showsProgress(STDERR_FILENO))
    {
    }
    ~VideoProgress() { end(); }
    VideoProgress(const VideoProgress&) = delete;
    VideoProgress& operator=(const VideoProgress&) = delete;

    void frameDone(std::uint64_t frames)
    {
        if (!enabled_ || (frames % kEvery != 0))
            return;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(frames) / rate_);
        const std::string line =
            platform::consoleLine("encoding frame " + std::to_string(frames) + " (" + seconds +
                                  " s; at most " + std::to_string(mostFrames_) + " frames)");
        std::fprintf(stderr, "\r%s", line.c_str());
        std::fflush(stderr);
        shown_ = true;
        platform::setOpenConsoleLine(platform::OpenLine::Erase);
    }

    void end()
    {
        if (!shown_)
            return;
        if (platform::openConsoleLine()) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
        platform::setOpenConsoleLine(platform::OpenLine::None);
        shown_ = false;
    }

private:
    static constexpr std::uint64_t kEvery = 5;
    std::uint64_t mostFrames_;
    double rate_;
    bool enabled_;
    bool shown_ = false;
};

// Even, as the encoders' color needs, and at least 2.
int evenSize(int pixels)
{
    return std::max(2, pixels - pixels % 2);
}

} // namespace

int runVideoCommand(const VideoRequest& request)
{
    std::error_code ignored;
    // Worked out before loading, which makes the design's folder the current one.
    const std::string output = std::filesystem::absolute(request.output, ignored).lexically_normal().string();
    try {
        const std::optional<VideoFormat> format = videoFormatOf(output);
        if (!format)
            throw RenderFailure("the video must be an .mp4 or a .webm file");
        platform::checkWritable(output);
        const std::vector<std::uint8_t> bytes = movieBytes(request.source);

        render::Warnings warnings([](const std::string& text) { platform::warning(text); });
        render::Expected<std::unique_ptr<render::Movie>> movie = render::Movie::read(bytes, warnings);
        if (!movie)
            throw RenderFailure(movie.error().message);
        const render::Movie& m = **movie;
        const double rate = m.header().frameRate > 0 ? m.header().frameRate : kRateOfNoRate;
        const auto [pictureWidth, pictureHeight] =
            pictureSize(PictureSize{request.size, request.scale, std::nullopt}, m.header().stage);
        const int width = evenSize(pictureWidth), height = evenSize(pictureHeight);
        const auto mostFrames =
            static_cast<std::uint64_t>(std::max(1.0, std::floor(request.seconds * rate + 1e-9)));

        platform::ReplacingFile file(output);
        render::SoundTrack sound(m, audioRateOf(*format), rate);
        // A movie that never starts a sound gets no sound stream.
        const bool withSound = render::SoundTrack::hasSounds(m);
        VideoEncoder encoder(file.file(), *format, width, height, rate, withSound);
        render::Player player(m);
        render::Renderer renderer(m);
        const render::StageView view = render::fitStage(m.header().stage, width, height);
        VideoProgress progress(mostFrames, rate);
        bool ended = false;
        while (player.framesShown() < mostFrames && !ended) {
            player.advance();
            const render::Picture picture = renderer.draw(player, view);
            encoder.addFrame(picture.rgba.data());
            const std::vector<render::SoundEvent> events = player.takeSoundEvents();
            if (withSound)
                encoder.addSound(sound.nextFrame(events));
            progress.frameDone(player.framesShown());
            // A click is what a video cannot give.
            ended = player.waitsForAClick();
        }
        encoder.finish();
        progress.end();
        file.commit();
        const std::uint64_t frames = player.framesShown();
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(frames) / rate);
        platform::done("wrote " + platform::quoted(output) + ": " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels, " + std::to_string(frames) + " frames, " + seconds +
                       " s" + (ended ? "" : " (the longest asked)") + (withSound ? ", with sound" : "") +
                       ", " + std::to_string(warnings.list().size()) +
                       (warnings.list().size() == 1 ? " warning" : " warnings"));
        return platform::kExitSuccess;
    } catch (const std::exception& e) {
        platform::error("cannot make a video of " + platform::quoted(request.source) + ": " + e.what());
        return platform::kExitFailure;
    }
}

} // namespace app

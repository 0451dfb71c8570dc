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

namespace app {

namespace {

// The frame rate of a movie that gives none (a player shows such a movie at this rate too).
constexpr double kRateOfNoRate = 12;
// A whisker, so that a number of frames that is whole in decimal counts whole.
constexpr double kWhisker = 1e-9;

// Even, as the encoders' color needs, and at least 2.
int evenSize(int pixels)
{
    return std::max(2, pixels - pixels % 2);
}

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// Plays the movie up to the frame before `first` by `advance`, drawing nothing; throws RangeError
// when the movie stops before it (and no click is still to come).
template <class Advance>
void playTo(const render::Player& player, const ClickSchedule& clicks, std::uint64_t first,
            const PlaybackMoment& from, double rate, RenderProgress& progress, Advance&& advance)
{
    while (player.framesShown() + 1 < first) {
        advance();
        progress.seeking(player.framesShown(), first);
        if (player.waitsForAClick() && !clicks.anyPending())
            throw RangeError("--from " + from.text + " is past the movie's end: it stops at frame " +
                             std::to_string(player.framesShown()) + " (" +
                             secondsText(static_cast<double>(player.framesShown()) / rate) + " s)");
    }
}

} // namespace

int runVideoCommand(const VideoRequest& request)
{
    std::error_code ignored;
    // Worked out before loading, which makes the design's folder the current one.
    const std::string output = std::filesystem::absolute(request.output, ignored).lexically_normal().string();
    RenderProgress progress(request.progress);
    const std::optional<VideoFormat> format = videoFormatOf(output);
    const bool preview = format && isAnimatedPicture(*format);
    try {
        if (!format)
            throw RenderFailure("the video must be an .mp4, .webm, .gif or .webp file");
        platform::checkWritable(output);
        const SourceMovie source = readSourceMovie(request.source, request.sourceIsMovie);
        const render::Movie& m = *source.movie;
        const double rate = m.header().frameRate > 0 ? m.header().frameRate : kRateOfNoRate;
        const FrameSpan span = framesBetween(request.from, request.to, rate);
        // A video's frames may show the movie's fewer times a second: each the one on screen then.
        const double videoRate = std::min(rate, request.mostFrameRate.value_or(rate));
        const auto [pictureWidth, pictureHeight] =
            pictureSize(PictureSize{request.size, request.scale, request.fit}, m.header().stage);
        const int width = preview ? pictureWidth : evenSize(pictureWidth);
        const int height = preview ? pictureHeight : evenSize(pictureHeight);
        // The most frames the video may have: those of the seconds asked, and of the range.
        std::optional<double> longest = request.seconds;
        if (!longest && !span.last)
            longest = kDefaultVideoSeconds;
        const std::uint64_t secondsFrames =
            longest ? static_cast<std::uint64_t>(std::max(1.0, std::floor(*longest * videoRate + kWhisker)))
                    : UINT64_MAX;
        const std::uint64_t spanFrames =
            span.last ? static_cast<std::uint64_t>(std::floor(
                            static_cast<double>(*span.last - span.first) * videoRate / rate + kWhisker)) +
                            1
                      : UINT64_MAX;
        const std::uint64_t mostFrames = std::min(secondsFrames, spanFrames);

        platform::ReplacingFile file(output);
        render::Player player(m);
        // The movie's sounds, mixed frame by frame (a movie that never starts one gets no sound
        // stream; an animated picture has none).
        render::SoundTrack sound(m, audioRateOf(*format), rate);
        const bool withSound = !preview && render::SoundTrack::hasSounds(m);
        ClickSchedule clicks(request.clicks, rate);
        // Every frame the player shows, with the clicks due by then: its sounds start and stop on
        // the track, heard or not.
        auto advance = [&] {
            player.advance();
            clicks.makeDue(player, m.header().stage);
            const std::vector<render::SoundEvent> events = player.takeSoundEvents();
            if (withSound)
                return sound.nextFrame(events);
            return std::span<const float>();
        };
        if (request.from)
            playTo(player, clicks, span.first, *request.from, rate, progress, advance);
        VideoEncoder encoder(file.file(), *format, width, height, videoRate,
                             {.keepAlpha = request.transparent, .withSound = withSound});
        render::Renderer renderer(m);
        const render::StageView view = render::fitStage(m.header().stage, width, height);
        const render::Backdrop backdrop =
            request.transparent ? render::Backdrop::Transparent : render::Backdrop::Background;
        std::uint64_t frames = 0;
        bool stopped = false;
        while (frames < mostFrames && !stopped) {
            // The movie's frame on screen at the video frame's time; a click is what a video cannot
            // give (unless one was given for later), so a movie that waits for one shows its last
            // frame for ever.
            const std::uint64_t shown =
                span.first + static_cast<std::uint64_t>(
                                 std::floor(static_cast<double>(frames) * rate / videoRate + kWhisker));
            std::vector<float> heard;
            while (player.framesShown() < shown && !stopped) {
                const std::span<const float> samples = advance();
                heard.insert(heard.end(), samples.begin(), samples.end());
                stopped = player.waitsForAClick() && !clicks.anyPending();
            }
            const render::Picture picture = renderer.draw(player, view, backdrop);
            encoder.addFrame(picture.rgba.data());
            if (withSound)
                encoder.addSound(heard);
            ++frames;
            progress.encoding(frames, mostFrames, static_cast<double>(frames) / videoRate);
            if (request.frameDone)
                request.frameDone(frames, mostFrames);
        }
        encoder.finish();
        for (const StageClick& late : clicks.pending())
            source.warnings->add("the click " + clickText(late) +
                                 " comes after the video's end; it was not made");
        file.commit();
        const double seconds = static_cast<double>(frames) / videoRate;
        if (stopped && span.last && player.framesShown() < *span.last)
            platform::note("the movie stops at frame " + std::to_string(player.framesShown()) +
                           ", before --to " + request.to->text);
        progress.done(frames, seconds, output);
        platform::done(
            "wrote " + platform::quoted(output) + ": " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels, " + std::to_string(frames) + " frames, " +
            secondsText(seconds) + " s" +
            (!stopped && frames == secondsFrames && secondsFrames <= spanFrames ? " (the longest asked)"
                                                                                : "") +
            (withSound ? ", with sound" : "") + ", " + std::to_string(source.warnings->list().size()) +
            (source.warnings->list().size() == 1 ? " warning" : " warnings"));
        return platform::kExitSuccess;
    } catch (const RangeError& e) {
        progress.failed(e.what());
        platform::usageError(e.what());
        return platform::kExitUsage;
    } catch (const std::exception& e) {
        progress.failed(e.what());
        platform::error(std::string("cannot make ") + (preview ? "a preview" : "a video") + " of " +
                        platform::quoted(request.source) + ": " + e.what());
        return platform::kExitFailure;
    }
}

} // namespace app

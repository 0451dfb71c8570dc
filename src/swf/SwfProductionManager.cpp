#include "swf/SwfProductionManager.h"

#include "flash/FByteSink.h"
#include "flash/FMovieFile.h"
#include "flash/FObjCollection.h"
#include "model/Basics.h"
#include "model/Production.h"
#include "model/Scene.h"
#include "model/Visitor.h"
#include "platform/Diagnostics.h"
#include "platform/Text.h"
#include "swf/ProductionSwf.h"
#include "swf/Progress.h"
#include "swf/Timing.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace swf {

namespace {

// The main timeline holds three opening frames and two per scene in a 16-bit frame count.
constexpr std::size_t kMaxScenes = (kMaxSceneFrames - 3) / 2;

// Scene time reaches the model as a signed 32-bit number of milliseconds. The longest interval is a
// second (one frame per second), and no scene is played past kMaxSceneFrames frames, so no frame
// time comes near the limit.
static_assert(kMaxSceneFrames * 1001 < INT32_MAX, "frame times must fit the model's 32-bit scene time");

std::int64_t durationOf(model::Scene& scene, int framePeriod)
{
    const std::int32_t duration = scene.duration(false);
    std::int32_t latest = 0;
    if (duration == kUntilStopped) {
        model::LatestStartOfSceneActionFinder finder;
        scene.accept(finder);
        latest = finder.latest();
    }
    return sceneDuration(duration, latest, framePeriod > 0 ? framePeriod : kDefaultFramePeriod);
}

// "2621359 ms (43 min 41 s)": milliseconds, and the same in hours, minutes and seconds.
std::string durationText(std::int64_t ms)
{
    std::string text = std::to_string(ms) + " ms";
    if (ms < 1000)
        return text;
    const std::int64_t s = ms / 1000;
    std::string parts;
    if (s >= 3600)
        parts += std::to_string(s / 3600) + " h ";
    if (s >= 60)
        parts += std::to_string(s / 60 % 60) + " min ";
    parts += std::to_string(s % 60) + " s";
    return text + " (" + parts + ")";
}

// The movie's frame rate, from the first scene's frame period; unusable periods are replaced.
FrameTiming movieTiming(const model::Production& production)
{
    if (production.sceneCount() == 0) {
        platform::warning("the production has no scenes; the movie only shows its loading frames");
        return frameTiming(kDefaultFramePeriod);
    }
    int period = production.sceneAt(0)->framePeriod();
    if (period <= 0) {
        platform::warning("the first scene's frame period is " + std::to_string(period) +
                          " ms; exporting at " + std::to_string(kDefaultFramePeriod) + " ms (" +
                          std::to_string(1000 / kDefaultFramePeriod) + " frames per second)");
        period = kDefaultFramePeriod;
    }
    FrameTiming timing = frameTiming(period);
    if (timing.frameRate > 255) {
        // The movie header holds at most 255 frames per second.
        platform::warning("a frame period of " + std::to_string(period) +
                          " ms is faster than a movie can play; exporting at 4 ms (250 frames per second)");
        timing = frameTiming(4);
    }
    return timing;
}

// The frames of every scene, known before anything is played. A production that does not fit a
// movie stops here, with what would fit.
std::vector<std::int64_t> sceneFrames(const model::Production& production, const FrameTiming& timing)
{
    const std::size_t sceneCount = production.sceneCount();
    if (sceneCount > kMaxScenes)
        throw ExportLimitError("the production has " + std::to_string(sceneCount) +
                               " scenes; a movie holds at most " + std::to_string(kMaxScenes));
    std::vector<std::int64_t> frames;
    for (std::size_t i = 0; i < sceneCount; ++i) {
        model::Scene& scene = *production.sceneAt(i);
        const std::int64_t duration = durationOf(scene, scene.framePeriod());
        frames.push_back(frameCount(duration, timing.interval));
        if (frames.back() > kMaxSceneFrames)
            throw ExportLimitError(
                "scene " + std::to_string(i + 1) + " \"" + platform::cp1252ToUtf8(scene.name()) +
                "\" lasts " + durationText(duration) +
                (scene.duration(false) == kUntilStopped ? " (it runs until stopped)" : "") +
                ", longer than a movie can hold: at " + std::to_string(timing.frameRate) +
                " frames per second a scene lasts at most " +
                durationText(longestSceneDuration(timing.interval)));
    }
    return frames;
}

void writeToStandardOutput(const std::vector<std::uint8_t>& bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw std::runtime_error(std::string("cannot write the movie to standard output: ") +
                                 std::strerror(errno != 0 ? errno : EIO));
}

} // namespace

ExportFigures SwfProductionManager::exportSwf(const std::string& destination)
{
    if (!production())
        static_cast<void>(open()); // without a production, nothing is written
    if (destination == kStandardOutput) {
        flash::FMemorySink movie;
        ExportFigures figures = exportMovie([&movie]() -> flash::FByteSink& { return movie; });
        if (figures.written)
            writeToStandardOutput(movie.bytes());
        return figures;
    }
    std::optional<flash::FMovieFile> file;
    ExportFigures figures = exportMovie([&]() -> flash::FByteSink& { return file.emplace(destination); });
    if (file)
        file->commit();
    return figures;
}

std::vector<std::uint8_t> SwfProductionManager::exportSwfBytes()
{
    flash::FMemorySink movie;
    exportMovie([&movie]() -> flash::FByteSink& { return movie; });
    return movie.take();
}

ExportFigures SwfProductionManager::exportMovie(const std::function<flash::FByteSink&()>& openOutput)
{
    model::Production* production = this->production();
    if (!production)
        return {};

    const FrameTiming timing = movieTiming(*production);
    const std::vector<std::int64_t> frames = sceneFrames(*production, timing);
    const std::size_t sceneCount = frames.size();
    ExportFigures figures;
    figures.written = true;
    figures.scenes = sceneCount;
    for (const std::int64_t n : frames)
        figures.frames += n;

    const model::Point stage = production->getSize();
    ProductionSwf exporter(*production);
    exporter.movie().startOutput(openOutput(), flash::Twips::fromPixels(stage.x).value(),
                                 flash::Twips::fromPixels(stage.y).value(), timing.frameRate);
    exporter.prepareScenes();

    if (sceneCount == 0)
        exporter.addOpeningFrames(0);
    ExportProgress progress(sceneCount, figures.frames);
    for (std::size_t i = 0; i < sceneCount; ++i) {
        model::Scene& scene = *production->sceneAt(i);
        scene.resetForPlay();
        if (i == 0)
            exporter.addOpeningFrames(sceneCount);
        scene.startEvent(model::kEventSceneStart);
        exporter.beginScene(i);
        // The last frame is the first one past the scene's duration; sceneFrames has bounded the
        // count, and with it every frame time.
        for (std::int64_t k = 0; k < frames[i]; ++k) {
            scene.runScripts(static_cast<std::int32_t>(frameTime(k, timing.interval)));
            exporter.exportSceneFrame(i);
            progress.frameDone(i);
        }
        exporter.endScene(i);
    }
    progress.finish();
    figures.bytes = exporter.movie().finishOutput();
    return figures;
}

} // namespace swf

#include "swf/SwfProductionManager.h"

#include "flash/FObjCollection.h"
#include "model/Production.h"
#include "model/Scene.h"
#include "model/Visitor.h"
#include "swf/ProductionSwf.h"
#include "swf/Progress.h"
#include "swf/Timing.h"

#include <cstdio>
#include <vector>

namespace swf {

namespace {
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
} // namespace

void SwfProductionManager::exportSwf(const std::string& destination)
{
    if (!production())
        open();
    exportMovie([&](const flash::FObjCollection& movie, std::int32_t width, std::int32_t height, int rate) {
        movie.writeMovie(destination, width, height, rate);
    });
}

std::vector<std::uint8_t> SwfProductionManager::exportSwfBytes()
{
    std::vector<std::uint8_t> bytes;
    exportMovie([&](const flash::FObjCollection& movie, std::int32_t width, std::int32_t height, int rate) {
        bytes = movie.movieBytes(width, height, rate);
    });
    return bytes;
}

void SwfProductionManager::exportMovie(
    const std::function<void(const flash::FObjCollection&, std::int32_t, std::int32_t, int)>& write)
{
    model::Production* production = this->production();
    if (!production)
        return;

    ProductionSwf exporter(*production);
    exporter.prepareScenes();
    int width = 0, height = 0;
    production->getSize(width, height);

    const size_t sceneCount = production->sceneCount();
    FrameTiming timing{1000 / kDefaultFramePeriod, 1000.0f / static_cast<float>(1000 / kDefaultFramePeriod)};
    if (sceneCount == 0) {
        std::fprintf(stderr, "vemo2swf: warning: the production has no scenes; the movie only shows its "
                             "loading frames\n");
        exporter.addOpeningFrames(0);
    } else {
        int period = production->sceneAt(0)->framePeriod();
        if (period <= 0) {
            std::fprintf(stderr,
                         "vemo2swf: warning: the first scene's frame period is %d ms; exporting at %d ms "
                         "(%d frames per second)\n",
                         period, kDefaultFramePeriod, 1000 / kDefaultFramePeriod);
            period = kDefaultFramePeriod;
        }
        timing = frameTiming(period);
        if (timing.frameRate > 255) {
            // The movie header holds at most 255 frames per second.
            std::fprintf(stderr,
                         "vemo2swf: warning: a frame period of %d ms is faster than a movie can play; "
                         "exporting at 4 ms (250 frames per second)\n",
                         period);
            timing = frameTiming(4);
        }
    }

    // The frame count of every scene is known before the loop, for the progress line.
    std::vector<std::int64_t> durations;
    std::int64_t totalFrames = 0;
    for (size_t i = 0; i < sceneCount; ++i) {
        model::Scene& scene = *production->sceneAt(i);
        durations.push_back(durationOf(scene, scene.framePeriod()));
        totalFrames += frameCount(durations.back(), timing.interval);
    }
    ExportProgress progress(sceneCount, totalFrames);

    for (size_t i = 0; i < sceneCount; ++i) {
        model::Scene& scene = *production->sceneAt(i);
        scene.resetForPlay();
        if (i == 0)
            exporter.addOpeningFrames(sceneCount);
        scene.startEvent(6);
        exporter.beginScene(i);
        const std::int64_t D = durations[i];
        std::int64_t t = 0;
        for (std::int64_t k = 0;; ++k) {
            t = frameTime(k, timing.interval);
            scene.runScripts(static_cast<std::int32_t>(t));
            exporter.exportSceneFrame(i);
            progress.frameDone(i);
            if (t > D)
                break;
        }
        exporter.endScene(i);
    }
    progress.finish();
    write(exporter.movie(), width * 20, height * 20, timing.frameRate);
}

} // namespace swf

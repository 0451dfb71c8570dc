// Fuzz target: a design file's bytes read as the loader reads them (header, prologue, production)
// and exported to a movie in memory. Pictures are looked for beside the example design, so that
// names like "images/blocks.gif" find real files; fonts are the installed ones, as in the tests.
// Every scene is played, but for a few frames: a scene that would play longer is cut short before
// the export (its duration set to what the frame budget gives it), so that no input runs for long
// and every input still has all its scenes, actors and scripts exported; the product itself plays
// any length. A production of more scenes than the budget has frames for is skipped.
#include "flash/FErrors.h"
#include "graphics/ImageError.h"
#include "model/Production.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "model/Visitor.h"
#include "platform/FontFile.h"
#include "platform/MessageBox.h"
#include "swf/SwfProductionManager.h"
#include "swf/Timing.h"
#include "ufos/ByteStreams.h"
#include "ufos/ObjInputStream.h"
#include "ufos/UfosException.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace {

// Frames played for one input, all scenes together; each scene gets at least two (its first frame
// and the one past its end).
constexpr std::int64_t kFrameBudget = 48;
constexpr std::int64_t kFewestSceneFrames = 2;

// Message boxes are answered and forgotten.
class Silent : public platform::MessageBoxBackend {
public:
    platform::MbResult show(const std::string&, const std::string&, const platform::MessageBoxStyle&) override
    {
        return platform::MbResult::Ok;
    }
};

// The frame timing the export takes from the first scene (with the same corrections of a period it
// cannot use).
swf::FrameTiming movieTiming(model::Production& production)
{
    int period = production.sceneAt(0)->framePeriod();
    if (period <= 0)
        period = swf::kDefaultFramePeriod;
    swf::FrameTiming timing = swf::frameTiming(period);
    if (timing.frameRate > 255)
        timing = swf::frameTiming(4);
    return timing;
}

// The frames the export would play for the scene, counted as it counts them.
std::int64_t sceneFrames(model::Scene& scene, const swf::FrameTiming& timing)
{
    const std::int32_t duration = scene.duration(false);
    std::int32_t latest = 0;
    if (duration == swf::kUntilStopped) {
        model::LatestStartOfSceneActionFinder finder;
        scene.accept(finder);
        latest = finder.latest();
    }
    const int scenePeriod = scene.framePeriod() > 0 ? scene.framePeriod() : swf::kDefaultFramePeriod;
    return swf::frameCount(swf::sceneDuration(duration, latest, scenePeriod), timing.interval);
}

// Cuts every scene to its share of the frame budget; false when the production has more scenes than
// the budget has frames for.
bool fitFrameBudget(model::Production& production)
{
    const std::size_t scenes = production.sceneCount();
    if (scenes == 0)
        return true;
    const std::int64_t share = kFrameBudget / static_cast<std::int64_t>(scenes);
    if (share < kFewestSceneFrames)
        return false;
    const swf::FrameTiming timing = movieTiming(production);
    for (std::size_t i = 0; i < scenes; ++i) {
        model::Scene& scene = *production.sceneAt(i);
        if (sceneFrames(scene, timing) > share) {
            // The last frame is the first whose time passes the duration.
            scene.setDuration(static_cast<std::int32_t>(swf::frameTime(share - 2, timing.interval)));
        }
    }
    return true;
}

std::uint32_t littleEndian32(const std::vector<std::uint8_t>& bytes, size_t at)
{
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Once per process.
    static const bool ready = [] {
        static Silent silent;
        platform::setMessageBoxBackend(&silent);
        model::registerStreamClasses();
        return true;
    }();
    (void)ready;

    ufos::ObjInputStream in(std::make_unique<ufos::MemoryInputStream>(data, size), ufos::kDesignSignature);
    if (!in.isValid() || in.version() > ufos::kDesignVersion)
        return 0;
    swf::SwfProductionManager manager;
    manager.setPath(VEMO_FUZZ_DESIGN_FOLDER "/fuzz.vmd");
    std::unique_ptr<model::Production> production;
    // What the loader turns into "Corrupted file".
    try {
        manager.readPrologue(in);
        production = in.take(in.readObjectAs<model::Production>());
    } catch (const std::exception&) {
        return 0;
    }
    if (!production)
        return 0;
    model::Production* loaded = production.get();
    manager.setProduction(std::move(production));
    loaded->postLoad();
    if (!fitFrameBudget(*loaded))
        return 0;

    std::vector<std::uint8_t> movie;
    // The failures the export reports to the user as such; anything else escapes and is a finding.
    try {
        movie = manager.exportSwfBytes();
    } catch (const flash::OverflowError&) {
        return 0;
    } catch (const platform::FontError&) {
        return 0;
    } catch (const graphics::GifOutOfMemory&) {
        return 0;
    }
    // A movie: the signature, version 4, and the length its header gives.
    if (movie.size() < 8 || movie[0] != 'F' || movie[1] != 'W' || movie[2] != 'S' || movie[3] != 4 ||
        littleEndian32(movie, 4) != movie.size())
        __builtin_trap();
    return 0;
}

/*
 * Builds the stress production through the model and saves it as a design file. buildStressDesign
 * makes each scene with the same duration and frame period, then fillScene adds its actors through
 * shapeFor and gives each one three scripts through onStart: a path, a fade and a color change.
 * Every value comes from the actor's number n, so the same size always gives the same design.
 * writeStressDesign registers the stream classes, hands the production to a manager and saves it.
 */
#include "StressDesign.h"

#include "model/Basics.h"
#include "model/ColorScript.h"
#include "model/DesignLayer.h"
#include "model/EllipseActor.h"
#include "model/Path.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/ShapeActor.h"
#include "model/StreamClasses.h"
#include "model/TimedScript.h"
#include "platform/SystemColors.h"
#include "ufos/Pobject.h"

#include <stdexcept>

namespace stress {

namespace {

using platform::rgb;

constexpr int kWidth = 640, kHeight = 480;
constexpr int kFramePeriod = 40;
constexpr int kProfileTypes = 11;

// A script on the scene-start event of `actor`, from 0 to `end`, with the profile of actor `n`.
void onStart(model::Actor& actor, std::unique_ptr<model::TimedScript> script, std::int32_t end, int n,
             int shift)
{
    // The shift gives an actor's three scripts different profiles: for n = 5, the path (shift 0)
    // gets type 5, the fade (shift 3) type 8 and the color (shift 7) type 12 % 11 = 1.
    const int type = (n + shift) % kProfileTypes;
    const bool repeating = n % 2 == 1;
    script->setActor(&actor);
    script->setStart(0);
    script->setEnd(end);
    script->setProfile(static_cast<std::uint8_t>(type | (repeating ? model::kRepeatBit : 0)));
    // Periods run from 600 to 1080 in steps of 40; for n = 5 it is 800.
    script->setPeriod(600 + 40 * (n % 13));
    actor.addScript(model::kEventSceneStart, std::move(script));
}

std::unique_ptr<model::ColorActor> shapeFor(int n, int x, int y, int w, int h, platform::ColorRef color)
{
    // Actors take turns by n: rectangle, ellipse, then polygon.
    switch (n % 3) {
    case 0:
        return std::make_unique<model::RectangleActor>(x, y, w, h, color);
    case 1:
        return std::make_unique<model::EllipseActor>(x, y, w, h, color);
    default: {
        auto shape = std::make_unique<model::ShapeActor>(x, y, w, h, color);
        shape->setNormPoints({{5000, 0}, {9999, 9999}, {0, 9999}});
        return shape;
    }
    }
}

void fillScene(model::Scene& scene, const StressSize& size, int sceneIndex, std::int32_t end)
{
    model::DesignLayer& layer = *scene.mainLayer();
    // Wraps any product into one color channel, so n * 89 never needs a range check.
    const auto channel = [](int value) { return static_cast<std::uint8_t>(value % 256); };
    for (int i = 0; i < size.actorsPerScene; ++i) {
        // Scenes overlap in n: actor 0 of scene 1 is built like actor 7 of scene 0.
        const int n = sceneIndex * 7 + i;
        // Positions stay below 580 × 420 and sizes within 20 to 59, so x + w is at most 638 and
        // every actor starts inside the 640 × 480 stage.
        const int x = (n * 37) % (kWidth - 60), y = (n * 53) % (kHeight - 60);
        const int w = 20 + n % 40, h = 20 + (n * 3) % 40;
        auto actor = shapeFor(n, x, y, w, h, rgb(channel(n * 41), channel(n * 67), channel(n * 89)));
        actor->resetForPlay();
        // Kept before the move, because the unique_ptr is empty once the layer owns the actor.
        model::ColorActor& ref = *actor;
        layer.addActor(std::move(actor));

        // Derived like the actor's own values, with the same margins; for n = 0 it gives 300, 200,
        // 50 and 30.
        auto path = std::make_unique<model::LinearPath>((x + 300) % (kWidth - 60), (y + 200) % (kHeight - 60),
                                                        w + 30, h + 10);
        // The second profile is offset by 5 and never carries the repeat bit.
        path->setProfiles(static_cast<std::uint8_t>(n % kProfileTypes | (n % 2 ? model::kRepeatBit : 0)),
                          static_cast<std::uint8_t>((n + 5) % kProfileTypes));
        onStart(ref, std::move(path), end, n, 0);
        auto fade = std::make_unique<model::TimedScript>(model::aIntensity);
        // Intensities run from 1000 to 8999.
        fade->setTo(static_cast<std::int16_t>(1000 + (n * 97) % 8000));
        onStart(ref, std::move(fade), end, n, 3);
        onStart(ref,
                std::make_unique<model::ColorScript>(
                    rgb(channel(n * 13), channel(255 - (n * 7) % 256), channel(n * 29))),
                end, n, 7);
    }
}

} // namespace

std::unique_ptr<model::Production> buildStressDesign(const StressSize& size)
{
    auto p = std::make_unique<model::Production>();
    p->setSize(kWidth, kHeight);
    p->setBackgroundColor(rgb(250, 250, 250));
    p->setPlayCount(1);
    // The scene's last frame is the first one whose time passes its duration.
    const std::int32_t duration = kFramePeriod * (size.framesPerScene - 2);
    for (int s = 0; s < size.scenes; ++s) {
        auto scene = std::make_unique<model::Scene>(p.get());
        scene->setName("Stress " + std::to_string(s + 1));
        scene->setDuration(duration);
        scene->setFramePeriod(kFramePeriod);
        fillScene(*scene, size, s, duration);
        p->insertScene(std::move(scene), -1);
    }
    return p;
}

void writeStressDesign(const StressSize& size, const std::string& path)
{
    model::registerStreamClasses();
    model::ProductionManager manager;
    manager.setProduction(buildStressDesign(size));
    // Strips the last four characters, the ".vmd" extension, so "stress0.vmd" is saved as
    // "stress0"; a path of four characters or fewer is passed as it is.
    const std::string base = path.size() > 4 ? path.substr(0, path.size() - 4) : path;
    if (!manager.save(base, ufos::kDesignSignature))
        throw std::runtime_error("cannot write the stress design " + path);
}

} // namespace stress

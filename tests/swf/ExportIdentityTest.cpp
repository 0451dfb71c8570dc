// The movies of fixed designs, compared with the movies this exporter wrote before its frame loop was
// made faster, pinned tag by tag in tests/swf/identity/ (IdentityPins.h): every actor kind with every
// profile, repeating and not; the menu and banner sample; a small stress design; the bundled
// example. Any change to the bytes of the export shows here, with the first tag that differs. The movies
// embed font outlines (fonts-liberation2), a PNG picture compressed with zlib and a transcoded JPEG, so the
// checksums hold for the packages scripts/deps.sh installs.
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "IdentityPins.h"

#include "model/ColorScript.h"
#include "model/DesignActor.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/RectangleActor.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "platform/SystemColors.h"
#include "support/DesignSamples.h"
#include "support/PngWriter.h"
#include "support/StressDesign.h"

#include <fstream>

namespace {

using namespace exporttest;
using identitytest::expectPinned;
using platform::rgb;

constexpr int kProfileTypes = 11;

// A scene-start script on `actor` from `start` to `end`, with the profile byte `profile`.
void onStart(model::Actor& actor, std::unique_ptr<model::TimedScript> script, std::int32_t start,
             std::int32_t end, std::uint8_t profile)
{
    script->setActor(&actor);
    script->setStart(start);
    script->setEnd(end);
    script->setProfile(profile);
    script->setPeriod(280 + 20 * (profile & 0x7F));
    actor.addScript(model::kEventSceneStart, std::move(script));
}

void moveTo(model::Actor& actor, int x, int y, int w, int h, std::int32_t start, std::int32_t end,
            std::uint8_t profile)
{
    auto path = std::make_unique<model::LinearPath>(x, y, w, h);
    path->setProfiles(profile,
                      static_cast<std::uint8_t>(((profile & 0x7F) + 5) % kProfileTypes | (profile & 0x80)));
    onStart(actor, std::move(path), start, end, profile);
}

void drive(model::Actor& actor, model::AttributeId attribute, std::int16_t to, std::int32_t start,
           std::int32_t end, std::uint8_t profile)
{
    auto script = std::make_unique<model::TimedScript>(attribute);
    script->setTo(to);
    onStart(actor, std::move(script), start, end, profile);
}

void recolor(model::Actor& actor, platform::ColorRef to, std::int32_t start, std::int32_t end,
             std::uint8_t profile)
{
    onStart(actor, std::make_unique<model::ColorScript>(to), start, end, profile);
}

template <class T>
T& add(model::ActorGroup& group, std::unique_ptr<T> actor)
{
    T& ref = *actor;
    actor->resetForPlay();
    group.addActor(std::move(actor));
    return ref;
}

// One row of actors of every kind whose scripts all follow the profile byte `profile`.
void addRow(model::ActorGroup& layer, int row, std::uint8_t profile, const std::string& picture)
{
    const int y = 10 + row * 36;
    const std::int32_t start = 20 * row, end = 700 + 20 * row;
    auto& rect = add(layer, std::make_unique<model::RectangleActor>(10, y, 30, 20, rgb(200, 30, 30)));
    moveTo(rect, 300, y + 10, 60, 30, start, end, profile);
    drive(rect, model::aIntensity, 2500, start, end, profile);
    recolor(rect, rgb(20, 200, 90), start, end, profile);
    drive(rect, model::aRotation, 270, start, end, profile);

    auto& ellipse = add(layer, std::make_unique<model::EllipseActor>(50, y, 30, 20, rgb(30, 30, 200)));
    drive(ellipse, model::aArcSweepAngle, 90, start, end, profile);
    recolor(ellipse, rgb(250, 250, 0), start, end, profile);
    moveTo(ellipse, 50, y + 5, 10, 40, start, end, profile);

    auto& closed = add(layer, std::make_unique<model::ShapeActor>(90, y, 30, 30, rgb(0, 160, 60)));
    closed.setNormPoints({{5000, 0}, {9999, 9999}, {0, 9999}});
    drive(closed, model::aRotation, -180, start, end, profile);
    drive(closed, model::aIntensity, 8000, start, end, profile);
    auto& open = add(layer, std::make_unique<model::ShapeActor>(130, y, 40, 20, rgb(160, 0, 160)));
    open.setNormPoints({{0, 9999}, {3333, 0}, {6666, 9999}, {9999, 0}});
    open.setOpen(true);
    moveTo(open, 200, y, 80, 10, start, end, profile);
    recolor(open, rgb(0, 0, 0), start, end, profile);

    auto& text = add(layer, std::make_unique<model::TextActor>(180, y, 80, 20, rgb(20, 20, 120), "Ag"));
    moveTo(text, 220, y + 8, 80, 20, start, end, profile);
    recolor(text, rgb(220, 120, 0), start, end, profile);
    drive(text, model::aIntensity, 4000, start, end, profile);

    auto notes = std::make_unique<model::MultiLineTextActor>();
    notes->setPosition(270, y, model::kSetAdd, false);
    notes->setSize(90, 30, model::kSetAdd);
    notes->setLines({"one", "two"});
    auto& multi = add(layer, std::move(notes));
    moveTo(multi, 250, y, 120, 30, start, end, profile);
    drive(multi, model::aIntensity, 6000, start, end, profile);

    auto image = std::make_unique<model::ImageActor>();
    image->setFileName(picture);
    image->setPosition(370, y, model::kSetAdd, false);
    image->setSize(24, 24, model::kSetAdd);
    auto& shown = add(layer, std::move(image));
    moveTo(shown, 400, y, 48, 12, start, end, profile);
    drive(shown, model::aRotation, 90, start, end, profile);
    drive(shown, model::aIntensity, 1000, start, end, profile);
    auto lost = std::make_unique<model::ImageActor>();
    lost->setFileName("no-such-picture.png");
    lost->setPosition(430, y, model::kSetAdd, false);
    lost->setSize(20, 20, model::kSetAdd);
    moveTo(add(layer, std::move(lost)), 430, y + 10, 10, 10, start, end, profile);

    auto cycler = std::make_unique<model::ImageCycler>();
    cycler->setPrefix("frame");
    cycler->setExtension("gif");
    cycler->setImageCount(3);
    moveTo(add(layer, std::move(cycler)), 10, 10, 10, 10, start, end, profile);

    auto outer = std::make_unique<model::DesignActor>(0, 0, 0, 0);
    add(*outer, std::make_unique<model::RectangleActor>(460, y, 10, 10, rgb(90, 90, 90)));
    auto inner = std::make_unique<model::DesignActor>(0, 0, 0, 0);
    auto& innerRect =
        add(*inner, std::make_unique<model::EllipseActor>(475, y + 5, 10, 10, rgb(140, 80, 30)));
    recolor(innerRect, rgb(10, 10, 240), start, end, profile);
    add(*outer, std::move(inner));
    auto& group = add(layer, std::move(outer));
    moveTo(group, 440, y + 12, 30, 20, start, end, profile);
    drive(group, model::aIntensity, 3000, start, end, profile);

    auto plain = std::make_unique<model::ActorGroup>(0, 0, 0, 0);
    auto& member = add(*plain, std::make_unique<model::RectangleActor>(490, y, 12, 12, rgb(0, 200, 200)));
    moveTo(member, 480, y + 6, 20, 6, start, end, profile);
    drive(add(layer, std::move(plain)), model::aIntensity, 500, start, end, profile);
}

// Two scenes of eleven rows, one per profile type: the first with scripts that run once, the
// second with repeating ones.
std::unique_ptr<model::Production> everyKindWithEveryProfile(const std::string& picture)
{
    auto p = production(2, 900, 520, 420);
    for (int repeating = 0; repeating < 2; ++repeating) {
        model::DesignLayer& layer = mainLayer(*p, static_cast<size_t>(repeating));
        for (int type = 0; type < kProfileTypes; ++type)
            addRow(layer, type, static_cast<std::uint8_t>(type | (repeating ? model::kRepeatBit : 0)),
                   picture);
    }
    return p;
}

std::string pngPicture(const testsupport::TempDir& dir)
{
    testimg::PngPicture picture;
    picture.width = 6;
    picture.height = 4;
    picture.colorType = 6;
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.samples.insert(picture.samples.end(), {static_cast<std::uint16_t>(i * 10), 120,
                                                       static_cast<std::uint16_t>(255 - i * 10),
                                                       static_cast<std::uint16_t>(i % 2 ? 255 : 128)});
    const auto bytes = testimg::encodePng(picture);
    const std::string file = dir.file("picture.png");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// Takes the image cyclers and sounds out of the production's scenes. Before they were exported the
// movies of these designs were pinned as they are without them.
void removeCyclers(model::ActorGroup& group)
{
    std::vector<model::Actor*> cyclers;
    for (const auto& child : group.children()) {
        if (!child)
            continue;
        if (dynamic_cast<model::ImageCycler*>(child.get()))
            cyclers.push_back(child.get());
        else if (auto* inner = dynamic_cast<model::ActorGroup*>(child.get()))
            removeCyclers(*inner);
    }
    for (model::Actor* cycler : cyclers)
        group.removeActor(cycler);
}

std::unique_ptr<model::Production> withoutCyclers(std::unique_ptr<model::Production> p)
{
    for (std::size_t i = 0; i < p->sceneCount(); ++i)
        removeCyclers(*p->sceneAt(i));
    return p;
}

TEST(ExportIdentity, EveryActorKindWithEveryProfile)
{
    testsupport::TempDir dir;
    expectPinned("every-kind-with-every-profile",
                 exportBytes(withoutCyclers(everyKindWithEveryProfile(pngPicture(dir)))));
    // With its image cyclers (their pictures missing: red boxes that follow their paths).
    expectPinned("every-kind-with-cyclers", exportBytes(everyKindWithEveryProfile(pngPicture(dir))));
}

TEST(ExportIdentity, MenusBannersAndButtons)
{
    expectPinned("menus-banners-and-buttons", exportBytes(withoutCyclers(testsupport::productionWithMenu())));
    // With its image cycler (a red box) and its sound (never played: only the dispatcher's stop).
    expectPinned("menus-with-a-cycler-and-a-sound", exportBytes(testsupport::productionWithMenu()));
}

TEST(ExportIdentity, SmallStressDesign)
{
    expectPinned("small-stress-design", exportBytes(stress::buildStressDesign({3, 40, 30})));
}

TEST(ExportIdentity, TheExample)
{
    testsupport::CurrentDirGuard guard;
    swf::SwfProductionManager manager;
    manager.setPath(VEMO_SOURCE_DIR "/examples/showcase.vmd");
    testsupport::TempDir dir;
    const std::string movie = dir.file("showcase.swf");
    manager.exportSwf(movie);
    std::ifstream in(movie, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    expectPinned("the-example", bytes);
}

} // namespace

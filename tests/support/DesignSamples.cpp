/*
 * Builds one fixed, hand-assembled production for tests and provides a temporary folder that lives
 * as long as its object. productionWithMenu creates two scenes and fills the first scene's main
 * layer with actors, a banner and a two-item menu. It attaches scripts to actors and menu groups,
 * adds one actor to each common layer, and puts nested actors in the second scene. It calls
 * postLoad only after all of this is in place. TempDir builds a folder name unique to the process
 * and the instance, and deletes the folder on destruction.
 */
#include "DesignSamples.h"

#include "model/ColorActor.h"
#include "model/ColorScript.h"
#include "model/DesignActor.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "model/design/Banner.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"

#include <atomic>
#include <unistd.h>

namespace testsupport {

using namespace model;

namespace {
// Hands ownership of the actor to the group and returns a plain pointer so the caller can keep
// configuring it; the pointer is usable only while the group holds the actor.
template <class T>
T* add(ActorGroup& group, std::unique_ptr<T> actor)
{
    // The pointer must be taken before the move, because the unique_ptr is empty afterwards.
    T* raw = actor.get();
    group.addActor(std::move(actor));
    return raw;
}
} // namespace

std::unique_ptr<Production> productionWithMenu()
{
    auto production = std::make_unique<Production>();
    production->setSize(400, 300);
    production->setPlayCount(2);
    production->setImageDirectory("pictures");
    production->setAudioDirectory("sounds");
    // The last character is written as the byte \xE9, which is above 127, so the studio text is
    // not plain ASCII.
    production->setStudioText("caf\xE9");

    // Each scene is built with the production as its parent, handed to the production at once, and
    // kept as a plain pointer for the setup that follows.
    auto* first = new Scene(production.get());
    production->insertScene(std::unique_ptr<Scene>(first), -1);
    first->setName("Start");
    first->setDuration(4000);
    first->showBackgroundLayer(true);
    first->showForegroundLayer(true);
    auto* second = new Scene(production.get());
    production->insertScene(std::unique_ptr<Scene>(second), -1);
    second->setName("Second");

    DesignLayer& main = *first->mainLayer();
    auto* rect = add(main, std::make_unique<RectangleActor>(10, 20, 100, 50, 0x0000FF));
    rect->setName("box");
    rect->setStyleByte(2);
    auto* ellipse = add(main, std::make_unique<EllipseActor>(30, 40, 60, 60, 0x00FF00));
    ellipse->setArcSweepAngle(180);
    auto* shape = add(main, std::make_unique<ShapeActor>(0, 0, 51, 21, 0xFF0000));
    // All three points lie inside the 51 by 21 bounds given to the constructor.
    shape->setNormPoints({{0, 0}, {50, 0}, {50, 20}});
    shape->normalize();
    auto* text = add(main, std::make_unique<TextActor>(5, 5, 200, 30, 0x000000, "Hello"));
    auto font = TextActor::defaultFont();
    font.height = 24;
    font.weight = 700;
    text->setFont(font);
    auto* description = add(main, std::make_unique<MultiLineTextActor>());
    description->setLines({"first line"});
    auto* image = add(main, std::make_unique<ImageActor>());
    image->setFileName("picture.jpg");
    auto* cycler = add(main, std::make_unique<ImageCycler>());
    cycler->setPrefix("frame");
    cycler->setExtension("gif");
    cycler->setImageCount(4);
    // An ImageCycler switched to audio with its own prefix; it is not a separate sound actor type.
    auto* sound = add(main, std::make_unique<ImageCycler>());
    sound->setAudio(true);
    sound->setPrefix("tune");

    auto banner = std::make_unique<Banner>();
    banner->setText("Welcome");
    banner->setEffect(3);
    banner->setStartTime(250);
    banner->setTextStyle(std::make_unique<TextProperties>(0x00FF00, 0x0000FF, font, false));
    Banner* bannerRaw = add(main, std::move(banner));
    // The banner is itself a group, so its text actor is added through the returned pointer.
    add(*bannerRaw, std::make_unique<TextActor>(50, 200, 80, 20, 0x00FF00, "W"));

    // The menu: two generated item groups, each with a fill rectangle and a text.
    auto menu = std::make_unique<Menu>();
    menu->setColor(0x00C0C0C0);
    menu->setMenuStyle(kMenuColumn);
    menu->setItemSize(40);
    menu->setShowDescription(true);
    menu->setTextProperties(std::make_unique<TextProperties>(0x000000, 0xFFFFFF, font, true));
    menu->setBullet(std::make_unique<MiBulletDecoration>(kBulletRight, 0x00FFFF));
    menu->setFill(std::make_unique<MiFillDecoration>(0x202020, 0xE0E0E0));
    menu->setBorder(std::make_unique<MiBorderDecoration>(0x101010, 2));
    Menu* m = add(main, std::move(menu));
    // The description text is the multi-line actor added earlier on the same layer, so it must
    // exist before this call.
    m->setDescriptionActor(description);
    const char* labels[] = {"Home", "Help"};
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_unique<MenuItem>(labels[i]);
        item->setLines({std::string(labels[i]) + " line 1", "line 2"});
        auto* group = add(*m, std::make_unique<DesignGroup>(labels[i]));
        // Each item's rectangle sits 42 units below the previous one (100, then 142), leaving a
        // 2-unit gap between 40-unit items.
        auto* fill = add(*group, std::make_unique<RectangleActor>(100, 100 + 42 * i, 120, 40, 0x202020));
        add(*group, std::make_unique<TextActor>(110, 105 + 42 * i, 100, 30, 0x000000, labels[i]));
        auto highlight = std::make_unique<ColorScript>(0xE0E0E0);
        // The highlight recolours only the fill rectangle, not the whole group.
        highlight->setActor(fill);
        highlight->setEnd(100);
        group->addScript(kEventHighlight, std::move(highlight));
        auto action = std::make_unique<InstantScript>(i == 0 ? oGotoN : oGotoUrl);
        if (i == 0)
            action->setNumber(1);
        else
            action->setUrl("http://example.com/help");
        // The press script copies the action's operation and target, so the group's press event
        // and the item's own action do the same thing.
        auto press = std::make_unique<InstantScript>(action->operation());
        press->setActor(group);
        if (i == 0)
            press->setNumber(1);
        else
            press->setUrl("http://example.com/help");
        group->addScript(kEventPress, std::move(press));
        item->setGroup(group);
        item->setAction(std::move(action));
        m->addItem(std::move(item));
    }

    // Scripts of every kind on the scene-start event.
    auto fade = std::make_unique<TimedScript>(aIntensity);
    fade->setActor(rect);
    fade->setStart(0);
    fade->setEnd(1000);
    fade->setTo(5000);
    rect->addScript(kEventSceneStart, std::move(fade));
    auto color = std::make_unique<ColorScript>(0x00123456);
    color->setActor(ellipse);
    color->setEnd(900);
    ellipse->addScript(kEventSceneStart, std::move(color));
    auto path = std::make_unique<LinearPath>(200, 100, 80, 40);
    path->setActor(shape);
    path->setEnd(3000);
    shape->addScript(kEventSceneStart, std::move(path));
    auto setText = std::make_unique<InstantScript>(oSetTextSingle);
    setText->setActor(text);
    setText->setStart(500);
    setText->setText("Changed");
    text->addScript(kEventSceneStart, std::move(setText));

    add(*production->foregroundLayer(), std::make_unique<RectangleActor>(0, 0, 5, 5, 0x999999));
    add(*production->backgroundLayer(), std::make_unique<ColorActor>(0, 0, 400, 300, 0xEEEEEE));
    // The second scene: a plain actor in a design actor, and a plain group.
    auto* design = add(*second->mainLayer(), std::make_unique<DesignActor>(0, 0, 10, 10));
    add(*design, std::make_unique<Actor>(3, 4, 5, 6));
    auto* group = add(*second->mainLayer(), std::make_unique<ActorGroup>(0, 0, 20, 20));
    add(*group, std::make_unique<EllipseActor>(1, 1, 8, 8, 0x123456));
    // Runs after every scene, actor, menu item and script has been added, as the last step before
    // the production is returned.
    production->postLoad();
    return production;
}

TempDir::TempDir()
{
    // The per-process counter is atomic, so each TempDir in a process gets its own number even
    // when created on several threads; the pid keeps names apart between processes.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("vemo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Removes anything left under the same name, so the new folder always starts empty.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    std::error_code error;
    // Uses the error_code overload, so a failed removal does not throw from the destructor.
    std::filesystem::remove_all(path_, error);
}

} // namespace testsupport

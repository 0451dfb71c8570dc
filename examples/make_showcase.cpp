// Builds the bundled example production through the model and saves it as a design file:
//   make_showcase OUTPUT.vmd
// The example shows what the exporter does: several scenes with moving, resizing, rotating, fading
// and color-changing shapes of every kind, nested groups, the common layers, text, pictures from
// GIF, JPEG and PNG files, and a menu whose items go to another scene, to the next one or to a web
// page, and show a description while the mouse is over them. The picture files are written too,
// into "images" beside OUTPUT.vmd.
#include "ShowcasePictures.h"

#include "model/ColorScript.h"
#include "model/DesignActor.h"
#include "model/DesignLayer.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/ShapeActor.h"
#include "model/StreamClasses.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "model/design/Menu.h"
#include "platform/SystemColors.h"
#include "ufos/Pobject.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using platform::rgb;

// Adds an actor to a group. The actor is reset first, so that a group that fits itself to its
// children sees the children where they are designed to be.
template <class T>
T& add(model::ActorGroup& group, std::unique_ptr<T> actor)
{
    T& ref = *actor;
    actor->resetForPlay();
    group.addActor(std::move(actor));
    return ref;
}

// A script on the scene-start event of `actor`, acting on `actor`, from start to end (ms).
template <class T>
T& onStart(model::Actor& actor, std::unique_ptr<T> script, std::int32_t start, std::int32_t end)
{
    T& ref = *script;
    script->setActor(&actor);
    script->setStart(start);
    script->setEnd(end);
    actor.addScript(6, std::move(script));
    return ref;
}

void moveTo(model::Actor& actor, int x, int y, int width, int height, std::int32_t start, std::int32_t end)
{
    onStart(actor, std::make_unique<model::LinearPath>(x, y, width, height), start, end);
}

void attribute(model::Actor& actor, std::uint8_t id, std::int16_t to, std::int32_t start, std::int32_t end)
{
    auto script = std::make_unique<model::TimedScript>(id);
    script->setTo(to);
    onStart(actor, std::move(script), start, end);
}

platform::LogFont font(const char* face, int height, int weight = 400)
{
    platform::LogFont lf;
    lf.setFace(face);
    lf.height = height;
    lf.weight = weight;
    lf.charSet = 1;
    return lf;
}

// An image actor showing the file `name`, relative to the design file's folder.
model::ImageActor& picture(model::ActorGroup& group, const char* name, int x, int y, int width, int height)
{
    auto actor = std::make_unique<model::ImageActor>();
    actor->setFileName(name);
    actor->setPosition(x, y, model::kSetAdd, false); // adds to the origin the actor starts at
    actor->setSize(width, height, model::kSetAdd);
    return add(group, std::move(actor));
}

model::Scene& newScene(model::Production& p, const char* name, std::int32_t duration)
{
    auto scene = std::make_unique<model::Scene>(&p);
    model::Scene& ref = *scene;
    scene->setName(name);
    scene->setDuration(duration);
    scene->setFramePeriod(40);
    p.insertScene(std::move(scene), -1);
    return ref;
}

std::unique_ptr<model::Production> buildShowcase()
{
    auto p = std::make_unique<model::Production>();
    p->setSize(480, 320);
    p->setBackgroundColor(rgb(250, 246, 232));
    p->setTextColor(rgb(30, 50, 110));
    p->setPlayCount(1);
    p->setImageDirectory("images");

    // Common layers: a band along the bottom under every scene, a corner mark over the first two.
    add(*p->backgroundLayer(), std::make_unique<model::RectangleActor>(0, 280, 480, 40, rgb(30, 50, 110)));
    add(*p->foregroundLayer(), std::make_unique<model::RectangleActor>(450, 10, 20, 20, rgb(255, 140, 0)));

    // Scene 1: every shape kind, each doing something.
    model::Scene& shapes = newScene(*p, "Shapes", 2400);
    shapes.showBackgroundLayer(true);
    shapes.showForegroundLayer(true);
    model::DesignLayer& s1 = *shapes.mainLayer();
    moveTo(add(s1, std::make_unique<model::RectangleActor>(20, 30, 60, 40, rgb(220, 30, 30))), 380, 30, 60,
           40, 0, 2000);
    attribute(add(s1, std::make_unique<model::EllipseActor>(30, 110, 80, 60, rgb(30, 80, 220))), 3, 2000, 500,
              1500);
    auto& triangle = add(s1, std::make_unique<model::ShapeActor>(150, 100, 80, 80, rgb(40, 170, 60)));
    triangle.setNormPoints({{5000, 0}, {9999, 9999}, {0, 9999}});
    attribute(triangle, 7, 360, 0, 2400);
    auto& changing = add(s1, std::make_unique<model::RectangleActor>(260, 110, 80, 60, rgb(240, 200, 0)));
    onStart(changing, std::make_unique<model::ColorScript>(rgb(130, 40, 160)), 0, 1600);
    add(s1, std::make_unique<model::RectangleActor>(360, 110, 90, 60, rgb(0, 0, 0))).setStyleByte(3);
    add(s1, std::make_unique<model::EllipseActor>(40, 190, 70, 70, rgb(0, 150, 150))).setArcSweepAngle(270);
    auto& zigzag = add(s1, std::make_unique<model::ShapeActor>(140, 200, 100, 50, rgb(200, 0, 160)));
    zigzag.setNormPoints({{0, 9999}, {3333, 0}, {6666, 9999}, {9999, 0}});
    zigzag.setOpen(true);
    // Nested groups moving together.
    auto outer = std::make_unique<model::DesignActor>(0, 0, 0, 0);
    add(*outer, std::make_unique<model::RectangleActor>(280, 200, 20, 20, rgb(90, 90, 90)));
    auto inner = std::make_unique<model::DesignActor>(0, 0, 0, 0);
    add(*inner, std::make_unique<model::RectangleActor>(320, 220, 20, 20, rgb(140, 80, 30)));
    add(*outer, std::move(inner));
    auto& group = add(s1, std::move(outer));
    moveTo(group, 380, 200, 60, 40, 0, 1200);

    // Scene 2: resizing and travelling, with text.
    model::Scene& growth = newScene(*p, "Growth", 1600);
    growth.showBackgroundLayer(true);
    model::DesignLayer& s2 = *growth.mainLayer();
    moveTo(add(s2, std::make_unique<model::RectangleActor>(40, 40, 40, 40, rgb(200, 0, 160))), 40, 40, 200,
           150, 0, 1200);
    moveTo(add(s2, std::make_unique<model::EllipseActor>(300, 40, 50, 50, rgb(30, 80, 220))), 400, 150, 50,
           50, 0, 1200);
    auto title = std::make_unique<model::TextActor>(250, 220, 220, 30, rgb(20, 110, 60), "Vemo to Flash");
    title->setFont(font("Arial", 20, 700));
    title->setAlignment(-1);
    add(s2, std::move(title));
    auto notes = std::make_unique<model::MultiLineTextActor>();
    notes->setPosition(40, 210, 2, false); // adds to the origin the actor starts at
    notes->setSize(200, 60, 2);
    notes->setLines({"Scenes, layers and actors", "play as they did in the studio."});
    notes->setColor(rgb(120, 20, 20));
    notes->textActor().setFont(font("Times New Roman", 12));
    add(s2, std::move(notes));

    // Scene 3: a picture of each kind, each three times its size: GIF blocks, JPEG stripes, a PNG
    // frame with a clear and a half-clear window onto the square behind it, and a JPEG saved with
    // progressive encoding.
    model::Scene& pictures = newScene(*p, "Pictures", 1500);
    pictures.showBackgroundLayer(true);
    model::DesignLayer& s3 = *pictures.mainLayer();
    picture(s3, "images/blocks.gif", 20, 30, 120, 120);
    picture(s3, "images/stripes.jpg", 170, 30, 144, 96);
    add(s3, std::make_unique<model::RectangleActor>(360, 50, 80, 80, rgb(20, 160, 160)));
    picture(s3, "images/window.png", 340, 30, 120, 120);
    picture(s3, "images/bands.jpg", 170, 160, 144, 96);

    // Scene 4: runs until stopped; the movie stops once the last script has ended.
    model::Scene& finale = newScene(*p, "Finale", 2147483647);
    finale.showBackgroundLayer(true);
    finale.showForegroundLayer(true);
    moveTo(add(*finale.mainLayer(),
               std::make_unique<model::RectangleActor>(-100, 120, 100, 60, rgb(60, 60, 60))),
           190, 120, 100, 60, 0, 1000);

    // A menu in the top right corner: a column of three items with a fill that lights up under the
    // mouse, and a description text below it.
    auto menu = std::make_unique<model::Menu>();
    menu->setPosition(320, 20, model::kSetAdd, false);
    menu->setItemSize(24);
    menu->setShowDescription(true);
    menu->setTextProperties(
        std::make_unique<model::TextProperties>(rgb(90, 20, 120), rgb(0, 0, 0), font("Arial", -18), false));
    menu->setFill(std::make_unique<model::MiFillDecoration>(rgb(200, 220, 250), rgb(250, 200, 60)));
    auto item = [&](const char* label, std::unique_ptr<model::InstantScript> action, const char* line) {
        auto i = std::make_unique<model::MenuItem>(label);
        i->setAction(std::move(action));
        i->setLines({line});
        menu->addItem(std::move(i));
    };
    auto toGrowth = std::make_unique<model::InstantScript>(model::oGotoN);
    toGrowth->setScene(&growth);
    toGrowth->setNumber(1);
    item("Growth", std::move(toGrowth), "Back to the growing shapes");
    item("Next scene", std::make_unique<model::InstantScript>(model::oGotoNext), "Start over");
    auto site = std::make_unique<model::InstantScript>(model::oGotoUrl);
    site->setUrl("https://example.com/");
    item("Website", std::move(site), "Opens a web page");
    model::Menu& menuRef = add(*finale.mainLayer(), std::move(menu));
    menuRef.rebuild();
    if (model::MultiLineTextActor* description = menuRef.descriptionActor()) {
        description->textActor().setFont(font("Arial", 13));
        description->resetForPlay();
    }
    return p;
}

// The picture files the Pictures scene names, written into `folder`.
bool writePictures(const std::filesystem::path& folder)
{
    using showcase::Picture;
    using showcase::Rgba;
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    const Rgba red{230, 40, 40}, green{40, 160, 60}, blue{40, 70, 200}, yellow{240, 200, 30};
    Picture blocks(40, 40, red);
    blocks.fill(20, 0, 40, 20, green);
    blocks.fill(0, 20, 20, 40, blue);
    blocks.fill(20, 20, 40, 40, yellow);

    Picture stripes(48, 32, Rgba{0, 130, 140});
    stripes.fill(16, 0, 32, 32, Rgba{120, 60, 20});
    stripes.fill(32, 0, 48, 32, Rgba{90, 90, 200});

    Picture window(40, 40, Rgba{130, 40, 160});
    window.fill(8, 8, 20, 32, Rgba{0, 0, 0, 0});
    window.fill(20, 8, 32, 32, Rgba{255, 255, 255, 128});

    Picture bands(48, 32, Rgba{0, 90, 180});
    bands.fill(0, 16, 48, 32, Rgba{240, 180, 0});

    return showcase::writeGif((folder / "blocks.gif").string(), blocks, {red, green, blue, yellow}) &&
           showcase::writeJpeg((folder / "stripes.jpg").string(), stripes, false) &&
           showcase::writePng((folder / "window.png").string(), window) &&
           showcase::writeJpeg((folder / "bands.jpg").string(), bands, true);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_showcase OUTPUT.vmd\n");
        return 2;
    }
    if (!writePictures(std::filesystem::path(argv[1]).parent_path() / "images")) {
        std::fprintf(stderr, "make_showcase: cannot write the picture files\n");
        return 1;
    }
    model::registerStreamClasses();
    model::ProductionManager manager;
    manager.setProduction(buildShowcase());
    const std::string path = argv[1];
    const std::string base = path.size() > 4 ? path.substr(0, path.size() - 4) : path;
    return manager.save(base, ufos::kDesignSignature) ? 0 : 1;
}

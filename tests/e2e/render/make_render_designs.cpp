// Writes the designs whose frames the renderer is compared on with the real player:
//   make_render_designs FOLDER
// FOLDER/samples.vmd (with its pictures in FOLDER/images): pictures of each kind (a GIF with a
// transparent color, a PNG with alpha, a JPEG) scaled up; texts in the three stand-in families at
// several sizes, bold and italic; shapes half see-through, fading and changing color, inside
// nested groups; and FOLDER/menu.vmd, the test suite's production with a menu, two scenes and every
// actor kind.
#include "support/DesignSamples.h"
#include "support/GifWriter.h"
#include "support/JpegFiles.h"
#include "support/PngWriter.h"

#include "model/ColorScript.h"
#include "model/DesignActor.h"
#include "model/DesignLayer.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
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
#include "platform/SystemColors.h"
#include "ufos/Pobject.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using platform::rgb;

// Every script that onStart attaches is filed under this one event code.
constexpr std::uint8_t kSceneStart = 6;

// The reference is taken before the move, because `actor` is empty once the group has taken
// ownership; resetForPlay runs while the caller still holds the actor.
template <class T>
T& add(model::ActorGroup& group, std::unique_ptr<T> actor)
{
    T& ref = *actor;
    actor->resetForPlay();
    group.addActor(std::move(actor));
    return ref;
}

// Binds the script to its actor and gives it a start and an end, in the same units as the scene
// durations below (1000 for a one-second scene).
template <class T>
void onStart(model::Actor& actor, std::unique_ptr<T> script, std::int32_t start, std::int32_t end)
{
    script->setActor(&actor);
    script->setStart(start);
    script->setEnd(end);
    actor.addScript(kSceneStart, std::move(script));
}

// A TimedScript that takes one attribute to `to` between `start` and `end`. For example, the green
// rectangle in the Alpha scene goes to intensity 0 over 0..1000.
void drive(model::Actor& actor, std::uint8_t attribute, std::int16_t to, std::int32_t start, std::int32_t end)
{
    auto script = std::make_unique<model::TimedScript>(attribute);
    script->setTo(to);
    onStart(actor, std::move(script), start, end);
}

// Weight 400 is the plain default and 700 is what the bold samples pass. The character set is the
// same for every font.
platform::LogFont font(const char* face, int height, int weight = 400, bool italic = false)
{
    platform::LogFont lf;
    lf.setFace(face);
    lf.height = height;
    lf.weight = weight;
    lf.italic = italic ? 1 : 0;
    lf.charSet = 1;
    return lf;
}

// The reference is taken before the scene is moved into the production. Every scene gets the same
// frame period of 50.
model::Scene& newScene(model::Production& p, const char* name, std::int32_t duration)
{
    auto scene = std::make_unique<model::Scene>(&p);
    model::Scene& ref = *scene;
    scene->setName(name);
    scene->setDuration(duration);
    scene->setFramePeriod(50);
    p.insertScene(std::move(scene), -1);
    return ref;
}

// Position and size are both set with kSetAdd. The name is the path relative to the design folder,
// with the production's image directory set to "images".
void picture(model::ActorGroup& group, const char* name, int x, int y, int width, int height)
{
    auto actor = std::make_unique<model::ImageActor>();
    actor->setFileName(name);
    actor->setPosition(x, y, model::kSetAdd, false);
    actor->setSize(width, height, model::kSetAdd);
    add(group, std::move(actor));
}

// A text actor sized as the studio sizes one for its font (the text is drawn to fill its box).
void text(model::ActorGroup& group, int x, int y, int width, const char* words, const platform::LogFont& f,
          platform::ColorRef color)
{
    // The box is one and a half times the font height, rounded down: Arial 8 gets a box 12 high,
    // and Big 36 gets one 54 high.
    auto actor = std::make_unique<model::TextActor>(x, y, width, f.height * 3 / 2, color, words);
    actor->setFont(f);
    add(group, std::move(actor));
}

// Returns the stream's state after the write, so a file that cannot be opened or fully written
// gives false.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A GIF of four color blocks whose fourth block is transparent; a PNG with a clear hole and a
// half-clear band; a JPEG of a smooth pattern.
bool writePictures(const std::filesystem::path& folder)
{
    // The folder must exist before the three files can be opened for writing.
    std::filesystem::create_directories(folder);
    testimg::GifPicture gif;
    gif.width = gif.height = 32;
    // Each pixel's palette index comes from its quadrant: 0 top left, 1 top right, 2 bottom left,
    // 3 bottom right. For example, x = 20, y = 5 gives 0 + 1 = 1.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            gif.pixels.push_back(static_cast<std::uint8_t>((y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)));
    const testimg::Palette palette{{220, 40, 40}, {40, 160, 60}, {40, 70, 200}, {0, 0, 0}};
    testimg::PngPicture png;
    png.width = png.height = 32;
    // PNG color type 6 is RGBA, so each pixel pushes four samples.
    png.colorType = 6;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Columns 8..15 of rows 8..23 get alpha 0 (the hole), columns 16..23 of the same rows
            // get 128 (the band), and every other pixel gets 255.
            const bool hole = x >= 8 && x < 16 && y >= 8 && y < 24;
            const bool half = x >= 16 && x < 24 && y >= 8 && y < 24;
            png.samples.insert(png.samples.end(), {200, 120, 20,
                                                   static_cast<std::uint16_t>(hole   ? 0
                                                                              : half ? 128
                                                                                     : 255)});
        }
    // The 3 passed to simpleGif matches the bottom-right block's index, the block the comment
    // above calls transparent. The && chain stops at the first failed write, so later pictures are
    // then not written.
    return writeFile(folder / "blocks.gif", testimg::simpleGif(gif, palette, 3)) &&
           writeFile(folder / "window.png", testimg::encodePng(png)) &&
           writeFile(folder / "pattern.jpg",
                     testimg::encodeJpeg(testimg::testPattern(48, 32), testimg::JpegCoding::Baseline, 90));
}

std::unique_ptr<model::Production> samples()
{
    auto p = std::make_unique<model::Production>();
    p->setSize(400, 300);
    p->setBackgroundColor(rgb(235, 240, 245));
    p->setImageDirectory("images");

    // The 48 × 32 JPEG is shown twice: at 120 × 80 (2.5 times both ways) and at 300 × 120 (6.25
    // times wide but 3.75 times high), so uneven scaling is covered too.
    model::Scene& pictures = newScene(*p, "Pictures", 1000);
    model::DesignLayer& s1 = *pictures.mainLayer();
    // A dark bar is drawn first, so the pictures in the top row have something behind them.
    add(s1, std::make_unique<model::RectangleActor>(10, 10, 380, 60, rgb(60, 60, 60)));
    picture(s1, "images/blocks.gif", 20, 20, 96, 96);
    picture(s1, "images/window.png", 140, 20, 96, 96);
    picture(s1, "images/pattern.jpg", 260, 20, 120, 80);
    picture(s1, "images/pattern.jpg", 40, 160, 300, 120);

    model::Scene& texts = newScene(*p, "Texts", 1000);
    model::DesignLayer& s2 = *texts.mainLayer();
    text(s2, 10, 10, 110, "Arial 8 points of text", font("Arial", 8), rgb(0, 0, 0));
    text(s2, 10, 30, 120, "Arial 12 and more", font("Arial", 12), rgb(20, 40, 160));
    text(s2, 10, 60, 150, "Arial bold 20", font("Arial", 20, 700), rgb(160, 20, 20));
    text(s2, 10, 100, 130, "Times italic 16", font("Times New Roman", 16, 400, true), rgb(20, 120, 40));
    text(s2, 10, 140, 150, "Courier bold 14", font("Courier New", 14, 700), rgb(90, 30, 120));
    text(s2, 10, 190, 130, "Big 36", font("Times New Roman", 36), rgb(0, 0, 0));
    // A multi-line actor takes its font through its inner text actor rather than by a setFont of
    // its own.
    auto notes = std::make_unique<model::MultiLineTextActor>();
    notes->setPosition(230, 20, model::kSetAdd, false);
    notes->setSize(160, 80, model::kSetAdd);
    notes->setLines({"Several lines", "in one actor,", "Arial 13"});
    notes->setColor(rgb(120, 20, 20));
    notes->textActor().setFont(font("Arial", 13));
    add(s2, std::move(notes));

    // The scene runs for 1200, while the fade, recolor, rotation and path all end at 1000, before
    // the scene does.
    model::Scene& alpha = newScene(*p, "Alpha", 1200);
    model::DesignLayer& s3 = *alpha.mainLayer();
    add(s3, std::make_unique<model::RectangleActor>(20, 20, 160, 120, rgb(30, 80, 220)));
    auto& veil = add(s3, std::make_unique<model::EllipseActor>(100, 60, 160, 120, rgb(220, 40, 40)));
    veil.setIntensity(5000);
    auto& fading = add(s3, std::make_unique<model::RectangleActor>(220, 20, 120, 80, rgb(20, 160, 60)));
    drive(fading, model::aIntensity, 0, 0, 1000);
    auto& recolor = add(s3, std::make_unique<model::EllipseActor>(240, 140, 100, 100, rgb(240, 200, 0)));
    onStart(recolor, std::make_unique<model::ColorScript>(rgb(130, 40, 160)), 0, 1000);
    // Both groups are given a zero box. The inner one holds a three-point shape and turns by 90;
    // the outer one holds it along with a grey square and moves along a LinearPath.
    auto outer = std::make_unique<model::DesignActor>(0, 0, 0, 0);
    add(*outer, std::make_unique<model::RectangleActor>(20, 180, 60, 60, rgb(90, 90, 90)));
    auto inner = std::make_unique<model::DesignActor>(0, 0, 0, 0);
    auto& innerShape = add(*inner, std::make_unique<model::ShapeActor>(60, 200, 80, 80, rgb(200, 0, 160)));
    innerShape.setNormPoints({{5000, 0}, {9999, 9999}, {0, 9999}});
    innerShape.setIntensity(6000);
    // The inner group goes into the outer one before the outer one goes into the layer, so each
    // reference is taken while its owner is still at hand.
    auto& innerGroup = add(*outer, std::move(inner));
    drive(innerGroup, model::aRotation, 90, 0, 1000);
    auto& group = add(s3, std::move(outer));
    onStart(group, std::make_unique<model::LinearPath>(60, 160, 140, 120), 0, 1000);
    return p;
}

bool save(std::unique_ptr<model::Production> production, const std::filesystem::path& path)
{
    // The manager takes ownership of the production, and the result of its save is returned as is.
    model::ProductionManager manager;
    manager.setProduction(std::move(production));
    return manager.save(path.string(), ufos::kDesignSignature);
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2, which keeps it apart from the 1 used when writing
    // fails.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_render_designs FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The stream classes are registered before either save.
    model::registerStreamClasses();
    // The pictures are written first, then the two designs; the || chain stops at the first
    // failure, so nothing after it is written.
    if (!writePictures(folder / "images") || !save(samples(), folder / "samples") ||
        !save(testsupport::productionWithMenu(), folder / "menu")) {
        std::fprintf(stderr, "make_render_designs: cannot write the designs into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// Actors: attributes, current values, positions, groups and what each kind accepts and describes.
#include <gtest/gtest.h>

#include "helpers/ToldNotices.h"

#include "platform/MulDiv.h"

#include "model/Changes.h"
#include "model/DesignActor.h"
#include "model/DesignLayer.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "platform/MessageBox.h"
#include "undo/ChangeManager.h"
#include "undo/Modified.h"

#include "helpers/Streams.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

using namespace model;

TEST(Actors, AttributesOfEachKind)
{
    // The plain Actor constructor takes x, y, width and height.
    Actor plain(0, 0, 10, 10);
    plain.setAttribute(aIntensity, 1234);
    plain.setAttribute(aShadow, 0x1FF); // a byte-sized value keeps its low byte
    plain.setAttribute(aJitter, 7);
    plain.setAttribute(aRotation, -45);
    EXPECT_EQ(plain.getAttribute(aIntensity), 1234);
    EXPECT_EQ(plain.getAttribute(aShadow), 0xFF);
    EXPECT_EQ(plain.getAttribute(aJitter), 7);
    EXPECT_EQ(plain.getAttribute(aRotation), -45);
    // An unknown attribute is reported, reads as 5000 and changes nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(plain.getAttribute(aFontHeight), 5000);
    plain.setAttribute(aArcSweepAngle, 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("get unknown attribute type: 6"), std::string::npos);
    EXPECT_NE(errors.find("set unknown attribute type: 8"), std::string::npos);
    EXPECT_NE(errors.find("model/Actor"), std::string::npos);

    // Only the ellipse stores the arc sweep, and the test reads it back as both an attribute and a
    // current value.
    EllipseActor ellipse;
    ellipse.setAttribute(aArcSweepAngle, 90);
    EXPECT_EQ(ellipse.getAttribute(aArcSweepAngle), 90);
    EXPECT_EQ(ellipse.currentArcSweepAngle(), 90);

    MultiLineTextActor multi;
    // resetForPlay runs first so the inner text actor's current font exists before the height is
    // forwarded to it.
    multi.resetForPlay();
    multi.setAttribute(aFontHeight, 30);
    EXPECT_EQ(multi.getAttribute(aFontHeight), 30);
    EXPECT_EQ(multi.textActor().currentFont().height, 30);
    // Rotation set on the multi-line actor is passed through to its inner text actor, both as an
    // offset and as an absolute rotation.
    multi.setAttribute(aRotation, 15);
    EXPECT_EQ(multi.rotationOffset(), 15);
    EXPECT_EQ(multi.textActor().rotationOffset(), 15);
    multi.setRotation(20);
    EXPECT_EQ(multi.textActor().getRotation(), 20);

    EXPECT_EQ(attributeName(aArcSweepAngle), "Arc Sweep Angle");
    EXPECT_EQ(attributeName(12), "Unknown attribute 12");
    // Known IDs have their own ceilings, while an unlisted ID such as 99 falls back to 10000.
    for (auto [id, max] :
         {std::pair{1, 10000}, {3, 10000}, {4, 100}, {5, 100}, {6, 127}, {7, 360}, {8, 360}, {99, 10000}})
        EXPECT_EQ(attributeMax(id), max) << id;
}

// For each kind this builds an eight-character string of accepted timed attributes 1 to 8, then
// checks the instant operations. Operations 1, 5, 21, 22 and 101 are shared by all kinds but sound
// and layer, no kind takes 23, and each special operation is accepted only by the kinds listed for
// it.
TEST(Actors, AcceptedScripts)
{
    ImageCycler sound;
    sound.setAudio(true);
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<Actor>()>>> kinds = {
        {"actor", [] { return std::make_unique<Actor>(); }},
        {"group", [] { return std::make_unique<ActorGroup>(); }},
        {"colour", [] { return std::make_unique<ColorActor>(); }},
        {"rectangle", [] { return std::make_unique<RectangleActor>(); }},
        {"ellipse", [] { return std::make_unique<EllipseActor>(); }},
        {"shape", [] { return std::make_unique<ShapeActor>(); }},
        {"text", [] { return std::make_unique<TextActor>(); }},
        {"multi", [] { return std::make_unique<MultiLineTextActor>(); }},
        {"image", [] { return std::make_unique<ImageActor>(); }},
        {"cycler", [] { return std::make_unique<ImageCycler>(); }},
        {"sound",
         [] {
             auto s = std::make_unique<ImageCycler>();
             s->setAudio(true);
             return s;
         }},
        {"design", [] { return std::make_unique<DesignActor>(); }},
        {"layer", [] { return std::make_unique<DesignLayer>(); }},
        {"scene", [] { return std::make_unique<Scene>(); }},
    };
    // Timed attributes 1-8 and the instant operations that differ between kinds.
    const std::map<std::string, std::pair<std::string, std::vector<int>>> expected = {
        {"actor", {"10101010", {}}},           {"group", {"10101010", {}}},
        {"colour", {"11111010", {}}},          {"rectangle", {"11111010", {}}},
        {"ellipse", {"11111011", {}}},         {"shape", {"11111010", {}}},
        {"text", {"11111010", {31, 33, 34}}},  {"multi", {"11111100", {32, 33, 34}}},
        {"image", {"10101010", {41}}},         {"cycler", {"10101010", {51, 52, 53, 54}}},
        {"sound", {"00000000", {61, 62, 63}}}, {"design", {"10000000", {}}},
        {"layer", {"00000000", {}}},           {"scene", {"10101010", {102}}},
    };
    // A kind must accept exactly the special operations in its own list and reject the rest. For
    // example, "text" accepts 31, 33 and 34, "multi" swaps 31 for 32, and only "ellipse" accepts
    // timed attribute 8.
    const std::vector<int> special = {31, 32, 33, 34, 41, 51, 52, 53, 54, 61, 62, 63, 102};
    for (const auto& [name, make] : kinds) {
        auto actor = make();
        const auto& [timed, extra] = expected.at(name);
        std::string got;
        for (int a = 1; a <= 8; ++a)
            got += actor->acceptsScript(true, a) ? '1' : '0';
        EXPECT_EQ(got, timed) << name;
        const bool common = name != "sound" && name != "layer";
        for (int op : {1, 5, 21, 22, 101})
            EXPECT_EQ(actor->acceptsScript(false, op), common) << name << " " << op;
        EXPECT_FALSE(actor->acceptsScript(false, 23)) << name;
        for (int op : special) {
            const bool want = std::find(extra.begin(), extra.end(), op) != extra.end();
            EXPECT_EQ(actor->acceptsScript(false, op), want) << name << " " << op;
        }
    }
    // The production itself takes no timed attribute 1 but does accept instant operation 22.
    Production production;
    EXPECT_FALSE(production.acceptsScript(true, 1));
    EXPECT_TRUE(production.acceptsScript(false, 22));
}

TEST(Actors, Descriptions)
{
    // describe prints current values, so the rectangle and ellipse are reset first. Unreset actors
    // print their default 0, 0, 10, 10 and black.
    RectangleActor rect(1, 2, 3, 4, platform::rgb(10, 20, 30));
    rect.resetForPlay();
    EXPECT_EQ(rect.describe(), "Rectangle  x: 1 y: 2 w: 3 h: 4  color: (10, 20, 30)");
    EllipseActor ellipse(0, 0, 1, 1, 0x80000005);
    ellipse.resetForPlay();
    EXPECT_EQ(ellipse.describe(), "Ellipse  x: 0 y: 0 w: 1 h: 1  color: (255, 255, 255)");
    ShapeActor shape;
    EXPECT_EQ(shape.describe(), "Polygon x: 0 y: 0 w: 10 h: 10  color: (0, 0, 0)");
    TextActor text;
    EXPECT_EQ(text.describe(), "Text Actor  x: 0 y: 0 w: 10 h: 10  color: (0, 0, 0)");
    MultiLineTextActor multi;
    EXPECT_EQ(multi.describe(), "Multi-Line Text  x: 0 y: 0 w: 10 h: 10");
    ImageActor image;
    EXPECT_EQ(image.describe(), "Image  x: 0 y: 0 w: 10 h: 10 file: [no file]");
    image.setFileName("a.gif");
    EXPECT_EQ(image.describe(), "Image  x: 0 y: 0 w: 10 h: 10 file: a.gif");
    ImageCycler cycler;
    cycler.setPrefix("p");
    cycler.setExtension("gif");
    EXPECT_EQ(cycler.describe(), "Image Cycler  x: 0 y: 0 w: 10 h: 10 prefix: p ext: gif");
    cycler.setAudio(true);
    // Once audio is set, the description switches to the prefix and extension joined by a dot.
    EXPECT_EQ(cycler.describe(), "Audio p.gif");
    Scene scene;
    scene.setName("Intro");
    EXPECT_EQ(scene.describe(), "Scene: \"Intro\"");
    Actor moved;
    moved.setCurrentPositionF(-1.7f, 2.9f);
    EXPECT_EQ(moved.describe(), "x: -1 y: 2 w: 10 h: 10") << "truncated toward zero";
}

// Design values are set, some current ones are changed, and resetForPlay must restore them all.
// The current text goes back from "other" to "hello", and the rotation offset goes back to 0 even
// though aRotation was set to 30.
TEST(Actors, ResetCopiesDesignValuesIntoCurrentOnes)
{
    TextActor text(5, 6, 70, 80, 0x123456, "hello");
    auto font = text.font();
    font.weight = 700;
    font.strikeOut = 1;
    text.setFont(font);
    text.setIntensity(3000);
    text.setJitter(4);
    text.setShadow(9);
    text.setAttribute(aRotation, 30);
    text.setCurrentText("other");
    text.resetForPlay();
    // The bounds' right and bottom are x + width and y + height: 5 + 70 = 75 and 6 + 80 = 86.
    EXPECT_EQ(text.getBounds(), (Rect{5, 6, 75, 86}));
    EXPECT_EQ(text.currentIntensity(), 3000);
    EXPECT_EQ(text.currentJitter(), 4);
    EXPECT_EQ(text.currentShadow(), 9);
    EXPECT_EQ(text.rotationOffset(), 0);
    EXPECT_EQ(text.currentText(), "hello");
    EXPECT_EQ(text.currentStyle(), kStyleBold | kStyleStrikeOut);
    EXPECT_EQ(text.getCurrentColor(), 0x123456u);
    // setStyle changes only the current font: weight drops to 400 and strike-out is cleared. The
    // design font keeps bold and strike-out.
    text.setStyle(kStyleItalic | kStyleUnderline);
    EXPECT_EQ(text.currentFont().weight, 400);
    EXPECT_EQ(text.currentFont().italic, 1);
    EXPECT_EQ(text.currentFont().underline, 1);
    EXPECT_EQ(text.currentFont().strikeOut, 0);
    EXPECT_EQ(text.getFontStyle(), kStyleBold | kStyleStrikeOut) << "the design font is unchanged";

    ImageCycler cycler;
    cycler.setImageCount(3);
    cycler.setPeriod(100);
    cycler.resetForPlay();
    EXPECT_TRUE(cycler.currentCycling());
    std::vector<int> frames;
    for (int t = 0; t <= 400; t += 50) {
        cycler.runScripts(t);
        frames.push_back(cycler.index());
    }
    // With 3 images and a period of 100 ms, the frame is t / 100 mod 3. For example, t = 300 gives
    // 3 mod 3 = 0.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0, 1}));

    // A looping sound counts plays, not frames: time alone does not move it.
    ImageCycler sound;
    sound.setAudio(true);
    sound.setCycling(true);
    sound.resetForPlay();
    for (int t = 0; t <= 5000; t += 100)
        sound.runScripts(t);
    EXPECT_EQ(sound.index(), 0);
}

TEST(Actors, BoundsRoundHalvesUp)
{
    Actor a;
    a.setCurrentPositionF(0.5f, -0.5f);
    a.setCurrentSizeF(1.49f, 2.5f);
    // The bounds edges are rounded from the float edges. Right is 0.5 + 1.49 = 1.99, rounding to
    // 2, and bottom is -0.5 + 2.5 = 2.
    EXPECT_EQ(a.getBounds(), (Rect{1, 0, 2, 2}));
    EXPECT_EQ(a.getCurrentPosition(), (Point{1, 0}));
    // The size is rounded on its own, so 2.5 gives a height of 3 even though the bounds span only
    // 2.
    EXPECT_EQ(a.getCurrentSize(), (Point{1, 3}));
}

TEST(Actors, JitterOnlyWhenTheManagerAllowsIt)
{
    Actor a(10, 20, 10, 25);
    a.setJitter(10);
    a.resetForPlay();
    EXPECT_EQ(a.getCurrentPosition(), (Point{10, 20})) << "no manager";
    ProductionManager manager;
    // Creating a manager is not enough; jitter stays off until its flag is set.
    EXPECT_EQ(a.getCurrentPosition(), (Point{10, 20})) << "flag off";
    manager.setFlag(true);
    bool moved = false;
    // Each read draws a new offset, so 200 reads check the range and make it practically certain
    // that at least one read moves.
    for (int i = 0; i < 200; ++i) {
        float x, y;
        a.getCurrentPositionF(x, y);
        EXPECT_GE(x, 8.0f); // a = trunc(10 x 25 x 0.01) = 2: -2 ... 1
        EXPECT_LE(x, 11.0f);
        EXPECT_GE(y, 18.0f);
        EXPECT_LE(y, 21.0f);
        moved = moved || x != 10.0f || y != 20.0f;
    }
    EXPECT_TRUE(moved);
    Actor calm(0, 0, 10, 100);
    calm.resetForPlay();
    EXPECT_EQ(calm.getCurrentPosition(), (Point{0, 0})) << "jitter 0 never moves";
    Actor small(0, 0, 10, 4);
    // By the same formula, trunc(10 x 4 x 0.01) = trunc(0.4) = 0, so the actor never moves.
    small.setJitter(10); // a = 0
    small.resetForPlay();
    EXPECT_EQ(small.getCurrentPosition(), (Point{0, 0}));
}

TEST(Actors, PositionModesAndUndo)
{
    // The change manager is process-wide, so it is destroyed first to start from an empty history
    // and destroyed again afterwards.
    undo::ChangeManager::destroyCurrent();
    Actor a(10, 10, 5, 5);
    a.setPosition(15, 30, kSetRecord, false);
    EXPECT_EQ(a.getPosition(), (Point{15, 30}));
    a.setSize(8, 9, kSetRecord);
    EXPECT_EQ(a.getSize(), (Point{8, 9}));
    auto& changes = undo::ChangeManager::current();
    ASSERT_EQ(changes.doneCount(), 2u);
    // Undo goes newest first: size is undone, then position. Redo then reapplies the position.
    EXPECT_EQ(changes.undoName(), "size");
    changes.undo();
    EXPECT_EQ(a.getSize(), (Point{5, 5}));
    EXPECT_EQ(changes.undoName(), "position");
    changes.undo();
    EXPECT_EQ(a.getPosition(), (Point{10, 10}));
    changes.redo();
    EXPECT_EQ(a.getPosition(), (Point{15, 30}));
    undo::ChangeManager::destroyCurrent();

    // A change with no actor reports -1 from both undo and redo.
    PositionChange stray(nullptr, 1, 1);
    EXPECT_EQ(stray.undo(), -1);
    EXPECT_EQ(stray.redo(), -1);
    LinearPath path(0, 0, 10, 10);
    SizeChange grow(&path, 5, 6);
    // Redoing the size change on a path adds its deltas to the target size: 10 + 5 and 10 + 6.
    EXPECT_EQ(grow.redo(), 0);
    EXPECT_EQ(path.getTargetSize(), (Point{15, 16}));
}

TEST(Actors, GroupsMoveFitAndContain)
{
    ActorGroup group(0, 0, 100, 100);
    auto* a = new Actor(10, 10, 5, 5);
    auto* b = new Actor(30, 40, 10, 10);
    group.addActor(std::unique_ptr<Actor>(a));
    // Inserting at index 0 places b before a, so a ends up at index 1.
    group.insertActor(std::unique_ptr<Actor>(b), 0);
    EXPECT_EQ(group.childAt(0), b);
    EXPECT_EQ(a->getParent(), &group);
    // kSetAdd with propagate moves the group by (5, 5) and shifts each child by the same amount: a
    // goes from 10 to 15, and b from (30, 40) to (35, 45).
    group.setPosition(5, 5, kSetAdd, true);
    EXPECT_EQ(group.getPosition(), (Point{5, 5}));
    EXPECT_EQ(a->getPosition(), (Point{15, 15}));
    EXPECT_EQ(b->getPosition(), (Point{35, 45}));
    group.setPosition(0, 0, kSetAdd, false);
    EXPECT_EQ(a->getPosition(), (Point{15, 15})) << "without propagate the children stay";
    // Child positions are relative to the parent: the group at (5, 5) plus a at (15, 15) gives
    // (20, 20).
    EXPECT_EQ(a->getAbsolutePosition(), (Point{20, 20}));

    int index = -1;
    EXPECT_TRUE(group.contains(a, &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(group.contains(nullptr, &index));

    group.resetForPlay();
    // The children's current rectangles are (15, 15, 5 x 5) and (35, 45, 10 x 10). Their union
    // starts at (15, 15) and ends at (45, 55), giving a size of 30 x 40. fitToChildren returns
    // true only when something changed, so a second call and an empty group both return false.
    EXPECT_TRUE(group.fitToChildren());
    EXPECT_EQ(group.getPosition(), (Point{15, 15}));
    EXPECT_EQ(group.getSize(), (Point{30, 40}));
    EXPECT_FALSE(group.fitToChildren());
    ActorGroup empty;
    EXPECT_FALSE(empty.fitToChildren());

    // A design fits itself as children come.
    DesignActor design(0, 0, 1, 1);
    auto child = std::make_unique<Actor>(3, 4, 10, 10);
    child->resetForPlay(); // groups fit to their children's current rectangles
    design.addActor(std::move(child));
    // The design has taken the child's rectangle in place of its own 1 x 1 at the origin.
    EXPECT_EQ(design.getPosition(), (Point{3, 4}));
    EXPECT_EQ(design.getSize(), (Point{10, 10}));
}

TEST(Actors, DeleteActorAsksWhenScriptsReferToIt)
{
    // told answers the manager's questions with the value in answer and records each question it
    // was asked.
    modeltest::ToldNotices told;
    ProductionManager& manager = told.manager;
    manager.setProduction(manager.newProduction());
    Scene* scene = manager.production()->sceneAt(0);
    auto* target = new RectangleActor(0, 0, 1, 1, 0);
    auto* other = new RectangleActor(0, 0, 1, 1, 0);
    scene->mainLayer()->addActor(std::unique_ptr<Actor>(target));
    scene->mainLayer()->addActor(std::unique_ptr<Actor>(other));
    // The script belongs to other but targets target, so deleting target has to deal with a script
    // it does not own.
    auto script = std::make_unique<TimedScript>(aShadow);
    script->setActor(target);
    other->addScript(6, std::move(script));

    told.answer = false;
    // Declining the question leaves both actors in the layer.
    EXPECT_FALSE(scene->deleteActor(target));
    ASSERT_EQ(told.questions.size(), 1u);
    EXPECT_EQ(told.questions[0].caption, "Delete Actor");
    EXPECT_EQ(told.questions[0].text,
              "One or more actions uses this actor.\nThese actions will be detached from this "
              "actor.\nProceed?");
    EXPECT_EQ(scene->mainLayer()->childCount(), 2u);

    std::unique_ptr<Actor> taken;
    told.answer = true;
    // Accepting detaches the script, takes the actor out of its parent, and hands ownership back
    // through taken.
    EXPECT_TRUE(scene->deleteActor(target, &taken)) << "OK: the scripts are detached";
    EXPECT_EQ(taken.get(), target);
    EXPECT_EQ(other->firstScript(6)->actor(), nullptr);
    EXPECT_EQ(target->getParent(), nullptr);
    EXPECT_EQ(scene->mainLayer()->childCount(), 1u);
    scene->mainLayer()->removeActor(other);
    EXPECT_EQ(scene->mainLayer()->childCount(), 0u);
}

TEST(Shapes, NormaliseScaleAndEdit)
{
    ShapeActor shape(0, 0, 51, 21, 0);
    shape.setNormPoints({{0, 0}, {50, 0}, {50, 20}});
    shape.normalize();
    // Normalizing divides by the size and truncates: 50 / 51 x 10000 = 9803.9 gives 9803, and 20 /
    // 21 x 10000 = 9523.8 gives 9523.
    EXPECT_EQ(shape.normPoints(), (std::vector<Point>{{0, 0}, {9803, 0}, {9803, 9523}}));

    shape.resetForPlay();
    shape.scaleTo(100, 40, false, false);
    // Scaling multiplies back and truncates: 9803 x 100 / 10000 gives 98, and 9523 x 40 / 10000
    // gives 38.
    EXPECT_EQ(shape.getPixelPoints(), (std::vector<Point>{{0, 0}, {98, 0}, {98, 38}}));
    shape.setNormPoints({{0, 0}, {10000, 0}, {10000, 10000}});
    shape.scaleTo(100, 40, false, false); // same size: nothing recomputed
    EXPECT_EQ(shape.getPixelPoints()[1], (Point{98, 0}));
    // Passing true forces a recompute at the same size, so the replaced point 10000 now maps to
    // 100.
    shape.scaleTo(100, 40, true, false);
    EXPECT_EQ(shape.getPixelPoints()[1], (Point{100, 0}));

    EXPECT_FALSE(shape.removePoint(0)) << "a triangle keeps its points";
    // Index -1 appends a point, while an index equal to the point count is refused.
    EXPECT_TRUE(shape.addPoint({0, 10000}, -1));
    EXPECT_EQ(shape.normPoints().size(), 4u);
    EXPECT_FALSE(shape.addPoint({1, 1}, 4)) << "index not below the count";
    EXPECT_TRUE(shape.removePoint(3));
    EXPECT_TRUE(shape.addPixelPoint({0, 21}, 0));
    EXPECT_EQ(shape.normPoints().size(), 4u);

    std::vector<Point> many(250, Point{1, 1});
    // Setting 250 pixel points keeps only the first 200.
    shape.setPixelPoints(many);
    EXPECT_EQ(shape.normPoints().size(), 200u);
    EXPECT_FALSE(shape.addPoint({0, 0}, -1)) << "no more than 199 points by adding";

    ShapeActor flat(0, 0, 0, 10, 0);
    // With a width of 0 the pixel point cannot be normalized, and adding it fails.
    EXPECT_FALSE(flat.addPixelPoint({1, 1}, -1));
}

TEST(Texts, JoinedLinesAndPlayerSplitting)
{
    MultiLineTextActor multi;
    multi.setLines({"one", "two\r\n", "three", "four"});
    // Joined lines are separated by a space, except after a line that already ends in "\r\n".
    EXPECT_EQ(multi.getText(), "one two\r\nthree four");
    EXPECT_EQ(MultiLineTextActor::splitForPlayer({"a\r\nb\nc", "d"}),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(multi.getAlignment(), kAlignLeft);
    multi.setColor(0x80000005);
    multi.resetForPlay();
    EXPECT_EQ(multi.shownColor(), 0x00FFFFFFu);
    EXPECT_EQ(multi.currentLines(), multi.lines());
    // mulDiv rounds to the nearest integer: 13 x 96 / 72 = 17.33 gives 17, its negative gives -17,
    // and 1.5 rounds up to 2.
    EXPECT_EQ(platform::mulDiv(13, 96, 72), 17);
    EXPECT_EQ(platform::mulDiv(-13, 96, 72), -17);
    EXPECT_EQ(platform::mulDiv(3, 1, 2), 2);
}

TEST(Instants, EffectsOnTheirTargets)
{
    TextActor text;
    MultiLineTextActor multi;
    ImageActor image;
    ImageCycler cycler;
    cycler.setImageCount(10);
    struct Case {
        Actor* target;
        int op;
        std::uint8_t flag;
        std::string text;
        std::function<bool()> check;
    };
    // The cases run in order on shared actors, so state carries over. GotoFrame 4 then OffsetFrame
    // 3 leaves 7, and PlayAudio expects 8 from there.
    const Case cases[] = {
        {&text, oSetTextSingle, 0, "new", [&] { return text.currentText() == "new"; }},
        {&text, oSetFontStyle, kStyleBold, "", [&] { return text.currentFont().weight == 700; }},
        {&multi, oSetFontStyle, kStyleItalic, "",
         [&] { return multi.textActor().currentFont().italic == 1; }},
        {&image, oSetImage, 0, "b.jpg", [&] { return image.currentFileName() == "b.jpg"; }},
        {&cycler, oSetPrefix, 0, "q", [&] { return cycler.currentPrefix() == "q"; }},
        {&cycler, oGotoFrame, 4, "", [&] { return cycler.index() == 4; }},
        {&cycler, oOffsetFrame, 3, "", [&] { return cycler.index() == 7; }},
        {&cycler, oSetCycling, 0, "", [&] { return !cycler.currentCycling(); }},
        {&cycler, oLoopAudio, 1, "", [&] { return cycler.currentCycling(); }},
        {&cycler, oSetAudio, 0, "s", [&] { return cycler.currentPrefix() == "s"; }},
        {&cycler, oPlayAudio, 1, "", [&] { return cycler.index() == 8; }},
        {&image, oSetTextSingle, 0, "x", [&] { return true; }}, // the wrong kind: nothing happens
    };
    for (const Case& c : cases) {
        InstantScript script(static_cast<std::uint8_t>(c.op));
        script.setActor(c.target);
        script.setStart(10);
        script.setFlag(c.flag);
        script.setTextOperand(c.text);
        // step returns true while the script is pending, before its start time of 10, and false
        // once it has run and finished.
        EXPECT_TRUE(script.step(5)) << "pending before its start: " << c.op;
        EXPECT_FALSE(script.step(10)) << c.op;
        EXPECT_TRUE(c.check()) << c.op;
    }
    // A multi-line text script carries its lines in its own text actor. With the default start,
    // step(0) applies them at once.
    InstantScript lines(oSetTextMulti);
    lines.textActor()->setLines({"x", "y"});
    lines.setActor(&multi);
    lines.step(0);
    EXPECT_EQ(multi.currentLines(), (std::vector<std::string>{"x", "y"}));
    InstantScript unbound(oReset);
    EXPECT_FALSE(unbound.step(100)) << "without an actor the script is finished";
    InstantScript rewind(oRewind);
    rewind.setRewindMs(1234);
    // The rewind time is kept in 10 ms steps, so 1234 becomes 1230 in both the getter and the
    // description.
    EXPECT_EQ(rewind.getRewindMs(), 1230);
    EXPECT_EQ(rewind.describe(), "Rewind to 1230 ms");
}

TEST(Instants, Descriptions)
{
    struct Case {
        int op;
        std::uint8_t flag;
        std::string text;
        const char* want;
    };
    const Case cases[] = {
        {oGotoN, 0, "", "Go to scene: (none)"},
        {oGotoNext, 0, "", "Go to next scene"},
        {oGotoPrevious, 0, "", "Go to previous scene"},
        {oGoBack, 0, "", "Go back"},
        {oGotoUrl, 0, "u", "Go to u"},
        {oSetTextSingle, 0, "t", "Set text: t"},
        {oSetTextMulti, 0, "", "Set multiline text"},
        {oSetFont, 0, "", "Set font to "},
        {oSetFontStyle, 0, "", "Set font style"},
        {oSetImage, 0, "i", "Set image name i"},
        {oSetPrefix, 0, "p", "Set image prefix p"},
        {oGotoFrame, 3, "", "Go to frame: 3"},
        {oSetCycling, 1, "", "Set cycling on"},
        {oOffsetFrame, 1, "", "?"},
        {oSetAudio, 0, "s", "Set audio name: s"},
        {oPlayAudio, 0, "", "Play audio"},
        {oLoopAudio, 0, "", "Loop audio off"},
        {oReset, 0, "", "Reset"},
        {oTrails, 1, "", "Trails on"},
    };
    // Each operation's description is built from its flag and text operand alone. No actor is
    // bound.
    for (const Case& c : cases) {
        InstantScript s(static_cast<std::uint8_t>(c.op));
        s.setFlag(c.flag);
        s.setTextOperand(c.text);
        EXPECT_EQ(s.describe(), c.want);
    }
    // The URL frame is appended in parentheses after the URL.
    InstantScript frame(oGotoUrlFrame);
    frame.setUrl("u");
    frame.setUrlFrame("f");
    EXPECT_EQ(frame.describe(), "Go to u(frame: f)");
}

} // namespace

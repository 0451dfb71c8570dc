// Damaged and hostile files: every read either succeeds or throws UfosException, and nothing is
// owned twice, leaked or used after it is gone (the sanitizers watch).
#include <gtest/gtest.h>

#include <functional>

#include "helpers/OldLayout.h"
#include "helpers/SampleProduction.h"
#include "model/MultiLineTextActor.h"
#include "model/Production.h"
#include "model/RectangleActor.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "model/Visitor.h"
#include "platform/MessageBox.h"

namespace {

using namespace model;
using modeltest::Bytes;
using modeltest::OldLayout;

constexpr int kActor = 1100, kRect = 1115, kProduction = 1120, kScene = 1121, kTimed = 1147, kEvent = 1134,
              kShape = 1157, kGroup = 1135, kMultiText = 1140, kDesignLayer = 7116;

// Plays what was read, as the export would, and writes it again.
void exercise(Production& production)
{
    production.postLoad();
    for (const auto& scene : production.scenes()) {
        scene->resetForPlay();
        scene->startEvent(kEventSceneStart);
        for (int t = 0; t <= 3000; t += 250)
            scene->runScripts(t);
        LatestStartOfSceneActionFinder finder;
        scene->accept(finder);
    }
    modeltest::writeObject(&production);
}

// Reads a production; false when the file was refused with UfosException.
bool readsOrRefuses(const Bytes& bytes)
{
    try {
        auto read = modeltest::readObject<Production>(bytes);
        if (read.object)
            exercise(*read.object);
        return true;
    } catch (const ufos::UfosException&) {
        return false;
    }
}

class Hostile : public ::testing::Test {
protected:
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scoped{boxes};
};

TEST_F(Hostile, TruncatedAtEveryOffset)
{
    const Bytes whole = modeltest::writeObject(modeltest::sampleProduction().get());
    int refused = 0;
    for (size_t length = 0; length < whole.size(); ++length)
        if (!readsOrRefuses(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))))
            ++refused;
    EXPECT_EQ(refused, static_cast<int>(whole.size())) << "every shortened file ends inside an object";
    EXPECT_TRUE(readsOrRefuses(whole));
}

TEST_F(Hostile, EveryByteDamaged)
{
    const Bytes whole = modeltest::writeObject(modeltest::smallProduction().get());
    for (size_t i = 10; i < whole.size(); ++i)
        for (int value : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF}) {
            Bytes damaged = whole;
            damaged[i] = static_cast<std::uint8_t>(value);
            readsOrRefuses(damaged); // the sanitizers and the exception type are the checks
        }
}

OldLayout& shape(OldLayout& f, std::int64_t count, int stored)
{
    f.object(kShape).handler().actorFields(10000, 0, 0, 100, 100).i32(0).i32(count);
    for (int i = 0; i < stored; ++i)
        f.i16(i).i16(2 * i);
    return f.u8(1);
}

TEST_F(Hostile, PolygonCounts)
{
    {
        OldLayout f(81);
        shape(f, -1, 0);
        EXPECT_THROW(modeltest::readObject<ShapeActor>(f.bytes()), ufos::UfosException);
    }
    {
        OldLayout f(81);
        shape(f, 100000, 3);
        EXPECT_THROW(modeltest::readObject<ShapeActor>(f.bytes()), ufos::UfosException);
    }
    {
        OldLayout f(81);
        shape(f, 250, 250); // more than a polygon may hold: all read, the first 200 kept
        auto s = modeltest::readObject<ShapeActor>(f.bytes()).object;
        ASSERT_EQ(s->normPoints().size(), 200u);
        EXPECT_EQ(s->normPoints()[199], (Point{199, 398}));
        EXPECT_TRUE(s->isOpen());
    }
}

TEST_F(Hostile, OversizedAndNegativeCounts)
{
    struct Case {
        const char* what;
        std::function<void(OldLayout&)> body;
    };
    const Case cases[] = {
        {"children", [](OldLayout& f) { f.object(kGroup).handler().actorFields(1, 0, 0, 1, 1).i16(30000); }},
        {"negative children",
         [](OldLayout& f) { f.object(kGroup).handler().actorFields(1, 0, 0, 1, 1).i16(-1); }},
        {"events", [](OldLayout& f) { f.object(kActor).str("a").i16(20000); }},
        {"scripts", [](OldLayout& f) { f.object(kActor).str("a").i16(1).u8(6).object(kEvent).i16(5000); }},
        {"lines",
         [](OldLayout& f) { f.object(kMultiText).handler().actorFields(1, 0, 0, 1, 1).null().i16(32000); }},
        {"scenes",
         [](OldLayout& f) {
             f.object(kProduction).handler().i16(1).i16(1).u8(0).u8(0).u8(0).str("").str("").u8(0);
             f.i32(0).i32(0).i32(0).u8(0).str("").i16(32767);
         }},
    };
    for (const Case& c : cases) {
        OldLayout f(81);
        c.body(f);
        EXPECT_THROW(modeltest::readObject<ufos::Pobject>(f.bytes()), ufos::UfosException) << c.what;
    }
}

TEST_F(Hostile, WrongClassInAnObjectField)
{
    OldLayout f(81); // a multi-line text whose text actor is a rectangle
    f.object(kMultiText).handler().actorFields(1, 0, 0, 1, 1);
    f.object(kRect).handler().actorFields(1, 0, 0, 1, 1).i32(0).u8(0).u8(0).u8(0);
    f.i16(0);
    EXPECT_THROW(modeltest::readObject<MultiLineTextActor>(f.bytes()), ufos::UfosException);

    OldLayout g(81); // a group whose child is an event
    g.object(kGroup).handler().actorFields(1, 0, 0, 1, 1).i16(1).object(kEvent).i16(0);
    EXPECT_THROW(modeltest::readObject<ActorGroup>(g.bytes()), ufos::UfosException);
}

TEST_F(Hostile, GroupsThatListThemselvesOrTheirAncestors)
{
    OldLayout f(81); // index 0 lists itself; index 1 (its child) lists index 0
    f.object(kGroup).handler().actorFields(1, 0, 0, 1, 1).i16(2).ref(0);
    f.object(kGroup).handler().actorFields(1, 0, 0, 1, 1).i16(1).ref(0);
    auto read = modeltest::readObject<ActorGroup>(f.bytes());
    ASSERT_EQ(read.object->childCount(), 1u);
    auto* child = dynamic_cast<ActorGroup*>(read.object->childAt(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->childCount(), 0u);
    read.object->resetForPlay();
}

// Version-81 pieces written by hand.
OldLayout& rect(OldLayout& f)
{
    return f.object(kRect).handler().actorFields(10000, 1, 1, 5, 5).i32(0).u8(0).u8(0).u8(0);
}
OldLayout& layerHead(OldLayout& f, int children)
{
    return f.object(kDesignLayer).handler("layer").actorFields(10000, 0, 0, 32000, 32000).i16(children);
}
OldLayout& productionHead(OldLayout& f, int scenes)
{
    f.object(kProduction).handler("p").i16(100).i16(100).u8(0).u8(0);
    f.u8(0).str("images").str("audio").u8(0).i32(0xFFFFFF).i32(0).i32(0xFFFFFF).u8(0).str("");
    return f.i16(scenes);
}
OldLayout& sceneHead(OldLayout& f, int children)
{
    return f.object(kScene).handler("s").actorFields(10000, 0, 0, 32000, 32000).i16(children);
}
OldLayout& sceneTail(OldLayout& f)
{
    return f.i32(10000).i16(40).str("scene").i32(0xFFFFFF).u8(1).u8(0).u8(1).i32(0xFFFFFF).ref(0);
}

TEST_F(Hostile, ActorListedInTwoGroupsAndLayersSharedWrongly)
{
    OldLayout f(81);
    productionHead(f, 2);
    // Scene 1 (index 1): main layer 2 holding rectangle 3.
    sceneHead(f, 1);
    layerHead(f, 1);
    rect(f);
    sceneTail(f).null().ref(2).null().null();
    // Scene 2 (index 4): lists scene 1's main layer and a layer 5 that lists rectangle 3 again;
    // claims scene 1's main layer as its main, foreground and background layer.
    sceneHead(f, 2).ref(2);
    layerHead(f, 1).ref(3);
    sceneTail(f).null().ref(2).ref(2).ref(2);
    f.null().null();
    auto read = modeltest::readObject<Production>(f.bytes());
    Production& p = *read.object;
    ASSERT_EQ(p.sceneCount(), 2u);
    Scene& first = *p.sceneAt(0);
    Scene& second = *p.sceneAt(1);
    EXPECT_EQ(first.mainLayer()->childCount(), 1u);
    EXPECT_EQ(second.foregroundLayer(), nullptr);
    EXPECT_EQ(second.backgroundLayer(), nullptr);
    ASSERT_NE(second.mainLayer(), nullptr);
    EXPECT_NE(second.mainLayer(), first.mainLayer());
    for (const auto& child : second.children())
        EXPECT_NE(child.get(), first.mainLayer());
    auto* other = dynamic_cast<ActorGroup*>(second.childAt(second.childCount() - 1));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->childCount(), 0u) << "the rectangle stays with its first group";
    exercise(p);
}

TEST_F(Hostile, ScriptTargetsThatNothingOwnsAreCleared)
{
    OldLayout f(81);
    productionHead(f, 1);
    sceneHead(f, 1);
    layerHead(f, 1);
    // A rectangle whose scene-start fade targets an actor met only inside the script.
    f.object(kRect).str("r").i16(1).u8(kEventSceneStart).object(kEvent).i16(1);
    f.object(kTimed).i32(0).object(kActor).handler().actorFields(1, 0, 0, 1, 1);
    f.u8(aIntensity).i16(0).i32(100).u8(0);
    f.actorFields(10000, 1, 1, 5, 5).i32(0).u8(0).u8(0).u8(0);
    sceneTail(f).null().ref(2).null().null();
    f.null().null();
    auto read = modeltest::readObject<Production>(f.bytes());
    Actor* r = read.object->sceneAt(0)->mainLayer()->childAt(0);
    Script* script = r->firstScript(kEventSceneStart);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->actor(), nullptr);
    EXPECT_EQ(r->events()[0]->groups()[0]->actor(), nullptr);
    read.stream.reset(); // the orphan goes with the stream
    exercise(*read.object);
}

TEST_F(Hostile, DroppedSceneScriptMetAgainLater)
{
    OldLayout f(81);
    productionHead(f, 2);
    sceneHead(f, 1);
    layerHead(f, 0);
    // Scene script of kind 6 (index 3): dropped, the scene runs until stopped.
    sceneTail(f).object(kTimed).i32(0).null().u8(6).i16(1).i32(10).u8(0).ref(2).null().null();
    // Scene 2 (index 4) meets that script again in an event of its main layer.
    sceneHead(f, 1);
    f.object(kDesignLayer).str("l").i16(1).u8(kEventSceneStart).object(kEvent).i16(1).ref(3);
    f.actorFields(10000, 0, 0, 32000, 32000).i16(0);
    sceneTail(f).null().ref(5).null().null();
    f.null().null();
    auto read = modeltest::readObject<Production>(f.bytes());
    EXPECT_EQ(read.object->sceneAt(0)->duration(false), kForever);
    EXPECT_EQ(read.object->sceneAt(0)->sceneScript(), nullptr);
    exercise(*read.object);
}

TEST_F(Hostile, ObjectsNestedWithoutEnd)
{
    auto nested = [](int levels) {
        OldLayout f(81);
        for (int i = 0; i < levels; ++i)
            f.object(kGroup).handler().actorFields(1, 0, 0, 1, 1).i16(1);
        f.null();
        return f;
    };
    auto fine = modeltest::readObject<ActorGroup>(nested(200).bytes());
    ASSERT_NE(fine.object, nullptr);
    fine.object->resetForPlay();
    EXPECT_THROW(modeltest::readObject<ActorGroup>(nested(100000).bytes()), ufos::UfosException);
}

TEST_F(Hostile, HugeOldFontHeightSaturates)
{
    OldLayout f(64);
    f.object(1102).handler().actorFields(1, 0, 0, 1, 1).i32(0).str("Helvetica").u8(0).i32(2000000000);
    f.str("t").u8(0);
    auto text = modeltest::readObject<TextActor>(f.bytes()).object;
    EXPECT_EQ(text->font().height, 1610612735); // floor(2147483647 x 0.75)
}

TEST_F(Hostile, PlayerSceneListingAnActorOwnedOutsideTheProduction)
{
    OldLayout f(54, ufos::kPlayerSignature);
    f.object(kProduction).handler().i16(100).i16(100).u8(0).i16(1);
    // The scene's start event holds a fade whose target is a group met only there; the group
    // owns rectangle 5, which the scene then lists as its own child.
    f.object(kScene).i16(1).u8(kEventSceneStart).object(kEvent).i16(1);
    f.object(kTimed).i32(0).object(kGroup).handler().actorFields(1, 0, 0, 1, 1).i16(1);
    rect(f).u8(aIntensity).i16(0).i32(100).u8(0);
    f.actorFields(10000, 0, 0, 32000, 32000).i16(1).ref(5).i32(10000);
    f.i16(40).str("scene").i32(0xFFFFFF).u8(1).u8(0).u8(1).i32(0xFFFFFF).ref(0).null();
    f.null().null();
    auto read = modeltest::readObject<Production>(f.bytes(), ufos::kPlayerSignature);
    Scene& scene = *read.object->sceneAt(0);
    EXPECT_EQ(scene.mainLayer()->childCount(), 0u) << "the rectangle belongs to nothing the production holds";
    EXPECT_EQ(scene.firstScript(kEventSceneStart)->actor(), nullptr);
    read.stream.reset();
    exercise(*read.object);
}

TEST_F(Hostile, ManyScriptsAtTheSameStartNearTheEndOfTime)
{
    // Every script of a group gets its own start: thousands at one start time move on one by
    // one, and the last ones stop at the largest time instead of overflowing.
    const int count = 2000;
    OldLayout f(81);
    f.object(kActor).str("a").i16(1).u8(kEventSceneStart).object(kEvent).i16(count);
    for (int i = 0; i < count; ++i)
        f.object(1132).i32(2147483647 - 100).null().u8(2);
    f.actorFields(1, 0, 0, 1, 1);
    auto actor = modeltest::readObject<Actor>(f.bytes()).object;
    const auto& scripts = actor->findEvent(kEventSceneStart)->groups()[0]->scripts();
    ASSERT_EQ(scripts.size(), static_cast<size_t>(count));
    EXPECT_EQ(scripts[0]->getStart(), 2147483647 - 100);
    EXPECT_EQ(scripts[100]->getStart(), 2147483647);
    EXPECT_EQ(scripts.back()->getStart(), 2147483647);
    for (size_t i = 1; i < scripts.size(); ++i)
        ASSERT_EQ(scripts[i]->previous(), scripts[i - 1].get());
}

} // namespace

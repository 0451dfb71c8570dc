// The verifiers: where they stop, what they report, and the manager's integrity check.
#include <gtest/gtest.h>

#include "helpers/ToldNotices.h"

#include "model/ColorScript.h"
#include "model/DesignLayer.h"
#include "model/InstantScript.h"
#include "model/Layer.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/ProductionVerifier.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/TimedScript.h"
#include "platform/MessageBox.h"

namespace {

using namespace model;

// Every report about an action without a target ends with this fixed text, after the action's
// description.
const std::string kActionText =
    "\nhas no target actor assigned to it.\n\nPlease assign a target actor to this script or remove the "
    "script from the design.\nTo assign a target actor right click on the action in the sequencer window "
    "and choose \"Triggering\". Then click on the \"Change Target\" button to specify a target actor for "
    "the action.";

// Pass nullptr as target to build a script the integrity check rejects; to is the intensity to
// fade to.
std::unique_ptr<TimedScript> fadeOf(Actor* target, int to)
{
    auto s = std::make_unique<TimedScript>(aIntensity);
    s->setActor(target);
    s->setTo(static_cast<std::int16_t>(to));
    return s;
}

// A production with one scene named "Intro" whose main layer holds a rectangle named "box".
struct Fixture {
    // The box's scene-start fade targets the box itself, so the fixture alone passes the integrity
    // check.
    std::unique_ptr<Production> production = std::make_unique<Production>();
    Scene* scene = nullptr;
    RectangleActor* box = nullptr;

    Fixture()
    {
        auto s = std::make_unique<Scene>(production.get());
        scene = s.get();
        scene->setName("Intro");
        // A later test inserts a second scene with -1 and still expects Intro to be visited first,
        // so -1 puts a scene after the existing ones.
        production->insertScene(std::move(s), -1);
        auto r = std::make_unique<RectangleActor>(1, 2, 3, 4, 0xFF);
        box = r.get();
        box->setName("box");
        scene->mainLayer()->addActor(std::move(r));
        box->addScript(kEventSceneStart, fadeOf(box, 10000));
    }
};

TEST(Verifier, AProductionWhoseScriptsAllHaveTargetsPasses)
{
    Fixture f;
    IntegrityVerifier verifier;
    f.production->accept(verifier);
    EXPECT_TRUE(verifier.passed());
    EXPECT_FALSE(verifier.failed());
}

// The report lists scene, layer and actor, then the action's description, where 5000 reads as 50%,
// then the fixed tail.
TEST(Verifier, ReportsTheLocationOfAnActionWithoutTarget)
{
    Fixture f;
    f.box->addScript(kEventPress, fadeOf(nullptr, 5000));
    IntegrityVerifier verifier;
    f.production->accept(verifier);
    ASSERT_TRUE(verifier.failed());
    EXPECT_EQ(verifier.scene(), f.scene);
    EXPECT_EQ(verifier.layer(), f.scene->mainLayer());
    EXPECT_EQ(verifier.actor(), f.box);
    EXPECT_EQ(verifier.report(),
              "Unnassigned actor:\n\nIn Scene: \"Intro\"\nIn layer: Main layer\nIn actor: " +
                  f.box->describe() + "\nThe action: Phase to 50% intensity" + kActionText);
}

// A script owned by the production has no scene, layer or actor lines, just the action and the
// tail.
TEST(Verifier, AnActionOfTheProductionItselfHasNoLocation)
{
    Fixture f;
    f.production->addScript(kEventSceneStart, std::make_unique<InstantScript>(oGotoNext));
    IntegrityVerifier verifier;
    f.production->accept(verifier);
    ASSERT_TRUE(verifier.failed());
    EXPECT_EQ(verifier.report(), "Unnassigned actor:\n\nThe action: Go to next scene" + kActionText);
}

// A scene link with an actor but no scene still fails. Its description shows "(none)" in place of
// the scene.
TEST(Verifier, ASceneLinkWithoutASceneCounts)
{
    Fixture f;
    auto link = std::make_unique<InstantScript>(oGotoN);
    link->setActor(f.box);
    InstantScript* raw = link.get();
    f.box->addScript(kEventPress, std::move(link));
    IntegrityVerifier verifier;
    f.production->accept(verifier);
    ASSERT_TRUE(verifier.failed());
    EXPECT_EQ(verifier.action(), raw);
    EXPECT_NE(verifier.report().find("The action: Go to scene: (none)\n"), std::string::npos);
}

// The walk ends at the first offending script, so nothing from the scene named "Later" enters the
// report.
TEST(Verifier, TheWalkStopsAtTheFirstOffendingScript)
{
    Fixture f;
    auto first = fadeOf(nullptr, 2000);
    Script* firstRaw = first.get();
    f.box->addScript(kEventPress, std::move(first));
    // A later actor, in a later scene, with another offending script.
    auto second = std::make_unique<Scene>(f.production.get());
    second->setName("Later");
    auto other = std::make_unique<RectangleActor>(0, 0, 1, 1, 0);
    other->addScript(kEventPress, fadeOf(nullptr, 3000));
    second->mainLayer()->addActor(std::move(other));
    f.production->insertScene(std::move(second), -1);
    IntegrityVerifier verifier;
    f.production->accept(verifier);
    EXPECT_EQ(verifier.action(), firstRaw);
    EXPECT_EQ(verifier.scene(), f.scene);
    EXPECT_EQ(verifier.report().find("Later"), std::string::npos);
}

// The plain layer is added after the box. When the walk reaches it, it becomes the current layer
// and the current actor is cleared, so the report ends at the layer line.
TEST(Verifier, APlainLayerIsALayerAndAnActorAfterItResetsTheAction)
{
    Fixture f;
    auto layer = std::make_unique<Layer>(0, 0, 100, 100);
    layer->setName("Old layer");
    Layer* raw = layer.get();
    f.scene->mainLayer()->addActor(std::move(layer));
    ProductionVerifier verifier;
    f.production->accept(verifier);
    EXPECT_TRUE(verifier.passed()); // the base verifier only follows the walk
    EXPECT_EQ(verifier.layer(), raw);
    EXPECT_EQ(verifier.actor(), nullptr);
    EXPECT_EQ(verifier.report(), "In Scene: \"Intro\"\nIn layer: Old layer\n");
}

// For ActionFinder, failing means finding. It stops at the first script of the class, and its
// report locates that script without an action line.
TEST(Verifier, TheActionFinderStopsAtTheFirstScriptOfItsClass)
{
    Fixture f;
    auto color = std::make_unique<ColorScript>(0x00FF00);
    color->setActor(f.box);
    Script* raw = color.get();
    f.box->addScript(kEventHighlight, std::move(color));
    ActionFinder finder = ActionFinder::of<ColorScript>();
    f.production->accept(finder);
    ASSERT_TRUE(finder.failed());
    EXPECT_EQ(finder.action(), raw);
    EXPECT_EQ(finder.report(),
              "In Scene: \"Intro\"\nIn layer: Main layer\nIn actor: " + f.box->describe() + "\n");

    // The fixture holds no InstantScript, so this finder walks everything and passes.
    ActionFinder none = ActionFinder::of<InstantScript>();
    f.production->accept(none);
    EXPECT_TRUE(none.passed());
}

// With no production loaded the check passes. A failing check raises exactly one error notice
// whose text starts with the verifier's report.
TEST(Verifier, TheManagerTellsTheFirstProblem)
{
    modeltest::ToldNotices told;
    ProductionManager& manager = told.manager;
    EXPECT_TRUE(manager.verifyIntegrity()); // nothing loaded
    Fixture f;
    // The box pointer is kept before the production moves into the manager, so a bad script can be
    // added to the managed production later.
    Actor* box = f.box;
    manager.setProduction(std::move(f.production));
    EXPECT_TRUE(manager.verifyIntegrity());
    EXPECT_TRUE(told.notices.empty());
    box->addScript(kEventPress, fadeOf(nullptr, 2000));
    EXPECT_FALSE(manager.verifyIntegrity());
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0].caption, "Design requires changes before proceeding");
    // rfind starting at 0 finds the text only at the very start, so a result of 0 means the notice
    // text starts with this prefix.
    EXPECT_EQ(told.notices[0].text.rfind("Unnassigned actor:\n\nIn Scene: \"Intro\"\n", 0), 0u);
    EXPECT_EQ(told.notices[0].icon, platform::MbIcon::Error);
}

} // namespace

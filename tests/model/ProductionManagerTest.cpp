// The production manager: the current one, the production it owns and the preview state.
#include <gtest/gtest.h>

#include "helpers/SampleProduction.h"
#include "model/InstantScript.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/TimedScript.h"
#include "platform/MessageBox.h"
#include "undo/Modified.h"

#include <memory>

namespace {

using namespace model;

TEST(ProductionManager, RegistersItselfWhileItExists)
{
    // A manager is current only while it lives. Its defaults are preview event 6, mode 2, flag off
    // and no production.
    EXPECT_EQ(ProductionManager::currentManager(), nullptr);
    {
        ProductionManager manager;
        EXPECT_EQ(ProductionManager::currentManager(), &manager);
        EXPECT_EQ(manager.previewEvent(), 6);
        EXPECT_EQ(manager.mode(), 2);
        EXPECT_FALSE(manager.flag());
        EXPECT_EQ(manager.production(), nullptr);
        EXPECT_EQ(manager.productionSize(), std::nullopt) << "no production: nothing reported";
    }
    EXPECT_EQ(ProductionManager::currentManager(), nullptr);
}

// A short-lived manager (Play's export in the window's process) must not leave the window's own
// manager unregistered when it goes, in either order.
TEST(ProductionManager, TheNewestLivingManagerIsTheCurrentOne)
{
    {
        // Whichever order managers die in, the newest one still alive is current.
        auto older = std::make_unique<ProductionManager>();
        auto newer = std::make_unique<ProductionManager>();
        EXPECT_EQ(ProductionManager::currentManager(), newer.get());
        newer.reset();
        EXPECT_EQ(ProductionManager::currentManager(), older.get()) << "the older one is current again";
    }
    {
        auto older = std::make_unique<ProductionManager>();
        auto newer = std::make_unique<ProductionManager>();
        older.reset();
        EXPECT_EQ(ProductionManager::currentManager(), newer.get()) << "the newer one stays current";
    }
    EXPECT_EQ(ProductionManager::currentManager(), nullptr);
}

TEST(ProductionManager, NewProductionAndInstallingIt)
{
    ProductionManager manager;
    // newProduction clears the modified flag set just before. It returns one scene named "Scene
    // 1", both common layers, a size of 500 by 260 and white backgrounds.
    undo::setModified(true);
    auto fresh = manager.newProduction();
    EXPECT_FALSE(undo::isModified());
    ASSERT_EQ(fresh->sceneCount(), 1u);
    EXPECT_EQ(fresh->sceneAt(0)->name(), "Scene 1");
    EXPECT_EQ(fresh->sceneAt(0)->production(), fresh.get());
    EXPECT_EQ(fresh->foregroundLayer()->name(), "Common foreground layer");
    EXPECT_EQ(fresh->backgroundLayer()->name(), "Common background layer");
    EXPECT_EQ(fresh->width(), 500);
    EXPECT_EQ(fresh->height(), 260);
    EXPECT_EQ(fresh->backgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(fresh->sceneAt(0)->backgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(fresh->sceneAt(0)->playCount(), 1);
    EXPECT_EQ(fresh->sceneAt(0)->framePeriod(), 40);
    Production* raw = fresh.get();

    undo::setModified(false);
    // Installing makes the production's first scene current and reports its size.
    // setProductionSize then changes what productionSize returns.
    manager.setProduction(std::move(fresh));
    EXPECT_FALSE(undo::isModified()) << "installing leaves the flag as it was";
    EXPECT_EQ(manager.production(), raw);
    EXPECT_EQ(manager.currentScene(), raw->sceneAt(0));
    EXPECT_EQ(manager.current(), raw->sceneAt(0));
    EXPECT_EQ(manager.productionSize(), (Point{500, 260}));
    manager.setProductionSize(320, 200);
    EXPECT_EQ(manager.productionSize(), (Point{320, 200}));

    auto other = modeltest::smallProduction();
    undo::setModified(true);
    // replaceProduction succeeds, and the size now comes from the new production, not from the 320
    // by 200 set on the old one.
    EXPECT_TRUE(manager.replaceProduction(std::move(other)));
    EXPECT_EQ(manager.productionSize(), (Point{500, 260}));
    EXPECT_EQ(manager.currentScene(), manager.production()->sceneAt(0));
    // A null production clears the current scene as well.
    manager.setProduction(nullptr);
    EXPECT_EQ(manager.production(), nullptr);
    EXPECT_EQ(manager.currentScene(), nullptr);
}

TEST(ProductionManager, PreviewTimeIsClampedAndRunsTheScene)
{
    ProductionManager manager;
    manager.setProduction(modeltest::smallProduction());
    Scene* scene = manager.currentScene();
    scene->setDuration(2000);
    auto* rect = dynamic_cast<RectangleActor*>(scene->mainLayer()->childAt(0));
    ASSERT_NE(rect, nullptr);
    manager.setFlag(true); // restarts the scene with the preview event
    EXPECT_TRUE(manager.effectiveFlag());
    // Restarting with the preview event leaves one script running on the rectangle.
    EXPECT_EQ(rect->currentScripts().size(), 1u);
    undo::setModified(false);
    // rewind turns 500.4 into time 500 and runs the scene to that point, giving the rectangle
    // intensity 5000. It does not mark the production modified.
    manager.rewind(500.4f);
    EXPECT_FALSE(undo::isModified());
    EXPECT_EQ(manager.time(), 500);
    EXPECT_EQ(rect->currentIntensity(), 5000);
    // setTime clamps to the scene's duration of 2000 above and to 0 below.
    manager.setTime(99999);
    EXPECT_EQ(manager.time(), 2000);
    manager.setTime(-5);
    EXPECT_EQ(manager.time(), 0);
    // Mode 0 turns effectiveFlag off even with the flag set; mode 1 turns it back on.
    manager.setMode(0);
    EXPECT_FALSE(manager.effectiveFlag());
    manager.setMode(1);
    EXPECT_TRUE(manager.effectiveFlag());
    manager.setCurrentScene(nullptr);
    manager.setTime(20000);
    EXPECT_EQ(manager.time(), 10000) << "without a scene the limit is 10000";
}

TEST(ProductionManager, DeletingScenesAndOldPlayCounts)
{
    // For the test's duration, message boxes go to a recording backend.
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scoped(boxes);
    ProductionManager manager;
    manager.setProduction(modeltest::sampleProduction());
    Production& p = *manager.production();
    // On this sample, raiseOldPlayCounts gives play counts of 4, 2 and 3.
    p.raiseOldPlayCounts();
    EXPECT_EQ(p.playCount(), 4);
    EXPECT_EQ(p.sceneAt(0)->playCount(), 2);
    EXPECT_EQ(p.sceneAt(1)->playCount(), 3);
    // A script of the second scene targets an actor of the first, and is running.
    Actor* doomed = p.sceneAt(0)->mainLayer()->childAt(0);
    // A shadow script in the second scene targets an actor of the first, and a press starts it.
    auto fade = std::make_unique<TimedScript>(aShadow);
    fade->setActor(doomed);
    p.sceneAt(1)->mainLayer()->addScript(kEventPress, std::move(fade));
    Script* survivor = p.sceneAt(1)->mainLayer()->firstScript(kEventPress);
    p.sceneAt(1)->startEvent(kEventPress);
    Actor* common = p.foregroundLayer()->childAt(0);
    // A common actor's link is bound to the first scene.
    auto link = std::make_unique<InstantScript>(oGotoN);
    link->setActor(common);
    common->addScript(kEventPress, std::move(link));
    auto* bound = static_cast<InstantScript*>(common->firstScript(kEventPress));
    bound->setScene(p.sceneAt(0));
    // A press in the first scene starts a reset aimed at the common actor, so that actor runs two
    // scripts.
    auto reset = std::make_unique<InstantScript>(oReset);
    reset->setActor(common);
    p.sceneAt(0)->mainLayer()->addScript(kEventPress, std::move(reset));
    p.sceneAt(0)->startEvent(kEventPress);
    ASSERT_EQ(common->currentScripts().size(), 2u) << "its own link and the scene's reset";
    // Deleting the current first scene must clear every reference into it: the surviving script's
    // target, the link's scene, and the running script it started on the common actor.
    manager.deleteScene(manager.currentScene());
    EXPECT_EQ(survivor->actor(), nullptr);
    EXPECT_EQ(bound->scene(), nullptr);
    ASSERT_EQ(common->currentScripts().size(), 1u) << "the deleted scene's running script is gone";
    EXPECT_EQ(common->currentScripts()[0], bound);
    // The remaining scene is run afterwards, once its script's target has been cleared.
    p.sceneAt(0)->runScripts(100);
    EXPECT_EQ(manager.currentScene(), nullptr);
    ASSERT_EQ(p.sceneCount(), 1u);
    // The remaining scene still shares the production's foreground layer.
    EXPECT_EQ(p.sceneAt(0)->foregroundLayer(), p.foregroundLayer());
    EXPECT_EQ(p.foregroundLayer()->childCount(), 1u) << "the common layers stay with the production";
}

} // namespace

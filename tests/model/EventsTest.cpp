// Events, handlers and script groups: grouping, ordering, linking, starting and the repairs that
// loading makes.
#include <gtest/gtest.h>

#include "helpers/OldLayout.h"
#include "helpers/ToldNotices.h"
#include "model/ColorScript.h"
#include "model/InstantScript.h"
#include "model/Path.h"
#include "model/Production.h"
#include "model/RectangleActor.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/TimedScript.h"
#include "model/Visitor.h"

#include <string>
#include <vector>

namespace {

using namespace model;
using modeltest::OldLayout;

// Builds an instant script for an operation, a target and a start time.
std::unique_ptr<InstantScript> instant(int op, Actor* target, int start = 0)
{
    auto s = std::make_unique<InstantScript>(static_cast<std::uint8_t>(op));
    s->setActor(target);
    s->setStart(start);
    return s;
}

// Builds a timed script for an attribute, a target and a start and end time.
std::unique_ptr<TimedScript> timed(int attribute, Actor* target, int start, int end)
{
    auto s = std::make_unique<TimedScript>(static_cast<std::uint8_t>(attribute));
    s->setActor(target);
    s->setStart(start);
    s->setEnd(end);
    return s;
}

class Events : public ::testing::Test {
protected:
    // Collects the notices the model raises, so tests can check their captions and texts.
    modeltest::ToldNotices told;
};

TEST_F(Events, GroupingRule)
{
    Actor a, b;
    a.addScript(0, instant(oGotoN, &a, 0));
    a.addScript(0, instant(oGoBack, &a, 10)); // scene links 1-5 are one kind
    a.addScript(0, instant(oGotoUrl, &a, 20));
    a.addScript(0, instant(oGotoUrlFrame, &a, 30)); // the URL operations are another
    a.addScript(0, instant(oGotoN, &b, 40));        // another target, another group
    a.addScript(0, timed(aIntensity, &a, 0, 10));
    a.addScript(0, timed(aShadow, &a, 0, 10)); // another attribute, another group
    a.addScript(0, timed(aIntensity, &a, 50, 60));
    SEvent* event = a.findEvent(0);
    ASSERT_NE(event, nullptr);
    // Five groups result: {GotoN, GoBack} on a, {GotoUrl, GotoUrlFrame}, GotoN on b, {intensity
    // 0–10, intensity 50–60} and shadow. The later intensity script joins the earlier intensity
    // group even though the shadow group was made in between.
    ASSERT_EQ(event->groups().size(), 5u);
    std::vector<size_t> sizes;
    for (const auto& g : event->groups())
        sizes.push_back(g->scripts().size());
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 2, 1, 2, 1}));
    EXPECT_EQ(event->groups()[0]->kind(), oGotoN);
    EXPECT_EQ(event->groups()[1]->kind(), oGotoUrl);
    EXPECT_TRUE(event->groups()[3]->timed());
    EXPECT_EQ(event->groups()[3]->kind(), aIntensity);
    EXPECT_EQ(a.events().size(), 1u) << "one event per type";
    EXPECT_EQ(event->scriptCount(), 8u);
}

TEST_F(Events, StartsAreKeptApartAndScriptsStayInTheOrderAdded)
{
    Actor a;
    a.addScript(6, timed(aIntensity, &a, 500, 600));
    a.addScript(6, timed(aIntensity, &a, 100, 200));
    // The worked starts: 500 is free; 100 is free; 100 is taken so it becomes 101, and its end 150
    // becomes 151; 100 and 101 are taken so it becomes 102, and its end 120 becomes 122; 99 is
    // free.
    a.addScript(6, timed(aIntensity, &a, 100, 150)); // same start: moved on by one, end too
    a.addScript(6, timed(aIntensity, &a, 100, 120)); // past both taken starts
    a.addScript(6, timed(aIntensity, &a, 99, 120));  // free as it is
    // A reference to the group's live list, so later removals and additions show through it.
    const auto& scripts = a.findEvent(6)->groups()[0]->scripts();
    ASSERT_EQ(scripts.size(), 5u);
    std::vector<std::int32_t> starts, ends;
    for (const auto& s : scripts) {
        starts.push_back(s->getStart());
        ends.push_back(s->getEnd());
        EXPECT_EQ(s->owner(), &a);
    }
    // Not sorted by start: a group runs its scripts in the order they came.
    EXPECT_EQ(starts, (std::vector<std::int32_t>{500, 100, 101, 102, 99}));
    EXPECT_EQ(ends, (std::vector<std::int32_t>{600, 200, 151, 122, 120}));
    // The previous and next links follow list order, with null at both ends.
    for (size_t i = 0; i < scripts.size(); ++i) {
        EXPECT_EQ(scripts[i]->previous(), i > 0 ? scripts[i - 1].get() : nullptr) << i;
        EXPECT_EQ(scripts[i]->next(), i + 1 < scripts.size() ? scripts[i + 1].get() : nullptr) << i;
    }
    // Taking a script out frees its start for the next one.
    a.findEvent(6)->removeScript(scripts[2].get());
    // After removing the script at 101, the list is 500, 100, 102, 99. The new script at 100 moves
    // to 101, now free, and is appended last.
    a.addScript(6, timed(aIntensity, &a, 100, 110));
    EXPECT_EQ(scripts.back()->getStart(), 101);
    // setStart keeps a script after the end of the one before it.
    scripts[1]->setStart(120);
    EXPECT_EQ(scripts[1]->getStart(), 601);
}

TEST_F(Events, AScriptTheEventHoldsIsNotAddedAgain)
{
    Actor a, b;
    a.addScript(6, timed(aIntensity, &a, 0, 10));
    Script* held = a.firstScript(6);
    // Moved to another target after it was added, so it would now belong in another group.
    held->setActor(&b);
    // The event finds the script among the ones it holds whatever group it would now fit, refuses
    // it with false, and raises one notice.
    EXPECT_FALSE(a.findEvent(6)->addScript(std::unique_ptr<Script>(held), &a));
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0].caption, "Script duplication prevented.");
    EXPECT_EQ(a.findEvent(6)->groups().size(), 1u) << "no group made for a refused script";
    EXPECT_EQ(a.findEvent(6)->scriptCount(), 1u);
}

TEST_F(Events, PathsAreNumberedInTheirGroup)
{
    Actor a;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<LinearPath>(i, i, 1, 1);
        p->setActor(&a);
        // Starts 300, 200, 100: the numbers 1, 2, 3 follow position in the group, not start order.
        p->setStart(300 - 100 * i);
        a.addScript(6, std::move(p));
    }
    const auto& scripts = a.findEvent(6)->groups()[0]->scripts();
    for (size_t i = 0; i < scripts.size(); ++i)
        EXPECT_EQ(static_cast<Path*>(scripts[i].get())->getPathExtra(), static_cast<int>(i) + 1);
    // findPath answers the event's last path; an event with no scripts gives null.
    EXPECT_EQ(a.findPath(6), scripts.back().get());
    EXPECT_EQ(a.findPath(5), nullptr);
}

TEST_F(Events, StartEventRunsScriptsOnTheirTargets)
{
    Scene scene;
    auto* rect = new RectangleActor(0, 0, 10, 10, 0);
    // The layer owns the rectangle; the raw pointer is used to inspect it.
    scene.mainLayer()->addActor(std::unique_ptr<Actor>(rect));
    rect->setIntensity(0);
    // The layer's event fades the rectangle in; the rectangle's own press event does nothing yet.
    scene.mainLayer()->addScript(6, timed(aIntensity, rect, 0, 1000));
    // The fade goes from intensity 0 to 10000 over 0–1000 ms, so at 500 ms it is halfway, 5000.
    static_cast<TimedScript*>(scene.mainLayer()->firstScript(6))->setTo(10000);
    // The rectangle's event 0 is never started, so its script never joins the running list.
    rect->addScript(0, timed(aShadow, rect, 0, 10));
    auto orphan = timed(aShadow, nullptr, 0, 10);
    scene.mainLayer()->addScript(6, std::move(orphan)); // no target: never runs
    scene.resetForPlay();
    EXPECT_TRUE(scene.prepared());
    scene.startEvent(6);
    scene.startEvent(6); // a second start adds nothing twice
    // One running script: the fade. The orphan has no target, and the second start added no
    // duplicate.
    ASSERT_EQ(rect->currentScripts().size(), 1u);
    scene.runScripts(500);
    EXPECT_EQ(rect->currentIntensity(), 5000);
    scene.runScripts(1000);
    EXPECT_EQ(rect->currentIntensity(), 10000);
    EXPECT_TRUE(rect->currentScripts().empty()) << "finished scripts leave the running list";
    scene.resetForPlay();
    // resetForPlay puts the intensity back to the 0 set before play.
    EXPECT_EQ(rect->currentIntensity(), 0);
}

TEST_F(Events, ResetScriptCanEmptyTheRunningListWhileItRuns)
{
    Actor a(0, 0, 10, 10);
    a.addScript(6, timed(aShadow, &a, 0, 100));
    // The reset fires at 50 ms, during the shadow script that runs to 100.
    a.addScript(6, instant(oReset, &a, 50));
    a.resetForPlay();
    a.startEvent(6);
    ASSERT_EQ(a.currentScripts().size(), 2u);
    const std::vector<Script*> started = a.currentScripts();
    a.runScripts(20);
    // At 20 ms the reset has not fired, so both scripts stay in the list in their start order.
    EXPECT_EQ(a.currentScripts(), started) << "both wait, in order, while the reset is pending";
    a.runScripts(60);
    // At 60 ms the reset empties the list while runScripts is still working through it.
    EXPECT_TRUE(a.currentScripts().empty());
}

TEST_F(Events, RemoveEventAndAllEvents)
{
    Actor a;
    a.addScript(1, instant(oGotoNext, &a));
    a.addScript(2, instant(oGotoNext, &a));
    a.addScript(3, instant(oGotoNext, &a));
    Script* second = a.firstScript(2);
    // eventContaining finds the event that holds a given script.
    EXPECT_EQ(a.eventContaining(second), a.findEvent(2));
    a.removeEvent(2);
    EXPECT_EQ(a.findEvent(2), nullptr);
    EXPECT_EQ(a.events().size(), 2u);
    a.removeAllEvents();
    EXPECT_TRUE(a.events().empty());
}

TEST_F(Events, EmptyEventsAreNotWritten)
{
    Actor a;
    a.addScript(4, instant(oGotoNext, &a));
    SEvent* event = a.findEvent(4);
    // The event still exists but holds no groups, so the writer leaves it out.
    event->releaseGroups();
    const auto bytes = modeltest::writeObject(&a);
    // header, tag, class id, name "untitled", then the event count 0
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes[22], 0);
    EXPECT_EQ(bytes[23], 0);
}

TEST_F(Events, KindsBetweenBounds)
{
    // The same call accepts kind 3 and rejects kind 21.
    EXPECT_TRUE(ScriptGroup(false, 3, nullptr).kindBetween(2, 1, 5));
    EXPECT_FALSE(ScriptGroup(false, 21, nullptr).kindBetween(2, 1, 5));
}

// Visits in the fixed order: handler, events, groups, scripts, children; stops when done.
class Recorder : public ProductionVisitor {
public:
    // The default of 1000 is far above any count here, so such a recorder records the whole walk.
    explicit Recorder(int stopAfter = 1000) : stopAfter_(stopAfter) {}
    void visitHandler(SEventHandler& h) override { note("H:" + h.name()); }
    void visitEvent(SEvent& e) override { note("E:" + std::to_string(e.type())); }
    void visitGroup(ScriptGroup& g) override { note("G:" + std::to_string(g.kind())); }
    void visitScript(Script& s) override { note("S:" + std::to_string(s.getStart())); }
    std::vector<std::string> seen;

private:
    void note(const std::string& what)
    {
        // Once the count reaches stopAfter_, done_ is set, and the walk stops after that visit, as
        // the 8-step recorder below shows.
        seen.push_back(what);
        if (static_cast<int>(seen.size()) >= stopAfter_)
            done_ = true;
    }
    int stopAfter_;
};

TEST_F(Events, VisitOrderAndStopping)
{
    Production production;
    production.setName("prod");
    auto* scene = new Scene(&production);
    production.insertScene(std::unique_ptr<Scene>(scene), -1);
    scene->setName("scene");
    // The recorder prints the handler's name, which is set separately from the scene's own name.
    scene->SEventHandler::setName("scene");
    scene->mainLayer()->setName("main");
    auto* rect = new RectangleActor(0, 0, 1, 1, 0);
    rect->setName("rect");
    scene->mainLayer()->addActor(std::unique_ptr<Actor>(rect));
    rect->addScript(6, timed(aShadow, rect, 5, 10));
    rect->addScript(6, timed(aShadow, rect, 20, 30));
    production.addScript(0, instant(oGotoNext, nullptr, 7));
    auto trails = instant(oTrails, scene, 99);
    // The scene script is held apart from the scene's events, so the walk never reaches it.
    scene->setSceneScript(std::move(trails)); // not visited

    Recorder all;
    production.accept(all);
    // Trace: the production's handler, its event 0 with one group holding the start-7 script; then
    // the scene, the main layer and the rectangle; then the rectangle's event 6 with its shadow
    // group and both scripts.
    EXPECT_EQ(all.seen, (std::vector<std::string>{"H:prod", "E:0", "G:2", "S:7", "H:scene", "H:main",
                                                  "H:rect", "E:6", "G:4", "S:5", "S:20"}));
    Recorder some(8);
    production.accept(some);
    EXPECT_EQ(some.seen.size(), 8u);
    // The eighth note is the rectangle's event, so its group and scripts are never reached.
    EXPECT_EQ(some.seen.back(), "E:6");

    LatestStartOfSceneActionFinder finder;
    scene->accept(finder);
    EXPECT_EQ(finder.latest(), 30);
    LatestStartOfSceneActionFinder none;
    Scene empty;
    // A scene with no scripts reports 0.
    empty.accept(none);
    EXPECT_EQ(none.latest(), 0);
}

TEST_F(Events, NullScriptInAFileIsReportedAndSkipped)
{
    OldLayout f(81);
    // The stored event holds two entries, and one of them is null.
    f.object(1100).str("a").i16(1).u8(6).object(1134).i16(2).null().object(1132).i32(0).null().u8(oGotoNext);
    f.actorFields(1, 0, 0, 1, 1);
    auto actor = modeltest::readObject<Actor>(f.bytes()).object;
    // The null entry is skipped, leaving one script, and one warning is raised.
    EXPECT_EQ(actor->findEvent(6)->scriptCount(), 1u);
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0].caption, "Warning");
    // rfind at position 0 checks only that the text begins with the message.
    EXPECT_EQ(told.notices[0].text.rfind(
                  "A null script was detected in the file. The error has been corrected.", 0),
              0u);
}

TEST_F(Events, DuplicatesInAStoredGroupAreDroppedWithOneMessageEach)
{
    OldLayout f(81);
    // A script group: instant, kind 2, three entries naming the same script, then the actor.
    f.object(1149).u8(0).u8(2).i16(3).object(1132).i32(0).null().u8(oGotoNext).ref(1).ref(1).null();
    auto group = modeltest::readObject<ScriptGroup>(f.bytes()).object;
    // Each repeat is dropped with its own notice, so one script and two notices remain.
    EXPECT_EQ(group->scripts().size(), 1u);
    ASSERT_EQ(told.notices.size(), 2u);
    for (const auto& box : told.notices) {
        EXPECT_EQ(box.caption, "Duplicate script detected while loading ScriptGroup.");
        EXPECT_EQ(box.text.rfind("Error will be automatically corrected.", 0), 0u);
    }
}

TEST_F(Events, ScriptTwiceInAStoredEventIsPrevented)
{
    OldLayout f(81);
    // The event's second entry, ref(2), names the script already read as its first.
    f.object(1100).str("a").i16(1).u8(6).object(1134).i16(2).object(1132).i32(0).null().u8(oGotoNext).ref(2);
    f.actorFields(1, 0, 0, 1, 1);
    auto actor = modeltest::readObject<Actor>(f.bytes()).object;
    EXPECT_EQ(actor->findEvent(6)->scriptCount(), 1u);
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0].caption, "Script duplication prevented.");
    // The notice text must not contain an '@'.
    EXPECT_EQ(told.notices[0].text.find('@'), std::string::npos) << "no address in the request";
}

TEST_F(Events, InvalidSceneLinksAreRedirectedToTheFirstScene)
{
    Production production;
    auto* scene = new Scene(&production);
    production.insertScene(std::unique_ptr<Scene>(scene), -1);
    auto* rect = new RectangleActor(1, 2, 3, 4, 0);
    scene->mainLayer()->addActor(std::unique_ptr<Actor>(rect));
    auto bad = instant(oGotoN, rect);
    // Scene number 5 does not exist in a one-scene production, so postLoad must redirect it.
    bad->setNumber(5);
    rect->addScript(0, std::move(bad));
    // The scene's own link names scene 0, which exists, so it raises no notice; hence exactly one.
    auto fine = instant(oGotoN, scene, 1);
    fine->setNumber(0);
    scene->addScript(0, std::move(fine));
    rect->resetForPlay();
    production.postLoad();
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0].caption, "Warning");
    EXPECT_EQ(
        told.notices[0].text,
        "The actor:\n\nRectangle  x: 1 y: 2 w: 3 h: 4  color: (0, 0, 0)\n\ncontains a scene link action with "
        "an invalid destination. This action will be automatically redirected to the first scene in the "
        "production.");
    auto* link = static_cast<InstantScript*>(rect->firstScript(0));
    // Redirected to number 0, which is the only scene.
    EXPECT_EQ(link->number(), 0);
    EXPECT_EQ(link->scene(), scene);
    EXPECT_EQ(link->describe(), "Go to scene: untitled");
    EXPECT_TRUE(link->refersTo(scene, false));

    // Scenes that go away: the link answers the first scene with the other message.
    told.notices.clear();
    // Index 3 does not exist either. The link goes to the first scene again, this time with the
    // second message.
    link->setSceneIndex(3);
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0].text,
              "A 'go to scene' action belonging to actor: (Rectangle  x: 1 y: 2 w: 3 h: 4  "
              "color: (0, 0, 0))\nrefers to a scene that no longer exists.\nIt has been "
              "adjusted so that it will now go to first scene");
}

TEST_F(Events, TrailsScriptFindsItsScene)
{
    Production production;
    auto* scene = new Scene(&production);
    production.insertScene(std::unique_ptr<Scene>(scene), -1);
    auto* rect = new RectangleActor(0, 0, 1, 1, 0);
    scene->mainLayer()->addActor(std::unique_ptr<Actor>(rect));
    // Created with no target; postLoad sets the scene as its target.
    auto trails = instant(oTrails, nullptr);
    trails->setFlag(1);
    rect->addScript(6, std::move(trails));
    production.postLoad();
    Script* script = rect->firstScript(6);
    EXPECT_EQ(script->actor(), scene);
    scene->resetForPlay();
    EXPECT_TRUE(scene->prepared());
    // Stepping the script at time 0 leaves the scene no longer prepared.
    script->step(0);
    EXPECT_FALSE(scene->prepared());
}

} // namespace

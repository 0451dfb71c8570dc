// Programming errors stop the program with the standard assertion message.
#include <gtest/gtest.h>

#include "model/InstantScript.h"
#include "model/Production.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/TimedScript.h"

namespace {

using namespace model;

class Assertions : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Assertions, CommonLayersShownTwiceOrHiddenWhenNotShown)
{
    // The production owns the scene after insertion, so the raw pointer stays valid for the whole
    // test.
    Production production;
    auto* scene = new Scene(&production);
    production.insertScene(std::unique_ptr<Scene>(scene), -1);
    // EXPECT_DEATH runs the call in a child process, so the parent's scene keeps its state. The
    // pattern is a regular expression found anywhere in the output: "[0-9]+" accepts any line
    // number, and the later patterns simply stop before the line part.
    EXPECT_DEATH(scene->showForegroundLayer(false),
                 "Assertion failed: foregroundLayer != 0, file model/Scene, line [0-9]+");
    EXPECT_DEATH(scene->showBackgroundLayer(false),
                 "Assertion failed: backgroundLayer != 0, file model/Scene");
    // Showing both layers here is what makes the second show below assert, because each layer
    // pointer is now set.
    scene->showForegroundLayer(true);
    scene->showBackgroundLayer(true);
    EXPECT_DEATH(scene->showForegroundLayer(true),
                 "Assertion failed: foregroundLayer == 0, file model/Scene");
    EXPECT_DEATH(scene->showBackgroundLayer(true),
                 "Assertion failed: backgroundLayer == 0, file model/Scene");
    // Shown, then hidden again: the scene is back to its main layer alone.
    EXPECT_EQ(scene->childCount(), 3u);
    // The shown layers are the production's own common layers: the scene holds those very objects,
    // background first and foreground last.
    EXPECT_EQ(scene->childAt(0), production.backgroundLayer());
    EXPECT_EQ(scene->childAt(2), production.foregroundLayer());
    // Hiding both leaves one child, the main layer, which sits in the middle while both layers are
    // shown.
    scene->showForegroundLayer(false);
    scene->showBackgroundLayer(false);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(scene->childAt(0), scene->mainLayer());
}

TEST_F(Assertions, InstantScriptAccessorsOfAnotherOperation)
{
    // One row per misuse: the operation the script is built with, an accessor that belongs to
    // another operation, and the assertion text that call must print.
    struct Case {
        int operation;
        void (*use)(InstantScript&);
        const char* message;
    };
    // Each message is a regular expression, so the URL case escapes its parentheses and bars to
    // match the two-part condition literally.
    const Case cases[] = {
        {oGotoNext, [](InstantScript& s) { s.setOffset(1); }, "operation == oOffsetFrame"},
        {oGotoNext, [](InstantScript& s) { (void)s.getOffset(); }, "operation == oOffsetFrame"},
        {oSetImage, [](InstantScript& s) { (void)s.getText(); }, "operation == oSetTextSingle"},
        {oSetImage, [](InstantScript& s) { s.setText("x"); }, "operation == oSetTextSingle"},
        {oSetTextSingle, [](InstantScript& s) { (void)s.getUrl(); },
         "\\(operation == oGotoUrl\\)\\|\\|\\(operation == oGotoUrlFrame\\)"},
        {oGotoUrl, [](InstantScript& s) { (void)s.getUrlFrame(); }, "operation == oGotoUrlFrame"},
        {oGotoUrl, [](InstantScript& s) { s.setUrlFrame("f"); }, "operation == oGotoUrlFrame"},
        {oRewind, [](InstantScript& s) { (void)s.getSceneIndex(); }, "operation == oGotoN"},
        {oGotoN, [](InstantScript& s) { (void)s.getRewindMs(); }, "operation == oRewind"},
        {oGotoN, [](InstantScript& s) { s.setRewindMs(10); }, "operation == oRewind"},
    };
    for (const Case& c : cases) {
        // A fresh script per case, built with only the case's operation, so each accessor meets an
        // operation it does not accept.
        InstantScript script(static_cast<std::uint8_t>(c.operation));
        // Streaming the message into the expectation labels which row failed.
        EXPECT_DEATH(c.use(script),
                     std::string("Assertion failed: ") + c.message + ", file model/InstantScript")
            << c.message;
    }
    // The URL accessors accept both oGotoUrl and oGotoUrlFrame, so this pairing must not assert.
    InstantScript url(oGotoUrlFrame);
    url.setUrl("u"); // both URL operations have a URL
    EXPECT_EQ(url.getUrl(), "u");
}

TEST_F(Assertions, RemovingAScriptWithoutOwner)
{
    SEvent event;
    // Built on its own and never added to an event, so it has no owner for removeScript to find.
    TimedScript loose(aShadow);
    EXPECT_DEATH(event.removeScript(&loose), "Assertion failed: script.owner, file model/SEvent");
    // The assertion text shows removeScript checks the address of the script it is given, so a
    // null pointer stops there.
    EXPECT_DEATH(event.removeScript(nullptr), "Assertion failed: &script != 0, file model/SEvent");
}

TEST_F(Assertions, DirectionNeedsATimedPredecessor)
{
    TimedScript script(aShadow);
    // An instant script before a timed one leaves no timed predecessor to compare against, so
    // direction() asserts.
    InstantScript before(oGotoNext);
    script.setPrevious(&before);
    EXPECT_DEATH((void)script.direction(), "Assertion failed: previousTimedScript, file model/TimedScript");
    TimedScript timed(aShadow);
    timed.setTo(50);
    script.setPrevious(&timed);
    script.setTo(40);
    // Previous target 50 and own target 40: the value falls, and direction() answers 1.
    EXPECT_EQ(script.direction(), 1) << "falling from the previous target";
}

} // namespace

/*
 * Tests that exporting a menu turns each of its item groups into an SWF button tag (code 34) and
 * gives each button the right actions, records and depths. The helpers addMenu, addItem and op
 * build menus by hand inside productions made by the fixture. exportBytes renders the production
 * to SWF bytes. buttonsOf and decodeButton read the buttons back into Button values. The tests
 * compare condition actions as text, built by text and sceneLink, and compare records field by
 * field, so the item order, depths and colors the exporter chooses are pinned down.
 */
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "support/CaptureOutput.h"

#include "model/ColorScript.h"
#include "model/EllipseActor.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/RectangleActor.h"
#include "model/TextActor.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"
#include "model/design/MenuItem.h"
#include "platform/SystemColors.h"
#include "swf/design/MenuSwf.h"

#include <algorithm>
#include <set>

namespace {

using namespace exporttest;
using platform::rgb;

// ---- building menus by hand ---------------------------------------------------------------------

model::Menu& addMenu(model::ActorGroup& layer, bool withDescription, std::int32_t style = model::kMenuColumn)
{
    // The menu is created with its style, and a reference is kept before ownership moves into the
    // layer; after the move the unique_ptr is empty.
    auto menu = std::make_unique<model::Menu>();
    menu->setMenuStyle(style);
    model::Menu& ref = *menu;
    layer.addActor(std::move(menu));
    // The description text sits below the items at y 150 with intensity 0, so it is designed
    // invisible; the rollover test checks that the export still shows it.
    if (withDescription) {
        auto text = std::make_unique<model::MultiLineTextActor>();
        text->setPosition(0, 150, model::kSetAdd, false);
        text->setSize(100, 40, model::kSetAdd);
        text->setIntensity(0);
        // The menu gets a raw pointer taken before the move, while the layer owns the text actor.
        ref.setDescriptionActor(text.get());
        layer.addActor(std::move(text));
    }
    return ref;
}

// An item whose group holds the given actors (a rectangle at the item's row when none are given).
model::MenuItem& addItem(model::Menu& menu, const std::string& label,
                         std::unique_ptr<model::InstantScript> action, std::vector<std::string> lines = {},
                         std::vector<std::unique_ptr<model::Actor>> actors = {})
{
    // row is the index the new item will get, so a default rectangle for the third item (row 2)
    // lands at y 40 and items stack 20 apart.
    const int row = static_cast<int>(menu.itemCount());
    if (actors.empty())
        actors.push_back(std::make_unique<model::RectangleActor>(0, row * 20, 60, 20, rgb(10, 20, 30)));
    auto group = std::make_unique<model::DesignGroup>(label);
    for (auto& a : actors) {
        a->resetForPlay(); // the group fits itself to where its children are
        group->addActor(std::move(a));
    }
    // The item refers to its group by raw pointer, so setGroup must run before the group is moved
    // into the menu, which then owns it as a child actor.
    auto item = std::make_unique<model::MenuItem>(label);
    item->setLines(std::move(lines));
    item->setAction(std::move(action));
    item->setGroup(group.get());
    model::MenuItem& ref = *item;
    menu.addActor(std::move(group));
    menu.addItem(std::move(item));
    return ref;
}

// Wraps a bare operation code so each test can state an item's action in one call.
std::unique_ptr<model::InstantScript> op(std::uint8_t operation)
{
    return std::make_unique<model::InstantScript>(operation);
}

// ---- reading buttons back -----------------------------------------------------------------------

struct ButtonRecord {
    // One bit per button state, taken from the record's flag byte; id is the character shown and
    // depth is where it is placed.
    bool hit = false, down = false, over = false, up = false;
    std::uint16_t id = 0, depth = 0;
    swftest::Matrix matrix;
    swftest::CxForm color;
};

struct Condition {
    // Condition bits as written in the tag, compared against kRelease and kRollOver.
    std::uint16_t flags = 0;
    std::vector<Action> actions;
};

struct Button {
    std::uint16_t id = 0;
    bool trackAsMenu = false;
    std::vector<ButtonRecord> records;
    std::vector<Condition> conditions;
};

// Reads the button tag in stream order: a 16-bit id, a flag byte whose low bit is trackAsMenu, and
// a 16-bit action offset. Then come records until a zero flag byte, and then the conditions, which
// are read only when the offset is non-zero.
Button decodeButton(std::span<const std::uint8_t> body)
{
    swftest::BitReader in(body);
    Button b;
    b.id = in.u16();
    b.trackAsMenu = in.u8() & 1;
    const std::uint16_t actionOffset = in.u16();
    for (;;) {
        const std::uint8_t flags = in.u8();
        if (flags == 0)
            break;
        ButtonRecord r;
        r.hit = flags & 0x08;
        r.down = flags & 0x04;
        r.over = flags & 0x02;
        r.up = flags & 0x01;
        r.id = in.u16();
        r.depth = in.u16();
        r.matrix = swftest::readMatrix(in);
        r.color = swftest::readCxFormWithAlpha(in);
        b.records.push_back(r);
    }
    if (actionOffset == 0)
        return b;
    // The offset field starts at byte 3, after the 2-byte id and the flag byte, so if the records
    // end at byte 40 the offset must be 37.
    EXPECT_EQ(actionOffset, in.position() - 3) << "the offset counts from its own field";
    std::size_t pos = in.position();
    for (;;) {
        // Each condition starts with a 16-bit little-endian size that leads to the next condition,
        // followed by the 16-bit condition flags and then the actions; a size of 0 marks the last
        // condition.
        const std::size_t size = body[pos] | static_cast<std::size_t>(body[pos + 1]) << 8;
        Condition c;
        c.flags = static_cast<std::uint16_t>(body[pos + 2] | (body[pos + 3] << 8));
        c.actions = parseActions(body.subspan(pos + 4));
        // The condition is stored before the size test, so the last condition (size 0) is kept
        // too.
        b.conditions.push_back(std::move(c));
        if (size == 0)
            break;
        pos += size;
    }
    return b;
}

// Collects the button tags in the order they appear, which the tests match to the order the items
// were added.
std::vector<Button> buttonsOf(const swftest::SwfWalker& w)
{
    std::vector<Button> out;
    for (const auto& t : w.tags())
        if (t.code == 34)
            out.push_back(decodeButton(w.body(t)));
    return out;
}

// describe, with the URL and target of GetURL spelled out.
std::string text(const std::vector<Action>& actions)
{
    // Uses describe for each action, except GetURL (0x83), whose payload is the URL, a NUL, the
    // target and a NUL. For "page.htm\0_blank\0" (16 bytes) the target is substr(9, 16 - 8 - 2 =
    // 6), "_blank"; with an empty target the length works out to 0.
    std::string out;
    for (const auto& a : actions) {
        std::string one = describe({a});
        if (a.code == 0x83) {
            const std::string payload(a.payload.begin(), a.payload.end());
            const std::string url = payload.substr(0, payload.find('\0'));
            const std::string target = payload.substr(url.size() + 1, payload.size() - url.size() - 2);
            one = "geturl " + url + " | " + target;
        }
        // Actions are joined with "; " and no separator comes before the first.
        out += (out.empty() ? "" : "; ") + one;
    }
    return out;
}

std::string sceneLink(const std::string& state, const std::string& scene)
{
    // The press actions an item needs to follow a scene link: target _level0, set state and scene,
    // gotoandplay on mainplay, then settarget with an empty name. Below, next uses state "n",
    // previous and back use "p", and the others use "g".
    return "push _level0; settarget2; push state; push " + state + "; setvariable; push scene; push " +
           scene + "; setvariable; push mainplay; gotoandplay; settarget ";
}

// Condition flag values as decodeButton reads them: release is the press condition, roll over
// fills the description.
constexpr std::uint16_t kRelease = 0x08;
constexpr std::uint16_t kRollOver = 0x01;

// ---- tests --------------------------------------------------------------------------------------

TEST(MenuExport, PressConditionForEveryOperation)
{
    // The menu is in the second of three scenes: the relative links push that scene's index.
    auto p = production(3);
    // Next and previous push "1", the index of the menu's own scene, while "no action" links to
    // "0" and "go to scene 3" links to "2", the index of sceneAt(2).
    model::Menu& menu = addMenu(mainLayer(*p, 1), false);

    struct Case {
        const char* label;
        std::unique_ptr<model::InstantScript> action;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back({"no action", nullptr, sceneLink("g", "0")});
    auto gotoN = op(model::oGotoN);
    gotoN->setScene(p->sceneAt(2));
    cases.push_back({"go to scene 3", std::move(gotoN), sceneLink("g", "2")});
    cases.push_back({"next", op(model::oGotoNext), sceneLink("n", "1")});
    cases.push_back({"previous", op(model::oGotoPrevious), sceneLink("p", "1")});
    auto rewind = op(model::oRewind);
    rewind->setRewindMs(500);
    cases.push_back({"replay", std::move(rewind), sceneLink("g", "1")});
    cases.push_back({"back", op(model::oGoBack), sceneLink("p", "1")});
    // Operation 6, set image and reset all expect an empty press action list, unlike the
    // scene-linking cases.
    cases.push_back({"nothing", op(6), ""});
    auto url = op(model::oGotoUrl);
    url->setUrl("page.htm");
    cases.push_back({"url", std::move(url), "geturl page.htm | "});
    auto urlFrame = op(model::oGotoUrlFrame);
    urlFrame->setUrl("page.htm");
    urlFrame->setUrlFrame("_blank");
    cases.push_back({"url in a window", std::move(urlFrame), "geturl page.htm | _blank"});
    cases.push_back({"set image", op(model::oSetImage), ""});
    cases.push_back({"reset", op(model::oReset), ""});

    // Each action is moved into its item here, so the expected strings are copied aside in the
    // same order the buttons will come out.
    std::vector<std::string> expected;
    for (auto& c : cases) {
        addItem(menu, c.label, std::move(c.action));
        expected.push_back(c.expected);
    }
    std::string errors;
    // stderr is captured so that warnings for operations the export cannot write do not reach the
    // test output; the text itself is checked in the next test.
    auto w = testimg::captureStderr([&] { return swftest::SwfWalker(exportBytes(std::move(p), "menu_ops")); },
                                    errors);
    const auto buttons = buttonsOf(w);
    ASSERT_EQ(buttons.size(), expected.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        // A menu without description text has no rollover condition.
        ASSERT_EQ(buttons[i].conditions.size(), 1u) << "no description text: the press condition only";
        EXPECT_EQ(buttons[i].conditions[0].flags, kRelease);
        EXPECT_EQ(text(buttons[i].conditions[0].actions), expected[i]);
        // The column style is exported as tracked as a menu; compare the row style in the hit-area
        // test.
        EXPECT_TRUE(buttons[i].trackAsMenu);
    }
}

TEST(MenuExport, UnexportedActionsAreReportedOncePerItemByLabel)
{
    auto p = production(1);
    model::Menu& menu = addMenu(mainLayer(*p), false);
    addItem(menu, "Change picture", op(model::oSetImage));
    addItem(menu, "Next", op(model::oGotoNext));
    addItem(menu, "Sound on", op(model::oPlayAudio));
    addItem(menu, "Stay", op(6));
    std::string errors;
    testimg::captureStderr([&] { return exportBytes(std::move(p), "menu_warnings"); }, errors);
    // Counts every occurrence, resuming one character after each hit so overlapping matches are
    // counted as well.
    auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t at = errors.find(s); at != std::string::npos; at = errors.find(s, at + 1))
            ++n;
        return n;
    };
    // Only set image and play audio are warned about, each once and by its quoted label, so there
    // are exactly two warning lines; next and operation 6 stay silent.
    EXPECT_EQ(count("\"Change picture\""), 1u) << errors;
    EXPECT_EQ(count("\"Sound on\""), 1u) << errors;
    EXPECT_EQ(count("vemo2swf: warning: "), 2u) << errors;
    EXPECT_EQ(errors.find("Next"), std::string::npos);
    EXPECT_EQ(errors.find("Stay"), std::string::npos);
}

TEST(MenuExport, RollOverWritesTheDescriptionIntoTheMenusTextField)
{
    auto p = production(1);
    model::Menu& menu = addMenu(mainLayer(*p), true);
    // The lines test the text's shaping: the expected value ends every line with "\n", drops what
    // follows the carriage return in "Sec\rond", and keeps the empty line as a bare "\n".
    addItem(menu, "About", op(model::oGotoNext), {"First", "Sec\rond", "", "Third"});
    addItem(menu, "Quiet", op(model::oGotoNext));
    auto w = swftest::SwfWalker(exportBytes(std::move(p), "menu_rollover"));

    const auto buttons = buttonsOf(w);
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_EQ(buttons[0].conditions.size(), 2u);
    EXPECT_EQ(buttons[0].conditions[0].flags, kRelease) << "press first";
    EXPECT_EQ(buttons[0].conditions[1].flags, kRollOver);
    const auto& roll = buttons[0].conditions[1].actions;
    // Seven actions: push ../, settarget2, push the field name, push the text, setvariable, push
    // an empty name and settarget2, so the variable is set one level up and the target is then
    // reset.
    ASSERT_EQ(roll.size(), 7u);
    // The field name is chosen by the exporter, so it is read from the third action instead of
    // being hard-coded.
    const std::string field = roll[2].pushed();
    EXPECT_EQ(text(roll), "push ../; settarget2; push " + field +
                              "; push First\nSec\n\nThird\n; setvariable; push ; "
                              "settarget2");
    EXPECT_EQ(field[0], 'a');
    // The field the description goes to is the description text's own.
    std::uint16_t fieldId = 0;
    // The edit-text tags (code 37) keep the variable name NUL-terminated, so the field + '\0'
    // search finds the text whose name the rollover writes to.
    for (const auto& t : w.tags())
        if (t.code == 37) {
            auto body = w.body(t);
            if (std::string(body.begin(), body.end()).find(field + '\0') != std::string::npos)
                fieldId = definedId(w, t);
        }
    ASSERT_NE(fieldId, 0) << "no text field named " << field;
    // Designed invisible, the description text is shown by the menu's export.
    const Placement shown = firstPlacementOf(w, fieldId);
    ASSERT_TRUE(shown.hasColor);
    // Alpha multiplier 256 means fully opaque, even though addMenu set intensity 0 on the
    // description.
    EXPECT_EQ(shown.color.mult[3], 256);
    // An item without lines still gets a rollover, which writes an empty string and so clears the
    // previous item's description.
    ASSERT_EQ(buttons[1].conditions.size(), 2u);
    EXPECT_EQ(text(buttons[1].conditions[1].actions),
              "push ../; settarget2; push " + field + "; push ; setvariable; push ; settarget2");
}

TEST(MenuExport, RecordsPerChildAtDepthsFromTheCharacterIdWithTheHighlightColor)
{
    auto p = production(1);
    model::Menu& menu = addMenu(mainLayer(*p), false);
    std::vector<std::unique_ptr<model::Actor>> actors;
    actors.push_back(std::make_unique<model::RectangleActor>(10, 10, 60, 20, rgb(0, 0, 255)));
    auto label = std::make_unique<model::TextActor>(15, 12, 50, 16, rgb(0, 0, 0), "Go");
    // Raw pointers are taken before the actors are moved into the item's group; the highlight
    // script needs the rectangle.
    model::Actor* rectangle = actors[0].get();
    model::Actor* textActor = label.get();
    actors.push_back(std::move(label));
    model::MenuItem& item = addItem(menu, "Go", op(model::oGotoNext), {}, std::move(actors));
    // The highlight recolors only the rectangle, to orange, through the group's highlight event.
    auto highlight = std::make_unique<model::ColorScript>(rgb(255, 128, 0));
    highlight->setActor(rectangle);
    highlight->setEnd(100);
    item.group()->addScript(model::kEventHighlight, std::move(highlight));
    (void)textActor;
    auto w = swftest::SwfWalker(exportBytes(std::move(p), "menu_records"));

    const auto buttons = buttonsOf(w);
    ASSERT_EQ(buttons.size(), 1u);
    const auto& r = buttons[0].records;
    // Three records per child (up, then over and down together, then hit) for two children gives
    // six records.
    ASSERT_EQ(r.size(), 6u) << "the group holds a rectangle: no hit area of its own";
    // a is the rectangle's character id and b the text's; the rectangle is defined first.
    const std::uint16_t a = r[0].id, b = r[3].id;
    EXPECT_LT(a, b);
    const std::vector<std::uint16_t> depths{r[0].depth, r[1].depth, r[2].depth,
                                            r[3].depth, r[4].depth, r[5].depth};
    // Each child's depths are its character id × 10 plus 0, 1 and 2; an id of 5 would give 50, 51
    // and 52.
    EXPECT_EQ(depths, (std::vector<std::uint16_t>{
                          static_cast<std::uint16_t>(a * 10), static_cast<std::uint16_t>(a * 10 + 1),
                          static_cast<std::uint16_t>(a * 10 + 2), static_cast<std::uint16_t>(b * 10),
                          static_cast<std::uint16_t>(b * 10 + 1), static_cast<std::uint16_t>(b * 10 + 2)}));
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].id, i < 3 ? a : b);
        EXPECT_EQ(r[i].up, i % 3 == 0);
        EXPECT_EQ(r[i].over, i % 3 == 1);
        EXPECT_EQ(r[i].down, i % 3 == 1);
        EXPECT_EQ(r[i].hit, i % 3 == 2);
        // All three records of a child share its position.
        EXPECT_EQ(r[i].matrix.translateX, r[i - i % 3].matrix.translateX);
    }
    // The rectangle (centre 40, 20) turns orange when hovered or pressed; the text keeps its color.
    EXPECT_EQ(r[0].matrix.translateX, 40 * 20);
    EXPECT_EQ(r[0].matrix.translateY, 20 * 20);
    auto mult = [](const ButtonRecord& rec) { return std::vector<int>(rec.color.mult, rec.color.mult + 4); };
    // The up record keeps the designed blue; the over/down record carries the orange highlight as
    // multipliers 256, 128, 0; the hit record copies the up color; the text's over record equals
    // its up record.
    EXPECT_EQ(mult(r[0]), (std::vector<int>{0, 0, 256, 256}));
    EXPECT_EQ(mult(r[1]), (std::vector<int>{256, 128, 0, 256}));
    EXPECT_EQ(mult(r[2]), mult(r[0]));
    EXPECT_EQ(mult(r[4]), mult(r[3]));
}

TEST(MenuExport, GroupWithoutRectangleGetsAnInvisibleHitArea)
{
    auto p = production(1);
    // The row style without description is the one style here not tracked as a menu.
    model::Menu& menu = addMenu(mainLayer(*p), false, model::kMenuRowWithoutDescription);
    std::vector<std::unique_ptr<model::Actor>> actors;
    actors.push_back(std::make_unique<model::EllipseActor>(20, 30, 40, 20, rgb(0, 128, 0)));
    addItem(menu, "Dot", op(model::oGotoNext), {}, std::move(actors));
    auto w = swftest::SwfWalker(exportBytes(std::move(p), "menu_hitarea"));

    const auto buttons = buttonsOf(w);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_FALSE(buttons[0].trackAsMenu) << "a row without description is not tracked as a menu";
    const auto& r = buttons[0].records;
    // An ellipse alone gets no hit area of its own, so a three-record hit area is placed in front
    // of the ellipse's three records.
    ASSERT_EQ(r.size(), 6u);
    // First the hit area: red, fully transparent, over the group's area (centre 40, 40).
    EXPECT_EQ(std::vector<int>(r[0].color.mult, r[0].color.mult + 4), (std::vector<int>{256, 0, 0, 0}));
    // The ellipse at (20, 30), 40 × 20, centres at (40, 40), which is 800 twips on each axis.
    EXPECT_EQ(r[0].matrix.translateX, 40 * 20);
    EXPECT_EQ(r[0].matrix.translateY, 40 * 20);
    EXPECT_TRUE(r[2].hit);
    // The fourth record is the ellipse's up record, with its own green at full alpha.
    EXPECT_EQ(std::vector<int>(r[3].color.mult, r[3].color.mult + 4), (std::vector<int>{0, 128, 0, 256}));
}

TEST(MenuExport, DepthsThatWrapPastSixteenBitsTakeTheNextFreeOnes)
{
    // The first child is a group whose clip and contents take 13107 ids, so the rectangle after it
    // has an id 13107 above the group's: id × 10 wraps to two below the group's depths.
    auto p = production(1, 0);
    model::Menu& menu = addMenu(mainLayer(*p), false);
    auto many = std::make_unique<model::ActorGroup>(0, 0, 0, 0);
    // 13106 one-pixel rectangles; with the group's clip they take the 13107 ids the comment above
    // counts.
    for (int i = 0; i < 13106; ++i)
        many->addActor(std::make_unique<model::RectangleActor>(i % 100, i / 100, 1, 1, 0));
    std::vector<std::unique_ptr<model::Actor>> actors;
    actors.push_back(std::move(many));
    actors.push_back(std::make_unique<model::RectangleActor>(0, 0, 60, 20, 0));
    addItem(menu, "Crowd", op(model::oGotoNext), {}, std::move(actors));
    auto w = swftest::SwfWalker(exportBytes(std::move(p), "menu_depths"));

    const auto buttons = buttonsOf(w);
    ASSERT_EQ(buttons.size(), 1u);
    const auto& r = buttons[0].records;
    ASSERT_EQ(r.size(), 6u);
    // (id + 13107) × 10 = id × 10 + 131070, which is 2 × 65536 − 2, so as 16 bits the rectangle's
    // depths start at g − 2.
    ASSERT_EQ(r[3].id, r[0].id + 13107);
    const auto g = static_cast<std::uint16_t>(r[0].id * 10);
    EXPECT_EQ(r[0].depth, g);
    EXPECT_EQ(r[1].depth, g + 1);
    EXPECT_EQ(r[2].depth, g + 2);
    EXPECT_EQ(r[3].depth, static_cast<std::uint16_t>(g - 2));
    EXPECT_EQ(r[4].depth, static_cast<std::uint16_t>(g - 1));
    // The rectangle wants g − 2, g − 1 and g; g, g + 1 and g + 2 belong to the group, so its third
    // record moves up to g + 3.
    EXPECT_EQ(r[5].depth, static_cast<std::uint16_t>(g + 3)) << "its own depth was taken: the next free one";
    // No two records of a button may share a depth.
    std::set<std::uint16_t> distinct;
    for (const auto& rec : r)
        distinct.insert(rec.depth);
    EXPECT_EQ(distinct.size(), r.size());
}

TEST(MenuExport, MenuInACommonLayerLinksRelativeToTheSceneShowingIt)
{
    auto p = production(3);
    // The foreground layer is common to scenes; only scenes 0 and 2 show it, so the menu is
    // exported once for each, and each button links relative to the index of the scene showing it.
    model::DesignLayer& common = *p->foregroundLayer();
    model::Menu& menu = addMenu(common, false);
    addItem(menu, "Next", op(model::oGotoNext));
    p->sceneAt(0)->showForegroundLayer(true);
    p->sceneAt(2)->showForegroundLayer(true);
    auto w = swftest::SwfWalker(exportBytes(std::move(p), "menu_common"));

    const auto buttons = buttonsOf(w);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(text(buttons[0].conditions[0].actions), sceneLink("n", "0"));
    EXPECT_EQ(text(buttons[1].conditions[0].actions), sceneLink("n", "2"));
}

TEST(MenuExport, MenuWithoutItemsActsAsItemsWithoutAction)
{
    // A menu read from a player file keeps its generated groups but none of its items.
    auto p = production(2);
    // The group is added as a child with no MenuItem, so it must export like an item without
    // action, linking to scene "0" as in the first test, and without a warning.
    model::Menu& menu = addMenu(mainLayer(*p, 1), false);
    auto group = std::make_unique<model::DesignGroup>("Orphan");
    group->addActor(std::make_unique<model::RectangleActor>(0, 0, 60, 20, 0));
    menu.addActor(std::move(group));
    std::string errors;
    auto w = testimg::captureStderr(
        [&] { return swftest::SwfWalker(exportBytes(std::move(p), "menu_noitems")); }, errors);
    const auto buttons = buttonsOf(w);
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_EQ(buttons[0].conditions.size(), 1u);
    EXPECT_EQ(text(buttons[0].conditions[0].actions), sceneLink("g", "0"));
    EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
}

TEST(MenuExport, DesignGroupOutsideAMenuIsAnOrdinaryClip)
{
    auto p = production(1);
    auto group = std::make_unique<model::DesignGroup>("Loose");
    group->addActor(std::make_unique<model::RectangleActor>(0, 0, 10, 10, 0));
    mainLayer(*p).addActor(std::move(group));
    auto w = swftest::SwfWalker(exportBytes(std::move(p), "menu_loose"));
    // A design group directly on a layer produces no button tag.
    EXPECT_TRUE(buttonsOf(w).empty());
}

TEST(MenuExport, ScenesThatRunUntilStoppedDoNotAddressButtons)
{
    // The scene runs until stopped, so its closing actions stop the layer and the menu clip but
    // never target the buttons.
    auto p = production(1, model::kForever);
    model::Menu& menu = addMenu(mainLayer(*p), false);
    addItem(menu, "One", op(model::oGotoNext));
    auto w = swftest::SwfWalker(exportBytes(std::move(p), "menu_stop"));
    // The scene clip's closing actions: the layer, then the menu inside it, and no deeper.
    std::string closing;
    // Keeps the actions of the last action tag found inside a clip, which is compared as the scene
    // clip's closing actions.
    for (const auto& t : w.tags())
        if (t.code == 12 && t.spriteId != 0)
            closing = describe(actionsOf(w, t));
    EXPECT_EQ(closing,
              "stop; push l0; settarget2; stop; push l0; settarget2; stop; settarget ..; settarget ..");
}

TEST(MenuExportDeathTest, ItemGroupsMustBeTheMenusOwnChildren)
{
    // The menu is exported on its own, outside any production.
    model::Menu menu;
    swf::MenuSwf exported(menu);
    model::DesignGroup loose("Loose");
    // A group without a parent trips the assertion on the menu pointer.
    EXPECT_DEATH(exported.makeChildExport(loose), "Assertion failed: menu, file swf/design/MenuSwf, line 60");
    model::DesignGroup stray("Stray");
    stray.setParent(&menu); // names the menu as its parent without being one of its children
    // A group whose parent is the menu but that is not among its children has no item index, so
    // the index check fails.
    EXPECT_DEATH(exported.makeChildExport(stray),
                 "Assertion failed: itemIdx != INT_MAX, file swf/design/MenuSwf, line 64");
}

} // namespace

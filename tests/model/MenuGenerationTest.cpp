// Generating menus and banners: the layout figures, the generated actors and the scripts that
// highlight an item, show its description and carry out its action.
#include <gtest/gtest.h>

#include "model/Attributes.h"
#include "model/ColorScript.h"
#include "model/DesignLayer.h"
#include "model/EllipseActor.h"
#include "model/InstantScript.h"
#include "model/JavaFont.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "model/design/Banner.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"
#include "platform/FontResolver.h"
#include "platform/SystemColors.h"
#include "platform/TextExtent.h"

namespace {

using namespace model;
using platform::rgb;

// Builds the font the tests compare against with operator==, so face, height and weight must match
// what the menu code stores; a negative height is used for the label measurement and the banner.
platform::LogFont arial(int height)
{
    platform::LogFont f;
    f.setFace("Arial");
    f.height = height;
    f.weight = 400;
    return f;
}

// A production of 2 scenes, 400 × 300, installed in a manager, with a menu at (30, 20) in the first
// scene's main layer.
struct MenuSetUp {
    // Owns the production once setProduction has taken it; the raw pointer below keeps pointing
    // into it.
    ProductionManager manager;
    Production* production = nullptr;
    Menu* menu = nullptr;
    DesignLayer* layer = nullptr;

    // The defaults give a column menu with a description text, and items 40 high; the text
    // properties are black, highlighted in (200, 0, 0), Arial 12, with bold highlighting off.
    explicit MenuSetUp(std::int32_t style = kMenuColumn, bool description = true)
    {
        // Two scenes exist so that an item's action can link to scene index 1.
        auto p = std::make_unique<Production>();
        p->setSize(400, 300);
        for (int i = 0; i < 2; ++i)
            p->insertScene(std::make_unique<Scene>(p.get()), -1);
        production = p.get();
        // The pointer is taken before this move because p is empty afterwards.
        manager.setProduction(std::move(p));
        layer = production->sceneAt(0)->mainLayer();
        auto m = std::make_unique<Menu>();
        // Every expected position in the tests starts from this (30, 20).
        m->setPosition(30, 20, kSetAdd, false);
        m->setMenuStyle(style);
        m->setItemSize(40);
        m->setShowDescription(description);
        m->setTextProperties(
            std::make_unique<TextProperties>(rgb(0, 0, 0), rgb(200, 0, 0), arial(12), false));
        // Taken before the move so the tests can still reach the menu after the layer owns it.
        menu = m.get();
        layer->addActor(std::move(m));
    }

    // Appends one item, so itemAt(n) is the n-th call, and returns a reference to the item the
    // menu now holds. No actors are generated here; each test calls rebuild() before it inspects
    // the groups.
    MenuItem& item(const std::string& label, std::unique_ptr<InstantScript> action = nullptr,
                   std::vector<std::string> lines = {})
    {
        auto i = std::make_unique<MenuItem>(label);
        i->setAction(std::move(action));
        i->setLines(std::move(lines));
        MenuItem& ref = *i;
        menu->addItem(std::move(i));
        return ref;
    }
};

// dynamic_cast yields null when the child has another type, which is why most callers assert
// non-null before they dereference the result.
template <class T>
T* childAs(const ActorGroup& group, size_t index)
{
    return dynamic_cast<T*>(group.childAt(index));
}

// The scripts of an event of the handler, in group order.
std::vector<Script*> scriptsOf(const SEventHandler& handler, std::uint8_t type)
{
    // Stays empty when the handler has no event of that type; otherwise the scripts of all groups
    // are flattened into one list.
    std::vector<Script*> out;
    if (SEvent* e = handler.findEvent(type))
        for (const auto& g : e->groups())
            for (const auto& s : g->scripts())
                out.push_back(s.get());
    return out;
}

int labelWidth(const std::string& label)
{
    // The label's font with the height an item of size 40 gives it: 2 × 5 − 40.
    return platform::textExtent(arial(-30), label, platform::FontResolver::shared());
}

// With a bullet, a fill and a border, a column lays every item out as three parts: 40 for the
// bullet, the widest label plus 20, and an empty third part.
TEST(MenuGeneration, ColumnOfThreeItemsWithBulletFillTextAndBorder)
{
    MenuSetUp s;
    s.menu->setFill(std::make_unique<MiFillDecoration>(rgb(240, 240, 240), rgb(255, 255, 0)));
    s.menu->setBullet(std::make_unique<MiBulletDecoration>(kBulletLeft, rgb(0, 0, 255)));
    s.menu->setBorder(std::make_unique<MiBorderDecoration>(rgb(0, 0, 0), 2));
    for (const char* label : {"Home", "A much longer label", "Contact"})
        s.item(label);
    s.menu->rebuild();

    EXPECT_EQ(s.menu->inset(), 5);
    // 40 is the item size plus 10, less two insets of 5.
    EXPECT_EQ(s.menu->partExtent(0), 40) << "the bullet: 40 + 10 - 2 × 5";
    const int w1 = s.menu->partExtent(1);
    EXPECT_EQ(w1, 20 + labelWidth("A much longer label")) << "the widest label wins";
    EXPECT_GT(w1, 20 + labelWidth("Home"));
    EXPECT_EQ(s.menu->partExtent(2), 0);

    ASSERT_EQ(s.menu->childCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* group = childAs<DesignGroup>(*s.menu, static_cast<size_t>(i));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group, s.menu->itemAt(static_cast<size_t>(i))->group());
        EXPECT_EQ(group->name(), s.menu->itemAt(static_cast<size_t>(i))->label());
        ASSERT_EQ(group->childCount(), 4u) << "fill, bullet, text, border";
        // Each row takes the item size of 40 plus the border width of 2, so item 2 starts at 20 +
        // 84 = 104.
        const int y = 20 + i * 42; // item size and border

        auto* fill = childAs<RectangleActor>(*group, 0);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->getPosition(), (Point{30, y}));
        // The fill covers the bullet part and the text part across the full item height.
        EXPECT_EQ(fill->getSize(), (Point{40 + w1, 40}));

        auto* bullet = childAs<DesignGroup>(*group, 1);
        ASSERT_NE(bullet, nullptr);
        auto* outer = childAs<EllipseActor>(*bullet, 0);
        auto* inner = childAs<EllipseActor>(*bullet, 1);
        ASSERT_TRUE(outer && inner);
        // The outer circle sits one inset and 10 right of the menu's left edge, at x 45, and is 40
        // − 2 × 5 = 30 across; the inner circle is inset a further 5 and is 20 across.
        EXPECT_EQ(outer->getPosition(), (Point{30 + 5 + 10, y + 5}));
        EXPECT_EQ(outer->getSize(), (Point{30, 30}));
        EXPECT_EQ(inner->getPosition(), (Point{30 + 5 + 10 + 5, y + 10}));
        EXPECT_EQ(inner->getSize(), (Point{20, 20}));
        EXPECT_EQ(inner->getIntensity(), 1);
        EXPECT_EQ(outer->getColor(), rgb(0, 0, 255));

        auto* text = childAs<TextActor>(*group, 2);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), s.menu->itemAt(static_cast<size_t>(i))->label());
        // The text starts 10 past the 40-wide bullet part, and its width w1 − 20 takes off the 10
        // on each side that w1 includes.
        EXPECT_EQ(text->getPosition(), (Point{30 + 40 + 10, y + 5}));
        EXPECT_EQ(text->getSize(), (Point{w1 - 20, 30}));
        EXPECT_EQ(text->getAlignment(), kAlignLeft);
        EXPECT_EQ(text->font(), arial(12));

        auto* border = childAs<RectangleActor>(*group, 3);
        ASSERT_NE(border, nullptr);
        // The border grows by its width of 2 on every side: x 28, a width of 40 + w1 + 4 and a
        // height of 44.
        EXPECT_EQ(border->getPosition(), (Point{28, y - 2}));
        EXPECT_EQ(border->getSize(), (Point{40 + w1 + 4, 44}));
        EXPECT_EQ(border->getStyleByte(), 2);
    }

    // The description text: A = 3 × 42 + 10 = 136 below the menu's top, across the stage.
    MultiLineTextActor* d = s.menu->descriptionActor();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getParent(), s.layer);
    // The description is inset 10 from both sides of the 400-wide stage, and its height 300 − 10 −
    // 156 = 134 reaches to 10 above the bottom.
    EXPECT_EQ(d->getPosition(), (Point{10, 20 + 136}));
    EXPECT_EQ(d->getSize(), (Point{400 - 20, 300 - 10 - 156}));
    // The description starts hidden with no lines; only an item's highlight scripts fill it and
    // fade it in.
    EXPECT_EQ(d->getIntensity(), 0);
    EXPECT_TRUE(d->lines().empty());
}

TEST(MenuGeneration, HoverAndPressScripts)
{
    MenuSetUp s;
    s.menu->setFill(std::make_unique<MiFillDecoration>(rgb(240, 240, 240), rgb(255, 255, 0)));
    // Bold highlighting is switched on here so that the highlight and restore events also get
    // font-style scripts.
    s.menu->textProperties()->setBoldHighlight(true);
    s.menu->collectDecorations();
    auto link = std::make_unique<InstantScript>(oGotoN);
    link->setScene(s.production->sceneAt(1));
    link->setStart(30);
    // The link goes to scene 1 at time 30, and the two lines become the item's description.
    s.item("Second", std::move(link), {"Goes to", "the second scene"});
    s.menu->rebuild();

    MultiLineTextActor* d = s.menu->descriptionActor();
    ASSERT_NE(d, nullptr);
    DesignGroup* group = s.menu->itemAt(0)->group();
    ASSERT_NE(group, nullptr);
    auto* fill = childAs<RectangleActor>(*group, 0);
    // Without a bullet the group holds only the fill and the text, so the text is child 1 here
    // rather than child 2.
    auto* text = childAs<TextActor>(*group, 1);
    ASSERT_TRUE(fill && text);

    // Highlight: the description gets the lines and fades in; fill and text take their highlight.
    bool sawLines = false, sawFadeIn = false, sawFill = false, sawText = false, sawBold = false;
    for (Script* script : scriptsOf(*group, kEventHighlight)) {
        // The variable i declared in this if statement stays in scope through the else-if chain,
        // so the last branch reuses this same cast.
        if (auto* i = dynamic_cast<InstantScript*>(script); i && i->operation() == oSetTextMulti) {
            sawLines = true;
            EXPECT_EQ(i->actor(), d);
            // The lines are set at 50, just as the fade-in starts, and the fade runs to 500 up to
            // intensity 10000; both colour changes run from 0 to 100.
            EXPECT_EQ(i->getStart(), 50);
            ASSERT_NE(i->textActor(), nullptr);
            EXPECT_EQ(i->textActor()->lines(), (std::vector<std::string>{"Goes to", "the second scene"}));
        } else if (auto* c = dynamic_cast<ColorScript*>(script)) {
            EXPECT_EQ(c->getStart(), 0);
            EXPECT_EQ(c->getEnd(), 100);
            if (c->actor() == fill) {
                sawFill = true;
                EXPECT_EQ(c->color(), rgb(255, 255, 0));
            } else if (c->actor() == text) {
                sawText = true;
                EXPECT_EQ(c->color(), rgb(200, 0, 0));
            }
        } else if (auto* t = dynamic_cast<TimedScript*>(script)) {
            sawFadeIn = true;
            EXPECT_EQ(t->actor(), d);
            EXPECT_EQ(t->attribute(), aIntensity);
            EXPECT_EQ(t->to(), 10000);
            EXPECT_EQ(t->getStart(), 50);
            EXPECT_EQ(t->getEnd(), 500);
        } else if (i && i->operation() == oSetFontStyle) {
            sawBold = true;
            EXPECT_EQ(i->actor(), text);
            // The lowest style bit is the one the test reads as bold; restoring clears it again.
            EXPECT_EQ(i->getStyleBits() & 1, 1);
        }
    }
    // Each of the five kinds of highlight script must appear at least once.
    EXPECT_TRUE(sawLines && sawFadeIn && sawFill && sawText && sawBold);

    // Restore: the description fades out quickly; fill and text return to their colors.
    bool sawFadeOut = false, sawPlain = false;
    for (Script* script : scriptsOf(*group, kEventRestore)) {
        if (auto* c = dynamic_cast<ColorScript*>(script)) {
            if (c->actor() == fill) {
                EXPECT_EQ(c->color(), rgb(240, 240, 240));
            }
            if (c->actor() == text) {
                EXPECT_EQ(c->color(), rgb(0, 0, 0));
            }
        } else if (auto* t = dynamic_cast<TimedScript*>(script)) {
            sawFadeOut = true;
            EXPECT_EQ(t->actor(), d);
            EXPECT_EQ(t->to(), 0);
            // Fading out runs from 10 to 49, before the 50 at which the next item's lines and
            // fade-in begin.
            EXPECT_EQ(t->getStart(), 10);
            EXPECT_EQ(t->getEnd(), 49);
        } else if (auto* i = dynamic_cast<InstantScript*>(script); i && i->operation() == oSetFontStyle) {
            sawPlain = true;
            EXPECT_EQ(i->getStyleBits() & 1, 0);
        }
    }
    // The restore colours are checked wherever they appear, but only the fade-out and the plain
    // font style are required.
    EXPECT_TRUE(sawFadeOut && sawPlain);

    // Press: a copy of the action, acting on the group.
    const auto press = scriptsOf(*group, kEventPress);
    // The press event holds one script: a separate object copied from the item's action and
    // pointed at the group, keeping the start of 30 and the target scene as index 1.
    ASSERT_EQ(press.size(), 1u);
    auto* copy = dynamic_cast<InstantScript*>(press[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, s.menu->itemAt(0)->action());
    EXPECT_EQ(copy->actor(), group);
    EXPECT_EQ(copy->operation(), oGotoN);
    EXPECT_EQ(copy->getStart(), 30);
    EXPECT_EQ(copy->getSceneIndex(), 1);
}

TEST(MenuGeneration, RowLayoutAndRebuildingReplacesTheGeneratedActors)
{
    MenuSetUp s(kMenuRow);
    s.item("One");
    s.item("Two words");
    s.menu->rebuild();
    ASSERT_EQ(s.menu->childCount(), 2u);
    auto* first = childAs<TextActor>(*childAs<DesignGroup>(*s.menu, 0), 0);
    auto* second = childAs<TextActor>(*childAs<DesignGroup>(*s.menu, 1), 0);
    ASSERT_TRUE(first && second);
    // Side by side, each as wide as its own label.
    EXPECT_EQ(first->getPosition(), (Point{30 + 10, 25}));
    // The second item begins after the first part, 20 plus the width of "One", and then its own
    // margin of 10.
    EXPECT_EQ(second->getPosition(), (Point{30 + 20 + labelWidth("One") + 10, 25}));
    EXPECT_EQ(second->getSize().x, labelWidth("Two words"));
    // A row's description text starts one item and the margin below the menu's top.
    ASSERT_NE(s.menu->descriptionActor(), nullptr);
    // A row's description sits one item of 40 and a margin of 10 below the menu's top.
    EXPECT_EQ(s.menu->descriptionActor()->getPosition(), (Point{10, 20 + 50}));
    MultiLineTextActor* description = s.menu->descriptionActor();
    // A second rebuild leaves two groups, keeps the same description actor and leaves one
    // multi-line text in the layer, so generated actors are replaced, not added.
    s.menu->rebuild();
    EXPECT_EQ(s.menu->childCount(), 2u);
    EXPECT_EQ(s.menu->descriptionActor(), description);
    size_t texts = 0;
    for (const auto& c : s.layer->children())
        texts += dynamic_cast<MultiLineTextActor*>(c.get()) != nullptr;
    EXPECT_EQ(texts, 1u) << "rebuilding keeps the one description text";
}

TEST(MenuGeneration, DescriptionTextGoesWhenNotWanted)
{
    // The description is dropped in two ways: by a row style without a description, or by
    // switching the flag off.
    for (bool style2 : {true, false}) {
        SCOPED_TRACE(style2);
        MenuSetUp s;
        s.item("Only", nullptr, {"Line"});
        s.menu->rebuild();
        MultiLineTextActor* d = s.menu->descriptionActor();
        ASSERT_NE(d, nullptr);
        if (style2)
            s.menu->setMenuStyle(kMenuRowWithoutDescription);
        else
            s.menu->setShowDescription(false);
        s.menu->rebuild();
        EXPECT_EQ(s.menu->descriptionActor(), nullptr);
        // A negative index means the layer no longer contains the old description actor.
        EXPECT_LT(s.layer->indexOf(d), 0);
        // With no fill and no description, the text's colour change is the only highlight script
        // left.
        EXPECT_TRUE(scriptsOf(*s.menu->itemAt(0)->group(), kEventHighlight).size() == 1u)
            << "only the text's colour script";
    }
}

TEST(MenuGeneration, AFontStyleLeavesTheLayoutAlone)
{
    Menu menu;
    menu.setMenuStyle(kMenuColumn);
    menu.setStyle(kStyleItalic); // the actor's font style, which a menu does not have
    // Setting the font style must leave the menu's layout style as it was.
    EXPECT_EQ(menu.menuStyle(), kMenuColumn);
}

TEST(MenuGeneration, RemoveSceneLinksKeepsOtherActions)
{
    MenuSetUp s;
    s.item("Scene", std::make_unique<InstantScript>(oGotoN));
    s.item("Next", std::make_unique<InstantScript>(oGotoNext));
    s.item("None");
    // Only the go-to-scene action is cleared; the go-to-next action and the empty item are left as
    // they were, and no rebuild is needed.
    s.menu->removeSceneLinks();
    EXPECT_EQ(s.menu->itemAt(0)->action(), nullptr);
    ASSERT_NE(s.menu->itemAt(1)->action(), nullptr);
    EXPECT_EQ(s.menu->itemAt(1)->action()->operation(), oGotoNext);
    EXPECT_EQ(s.menu->itemAt(2)->action(), nullptr);
}

TEST(MenuGeneration, DecoratingATextOnItsOwnReplacesItsHighlightScripts)
{
    TextActor text(0, 0, 50, 20, rgb(1, 2, 3), "Hi");
    TextProperties first(rgb(0, 0, 0), rgb(255, 0, 0), arial(12), true);
    // The first properties have bold highlighting on, so this call adds font-style scripts as well
    // as colour scripts.
    first.decorate(text, nullptr);
    TextProperties second(rgb(0, 0, 255), rgb(0, 255, 0), arial(14), false);
    // The second decoration replaces the text's colour, its font and all its highlight and restore
    // scripts, and adds no bold scripts since its flag is off.
    second.decorate(text, nullptr);
    EXPECT_EQ(text.getColor(), rgb(0, 0, 255));
    EXPECT_EQ(text.font(), arial(14));
    for (std::uint8_t type : {kEventHighlight, kEventRestore}) {
        const auto scripts = scriptsOf(text, type);
        ASSERT_EQ(scripts.size(), 1u) << "the old colour and bold scripts went";
        auto* c = dynamic_cast<ColorScript*>(scripts[0]);
        ASSERT_NE(c, nullptr);
        // Highlighting turns the text green, and restoring returns it to the new normal blue.
        EXPECT_EQ(c->color(), type == kEventHighlight ? rgb(0, 255, 0) : rgb(0, 0, 255));
    }
}

TEST(BannerGeneration, ScrollingTextAndCharacterEffects)
{
    // Without an effect, the banner becomes one text at its own position, moved by one linear path
    // that starts at 200 and ends 3000 later.
    Banner scroll;
    scroll.setPosition(40, 50, kSetAdd, false);
    scroll.setText("News");
    scroll.setStartTime(200);
    scroll.setTextStyle(std::make_unique<TextProperties>(rgb(0, 90, 0), rgb(0, 0, 0), arial(-20), false));
    scroll.rebuild();
    ASSERT_EQ(scroll.childCount(), 1u);
    auto* whole = childAs<TextActor>(scroll, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->text(), "News");
    EXPECT_EQ(whole->getPosition(), (Point{40, 50}));
    EXPECT_EQ(whole->getColor(), rgb(0, 90, 0));
    const auto moves = scriptsOf(*whole, kEventSceneStart);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_NE(dynamic_cast<LinearPath*>(moves[0]), nullptr);
    EXPECT_EQ(moves[0]->getStart(), 200);
    EXPECT_EQ(moves[0]->getEnd(), 3200);

    // Each of the effects 1 to 8 splits the text into one actor per character and starts each
    // character's first script 100 after the previous one's: 1000, 1100, 1200.
    for (std::uint8_t effect = 1; effect <= 8; ++effect) {
        SCOPED_TRACE(effect);
        Banner b;
        b.setText("Hey");
        b.setEffect(effect);
        b.setStartTime(1000);
        b.rebuild();
        ASSERT_EQ(b.childCount(), 3u) << "one text per character";
        for (size_t i = 0; i < 3; ++i) {
            auto* t = childAs<TextActor>(b, i);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->text(), std::string(1, "Hey"[i]));
            if (i > 0) {
                // A loose check of the order: each character's centre lies to the right of the
                // left edge of the character before it.
                EXPECT_GT(t->getPosition().x + t->getSize().x / 2,
                          childAs<TextActor>(b, i - 1)->getPosition().x)
                    << "side by side";
            }
            const auto scripts = scriptsOf(*t, kEventSceneStart);
            ASSERT_FALSE(scripts.empty());
            EXPECT_EQ(scripts[0]->getStart(), 1000 + 100 * static_cast<int>(i));
        }
    }
}

} // namespace

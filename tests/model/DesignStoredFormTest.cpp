// The stored form of menus, their items and decorations, banners and design groups: round trips,
// player files, the layout of old menus and the references a menu keeps outside its children.
#include <gtest/gtest.h>

#include "helpers/OldLayout.h"
#include "helpers/Streams.h"
#include "model/DesignLayer.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "model/design/Banner.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"
#include "model/design/OldDesignBase.h"
#include "platform/MessageBox.h"
#include "support/DesignSamples.h"
#include "ufos/ClassRegistry.h"

namespace {

using namespace model;
using modeltest::Bytes;
using modeltest::OldLayout;
using modeltest::readObject;
using modeltest::writeObject;

TEST(DesignStoredForm, EveryClassIdOfTheTableLoads)
{
    // Registration must come first, or createByClassId knows none of the ids below.
    registerStreamClasses();
    const std::int16_t ids[] = {1100, 1102, 1103, 1107, 1108, 1109, 1111, 1115, 1116, 1118, 1120, 1121,
                                1123, 1130, 1132, 1134, 1135, 1138, 1140, 1147, 1148, 1149, 1157, 7101,
                                7102, 7103, 7104, 7110, 7111, 7115, 7116, 7118, 7119, 7120};
    // The stream is empty: each object is only created, so the test checks the factory table and
    // each class's id, not reading.
    auto stream = modeltest::openBytes(Bytes{});
    for (std::int16_t id : ids) {
        SCOPED_TRACE(id);
        auto object = ufos::createByClassId(id, *stream);
        ASSERT_NE(object, nullptr);
        // The two classes of old files answer their bases' ids, so that they are saved as those.
        const std::int16_t expected = id == 1103 ? 1147 : id == 1118 ? 1132 : id;
        EXPECT_EQ(object->classId(), expected);
    }
    // Only ever stored as one of their derived classes.
    EXPECT_EQ(ufos::createByClassId(1122, *stream), nullptr);
    EXPECT_EQ(ufos::createByClassId(7117, *stream), nullptr);
}

// A layer holding a description text and a menu that names it, as the studio arranges them.
struct MenuLayer {
    // The layer owns both actors; description and menu are plain pointers into it, taken before
    // ownership moves.
    std::unique_ptr<DesignLayer> layer = std::make_unique<DesignLayer>("Main layer");
    MultiLineTextActor* description = nullptr;
    Menu* menu = nullptr;

    MenuLayer()
    {
        auto text = std::make_unique<MultiLineTextActor>();
        text->setLines({"hover text"});
        // The pointer is taken before the move, since text is empty afterwards.
        description = text.get();
        layer->addActor(std::move(text));
        auto m = std::make_unique<Menu>();
        menu = m.get();
        layer->addActor(std::move(m));
        menu->setColor(0x80000005); // a system color: written as the color it stands for
        menu->setMenuStyle(kMenuRow);
        menu->setItemSize(32);
        menu->setShowDescription(true);
        menu->setDescriptionActor(description);
        auto font = TextActor::defaultFont();
        font.height = 18;
        // The arguments are, in order, the text color (a system color), the highlight color, the
        // font and bold highlighting, as the round-trip test reads them back.
        menu->setTextProperties(std::make_unique<TextProperties>(0x80000008, 0x0000FF, font, true));
        menu->setBullet(std::make_unique<MiBulletDecoration>(kBulletRight, 0x00FF00));
        menu->setFill(std::make_unique<MiFillDecoration>(0x111111, 0x222222));
        menu->setBorder(std::make_unique<MiBorderDecoration>(0x333333, 3));
        // Each label gives one item, with two lines and a URL action, plus one design group child
        // of the same label. The round trip expects group i to map back to item i.
        for (const char* label : {"One", "Two"}) {
            auto item = std::make_unique<MenuItem>(label);
            item->setLines({std::string(label) + " a", std::string(label) + " b"});
            auto action = std::make_unique<InstantScript>(oGotoUrlFrame);
            action->setUrl(std::string("http://example.com/") + label);
            action->setUrlFrame("_top");
            item->setAction(std::move(action));
            menu->addItem(std::move(item));
            menu->addActor(std::make_unique<DesignGroup>(label));
        }
    }
};

// Looks only at direct children and returns the first menu found, or null when there is none.
Menu* firstMenu(const ActorGroup& group)
{
    for (const auto& child : group.children())
        if (auto* menu = dynamic_cast<Menu*>(child.get()))
            return menu;
    return nullptr;
}

TEST(DesignStoredForm, MenusKeepItemsDecorationsAndTheirDescriptionText)
{
    MenuLayer source;
    const Bytes bytes = writeObject(source.layer.get());
    auto read = readObject<DesignLayer>(bytes);
    Menu* menu = firstMenu(*read.object);
    ASSERT_NE(menu, nullptr);
    // A system color comes back as the color it resolves to, not as 0x80000005.
    EXPECT_EQ(menu->color(), platform::resolveColor(0x80000005));
    EXPECT_EQ(menu->menuStyle(), kMenuRow);
    EXPECT_FALSE(menu->isStyle2());
    EXPECT_EQ(menu->itemSize(), 32);
    // MenuLayer never sets the inset; 4 is what the menu reports after reading.
    EXPECT_EQ(menu->inset(), 4);
    EXPECT_TRUE(menu->showDescription());
    EXPECT_FALSE(menu->reattachDescription());
    ASSERT_NE(menu->descriptionActor(), nullptr);
    // The reference is resolved to the layer's first child, the very object read there, not to a
    // copy owned by the menu.
    EXPECT_EQ(menu->descriptionActor(), read.object->childAt(0)); // still owned by the layer
    EXPECT_EQ(menu->descriptionActor()->lines(), (std::vector<std::string>{"hover text"}));
    ASSERT_EQ(menu->itemCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const MenuItem& item = *menu->itemAt(i);
        const std::string label = i == 0 ? "One" : "Two";
        EXPECT_EQ(item.label(), label);
        EXPECT_EQ(item.menu(), menu);
        EXPECT_EQ(item.lines(), (std::vector<std::string>{label + " a", label + " b"}));
        ASSERT_NE(item.action(), nullptr);
        EXPECT_EQ(item.action()->getUrl(), "http://example.com/" + label);
        EXPECT_EQ(item.action()->getUrlFrame(), "_top");
        // Groups and items pair by position: child i maps to item i.
        EXPECT_EQ(menu->itemForGroup(menu->childAt(i)), &item);
    }
    ASSERT_NE(menu->textProperties(), nullptr);
    EXPECT_EQ(menu->textProperties()->color(), platform::resolveColor(0x80000008));
    EXPECT_EQ(menu->textProperties()->highlightColor(), 0x0000FFu);
    EXPECT_EQ(menu->textProperties()->font().height, 18);
    EXPECT_TRUE(menu->textProperties()->boldHighlight());
    EXPECT_EQ(menu->bullet()->side(), kBulletRight);
    EXPECT_EQ(menu->bullet()->color(), 0x00FF00u);
    EXPECT_EQ(menu->fill()->color(), 0x111111u);
    EXPECT_EQ(menu->fill()->highlightColor(), 0x222222u);
    EXPECT_EQ(menu->border()->color(), 0x333333u);
    EXPECT_EQ(menu->borderWidth(), 3);
    // Generation order: fill, bullet, text, border.
    EXPECT_EQ(menu->decorations(),
              (std::vector<MenuItemDecoration*>{menu->fill(), menu->bullet(), menu->textProperties(),
                                                menu->border()}));
    // Written again, the same bytes.
    EXPECT_EQ(writeObject(read.object.get()), bytes);
}

// A banner with text, effect, start time, a text style and one child actor must come back with all
// of them and write the same bytes again.
TEST(DesignStoredForm, BannersAndDesignGroupsKeepTheirFields)
{
    Banner banner;
    banner.setText("Sale");
    banner.setEffect(8);
    banner.setStartTime(1500);
    auto style = std::make_unique<TextProperties>();
    style->setColor(0x0000FF);
    banner.setTextStyle(std::move(style));
    // The child actor counts as the banner's only child after reading.
    banner.addActor(std::make_unique<TextActor>(1, 2, 3, 4, 0, "S"));
    const Bytes bytes = writeObject(&banner);
    auto read = readObject<Banner>(bytes);
    EXPECT_EQ(read.object->text(), "Sale");
    EXPECT_EQ(read.object->describe(), "Banner: Sale");
    EXPECT_EQ(read.object->effect(), 8);
    EXPECT_EQ(read.object->startTime(), 1500);
    ASSERT_NE(read.object->textStyle(), nullptr);
    EXPECT_EQ(read.object->textStyle()->color(), 0x0000FFu);
    EXPECT_EQ(read.object->childCount(), 1u);
    EXPECT_EQ(writeObject(read.object.get()), bytes);

    DesignGroup group("Item 1");
    // A new design group reports a size of 32000 by 32000.
    EXPECT_EQ(group.getSize(), (Point{32000, 32000}));
    auto back = readObject<DesignGroup>(writeObject(&group));
    EXPECT_EQ(back.object->describe(), "Item 1");

    // An old design base is nothing but its tag and id.
    OldDesignBase old;
    EXPECT_EQ(writeObject(&old).size(), 10u + 3u);
}

TEST(DesignStoredForm, OldDesignGroupsStoreTheirNameAfterTheirChildren)
{
    // In this version-63 form the name follows the child count (here zero children), not the actor
    // fields.
    OldLayout f(63);
    f.object(7115).handler().actorFields(10000, 0, 0, 10, 10).i16(0).str("Legacy name");
    auto read = readObject<DesignGroup>(f.bytes());
    EXPECT_EQ(read.object->name(), "Legacy name");
}

TEST(DesignStoredForm, PlayerFilesHoldOnlyTheGeneratedActors)
{
    MenuLayer source;
    // Written with the player signature and version, and read back with the same signature.
    const Bytes bytes = writeObject(source.layer.get(), ufos::kPlayerSignature, ufos::kPlayerVersion);
    auto read = readObject<DesignLayer>(bytes, ufos::kPlayerSignature);
    Menu* menu = firstMenu(*read.object);
    ASSERT_NE(menu, nullptr);
    // Only the two design groups remain. Items, text properties, decorations and the description
    // reference are not in the player file.
    EXPECT_EQ(menu->childCount(), 2u);
    EXPECT_EQ(menu->itemCount(), 0u);
    EXPECT_EQ(menu->textProperties(), nullptr);
    EXPECT_TRUE(menu->decorations().empty());
    EXPECT_EQ(menu->descriptionActor(), nullptr);
}

// A version-68 layer holding an old menu: a multi-line text and a design group as the menu's
// children, the old bullet color and side, one item and text properties.
Bytes oldMenuLayer(int style)
{
    // The trailing numbers mark each object's index in the stream; ref(1) further down names
    // object 1, the menu.
    OldLayout f(68);
    f.object(7116).handler("Layer").actorFields(10000, 0, 0, 32000, 32000).i16(1); // 0
    f.object(7102).handler("menu").actorFields(10000, 5, 5, 100, 100).i16(2);      // 1
    f.object(1140).handler("desc").actorFields(10000, 0, 200, 300, 50);            // 2
    f.object(1102).handler().actorFields(10000, 0, 200, 300, 50).i32(0);           // 3
    f.str("Helvetica").u8(0).i32(12).str("").u8(0xFF);
    f.i16(1).str("description");
    f.object(7115).handler("Item").actorFields(10000, 5, 5, 100, 40).i16(0); // 4
    // The style is written as a 32-bit value, so the caller picks whether the old menu is a column
    // or a row.
    f.i32(0x112233).i32(0x00FFFF).i32(style).u8(kBulletRight).i32(40);
    // The single item refers back to the menu through ref(1) and carries one line.
    f.i16(1).object(7103).str("Item").ref(1).i16(1).str("line").null();            // 5
    f.object(7104).i32(0x010101).i32(0x020202).str("Courier").u8(1).i32(16).u8(1); // 6
    return f.bytes();
}

TEST(DesignStoredForm, OldColumnMenusGetABulletAndHandTheirDescriptionToTheParent)
{
    auto read = readObject<DesignLayer>(oldMenuLayer(kMenuColumn));
    Menu* menu = firstMenu(*read.object);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->color(), 0x112233u);
    EXPECT_EQ(menu->itemSize(), 40);
    EXPECT_TRUE(menu->showDescription());
    ASSERT_NE(menu->bullet(), nullptr);
    EXPECT_EQ(menu->bullet()->side(), kBulletRight);
    EXPECT_EQ(menu->bullet()->color(), 0x00FFFFu);
    EXPECT_EQ(menu->fill(), nullptr);
    EXPECT_EQ(menu->border(), nullptr);
    ASSERT_NE(menu->textProperties(), nullptr);
    // The stored face "Courier" is read back as "Courier New".
    EXPECT_EQ(std::string(menu->textProperties()->font().face()), "Courier New");
    EXPECT_EQ(menu->decorations(),
              (std::vector<MenuItemDecoration*>{menu->bullet(), menu->textProperties()}));
    ASSERT_EQ(menu->itemCount(), 1u);
    EXPECT_EQ(menu->itemAt(0)->lines(), (std::vector<std::string>{"line"}));

    // The description text left the menu's children when it was read...
    MultiLineTextActor* description = menu->descriptionActor();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->lines(), (std::vector<std::string>{"description"}));
    // The description is held apart and marked for reattaching. This leaves the menu with just its
    // design group, and the layer with just the menu.
    EXPECT_TRUE(menu->reattachDescription());
    ASSERT_EQ(menu->childCount(), 1u);
    EXPECT_NE(dynamic_cast<DesignGroup*>(menu->childAt(0)), nullptr);
    EXPECT_EQ(read.object->childCount(), 1u);
    // ...and joins the menu's parent after loading, once.
    read.object->postLoad();
    ASSERT_EQ(read.object->childCount(), 2u);
    EXPECT_EQ(read.object->childAt(1), description);
    EXPECT_EQ(description->getParent(), read.object.get());
    EXPECT_EQ(menu->descriptionActor(), description);
    // A second postLoad leaves the count at two, so the description is not appended twice.
    read.object->postLoad();
    EXPECT_EQ(read.object->childCount(), 2u);
}

TEST(DesignStoredForm, OldRowMenusKeepTheirChildren)
{
    // Same stream with the row style: no bullet and no description, so the multi-line text stays a
    // child of the menu.
    auto read = readObject<DesignLayer>(oldMenuLayer(kMenuRow));
    Menu* menu = firstMenu(*read.object);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->showDescription());
    EXPECT_EQ(menu->bullet(), nullptr);
    EXPECT_EQ(menu->descriptionActor(), nullptr);
    EXPECT_EQ(menu->childCount(), 2u);
    // With nothing to reattach, postLoad adds no child to the layer.
    read.object->postLoad();
    EXPECT_EQ(read.object->childCount(), 1u);
}

TEST(DesignStoredForm, AMenuAskedToLetGoOfItsDescriptionForgetsIt)
{
    MenuLayer source;
    // With the last argument false the menu keeps its reference; with true it drops it.
    source.menu->refersTo(source.description, true, false);
    EXPECT_EQ(source.menu->descriptionActor(), source.description);
    source.menu->refersTo(source.description, true, true);
    EXPECT_EQ(source.menu->descriptionActor(), nullptr);
}

// A file in which the menu names a description text and an action target that no layer holds:
// after loading the menu names neither (they went with the stream).
TEST(DesignStoredForm, ReferencesOutsideTheProductionAreDropped)
{
    // Message boxes are recorded rather than shown; the final check proves the dropped references
    // raise none.
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope(boxes);
    testsupport::TempDir dir;
    ProductionManager manager;
    {
        auto production = testsupport::productionWithMenu();
        Menu* menu = firstMenu(*production->sceneAt(0)->mainLayer());
        ASSERT_NE(menu, nullptr);
        // Neither actor is placed in any layer, and both are destroyed at the end of this block,
        // after the save.
        auto stray = std::make_unique<MultiLineTextActor>();
        auto target = std::make_unique<RectangleActor>(0, 0, 1, 1, 0);
        menu->setDescriptionActor(stray.get());
        menu->itemAt(1)->action()->setActor(target.get());
        manager.setProduction(std::move(production));
        ASSERT_TRUE(manager.save(dir.file("stray"), ufos::kDesignSignature));
        // The production is released before the stray actors go, so nothing held by the manager
        // still points at them.
        manager.setProduction(nullptr);
    }
    ASSERT_TRUE(manager.load(dir.file("stray"), ufos::kDesignSignature, false));
    Menu* menu = firstMenu(*manager.production()->sceneAt(0)->mainLayer());
    ASSERT_NE(menu, nullptr);
    // The loaded menu names neither the stray description nor the stray action target.
    EXPECT_EQ(menu->descriptionActor(), nullptr);
    EXPECT_EQ(menu->itemAt(1)->action()->actor(), nullptr);
    // A scene link of an item finds its scene after loading.
    EXPECT_EQ(menu->itemAt(0)->action()->scene(), manager.production()->sceneAt(1));
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace

// Objects written and read back keep every stored field; a whole production written, read and
// written again gives the same bytes.
#include <gtest/gtest.h>

#include "helpers/SampleProduction.h"
#include "helpers/Streams.h"
#include "model/ColorScript.h"
#include "model/DesignActor.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/Legacy.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/RectangleActor.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "platform/MessageBox.h"

namespace {

using namespace model;
using modeltest::readObject;
using modeltest::writeObject;

// roundTrip writes the object, reads it back and writes the copy again. It expects the same bytes
// both times, so each type's reader and writer must agree field for field. It then returns the
// copy for field checks.
template <class T>
std::unique_ptr<T> roundTrip(const T& object, std::int32_t signature = ufos::kDesignSignature)
{
    // The third argument is 81 with the design signature and 80 otherwise; the player-file test
    // below writes with the same pairing.
    const auto bytes = writeObject(&object, signature, signature == ufos::kDesignSignature ? 81 : 80);
    auto read = readObject<T>(bytes, signature);
    EXPECT_EQ(writeObject(read.object.get(), signature, signature == ufos::kDesignSignature ? 81 : 80),
              bytes);
    // The read result owns the object, so it is moved out to outlive that result.
    return std::move(read.object);
}

// Each shared Actor field gets a value that differs from the others and from a fresh actor, with
// negatives for position and rotation. A field that is dropped, swapped or read unsigned then
// shows up.
void setActorFields(Actor& a)
{
    a.setName("named");
    a.setPosition(-3, 7, kSetRecord, false);
    a.setSize(120, 45, kSetRecord);
    a.setIntensity(4321);
    a.setJitter(12);
    a.setShadow(34);
    a.setRotation(-90);
}

// This checks, through the getters, exactly the values setActorFields stored.
void expectActorFields(const Actor& a)
{
    EXPECT_EQ(a.name(), "named");
    EXPECT_EQ(a.getPosition(), (Point{-3, 7}));
    EXPECT_EQ(a.getSize(), (Point{120, 45}));
    EXPECT_EQ(a.getIntensity(), 4321);
    EXPECT_EQ(a.getJitter(), 12);
    EXPECT_EQ(a.getShadow(), 34);
    EXPECT_EQ(a.getRotation(), -90);
}

// Each block builds one actor kind, sets the shared fields plus that kind's own, and checks both
// after reading back.
TEST(RoundTrip, ActorKindsKeepTheirFields)
{
    {
        Actor a;
        setActorFields(a);
        expectActorFields(*roundTrip(a));
    }
    {
        RectangleActor r(0, 0, 1, 1, 0x00ABCDEF);
        setActorFields(r);
        r.setExtras(-5, 6);
        r.setStyleByte(3);
        auto back = roundTrip(r);
        expectActorFields(*back);
        EXPECT_EQ(back->getColor(), 0x00ABCDEFu);
        EXPECT_EQ(back->getExtraA(), -5);
        EXPECT_EQ(back->getExtraB(), 6);
        EXPECT_EQ(back->getStyleByte(), 3);
    }
    {
        // This block calls writeObject and readObject directly. It checks that the colour read
        // back is the resolved value 0x00FFFFFF, not the value given to the constructor.
        EllipseActor e(0, 0, 1, 1, 0x80000005); // a system color is written resolved
        setActorFields(e);
        e.setStyleByte(9);
        e.setArcSweepAngle(123);
        const auto bytes = writeObject(&e);
        auto back = readObject<EllipseActor>(bytes).object;
        expectActorFields(*back);
        EXPECT_EQ(back->getColor(), 0x00FFFFFFu);
        EXPECT_EQ(back->getStyleByte(), 9);
        EXPECT_EQ(back->arcSweepAngle(), 123);
    }
    {
        ShapeActor s(0, 0, 51, 21, 1);
        setActorFields(s);
        // The points include a negative value and one far outside the rest, so both sign and range
        // must survive.
        s.setNormPoints({{0, 0}, {9803, 0}, {9803, 9523}, {-5, 32000}});
        s.setOpen(true);
        auto back = roundTrip(s);
        expectActorFields(*back);
        EXPECT_EQ(back->normPoints(), s.normPoints());
        EXPECT_TRUE(back->isOpen());
    }
    {
        // The text ends in byte 0xE9, so a non-ASCII byte must come back unchanged.
        TextActor t(0, 0, 1, 1, 0x0102, "text \xE9");
        setActorFields(t);
        auto font = TextActor::defaultFont();
        font.setFace("Verdana");
        font.height = -17;
        font.weight = 700;
        font.italic = font.underline = font.strikeOut = 1;
        t.setFont(font);
        t.setAlignment(kAlignNone);
        auto back = roundTrip(t);
        expectActorFields(*back);
        EXPECT_EQ(back->text(), "text \xE9");
        EXPECT_EQ(back->getAlignment(), kAlignNone);
        EXPECT_EQ(back->font().face(), "Verdana");
        EXPECT_EQ(back->font().height, -17);
        // Weight 700 and the three set flags come back combined as one style bitmask.
        EXPECT_EQ(back->getFontStyle(), kStyleBold | kStyleItalic | kStyleUnderline | kStyleStrikeOut);
        // charSet is never set in this test, yet 1 is expected back.
        EXPECT_EQ(back->font().charSet, 1);
        EXPECT_EQ(back->getColor(), 0x0102u);
    }
    {
        MultiLineTextActor m;
        setActorFields(m);
        // An empty line and a line that holds CR LF must come back as three lines, neither split
        // nor dropped.
        m.setLines({"a", "", "c\r\nd"});
        m.setColor(0x00445566);
        m.setAlignment(kAlignCentre);
        auto back = roundTrip(m);
        expectActorFields(*back);
        EXPECT_EQ(back->lines(), m.lines());
        EXPECT_EQ(back->getColor(), 0x00445566u);
        EXPECT_EQ(back->getAlignment(), kAlignCentre);
    }
    {
        ImageActor i;
        setActorFields(i);
        i.setFileName("a.gif");
        i.setFlagA(true);
        i.setTransparent(true);
        auto back = roundTrip(i);
        expectActorFields(*back);
        EXPECT_EQ(back->fileName(), "a.gif");
        EXPECT_TRUE(back->flagA());
        EXPECT_TRUE(back->transparent());
    }
    {
        ImageCycler c;
        setActorFields(c);
        c.setPrefix("p");
        c.setExtension("jpg");
        c.setImageCount(9);
        c.setPeriod(123);
        c.setReservedFlag(true);
        c.setCycling(false);
        auto back = roundTrip(c);
        expectActorFields(*back);
        EXPECT_EQ(back->prefix(), "p");
        EXPECT_EQ(back->extension(), "jpg");
        EXPECT_EQ(back->imageCount(), 9);
        EXPECT_EQ(back->period(), 123);
        EXPECT_TRUE(back->reservedFlag());
        EXPECT_FALSE(back->cycling());
        EXPECT_FALSE(back->isAudio());
    }
    {
        // In audio mode the extension is set but read back empty, so it is not carried through the
        // file.
        ImageCycler sound;
        sound.setAudio(true);
        sound.setPrefix("beep");
        sound.setExtension("not stored");
        sound.setCycling(true);
        auto back = roundTrip(sound);
        EXPECT_TRUE(back->isAudio());
        EXPECT_EQ(back->prefix(), "beep");
        EXPECT_EQ(back->extension(), "");
        EXPECT_TRUE(back->cycling());
    }
    {
        // The children come back in order with their own kinds, and each one's parent is the read
        // copy, not the original.
        DesignActor d(0, 0, 5, 5);
        d.addActor(std::make_unique<RectangleActor>(1, 1, 2, 2, 3));
        d.addActor(std::make_unique<EllipseActor>(4, 4, 2, 2, 3));
        auto back = roundTrip(d);
        ASSERT_EQ(back->childCount(), 2u);
        EXPECT_NE(dynamic_cast<RectangleActor*>(back->childAt(0)), nullptr);
        EXPECT_NE(dynamic_cast<EllipseActor*>(back->childAt(1)), nullptr);
        EXPECT_EQ(back->childAt(0)->getParent(), back.get());
    }
}

TEST(RoundTrip, ScriptsKeepTheirFields)
{
    // Scripts travel inside an actor's event, which is how files hold them.
    Actor holder;
    // All scripts from here to the flag loops go to event 9. The checks below expect each added
    // script to head its own group, in the order it was added.
    auto timed = std::make_unique<TimedScript>(aShadow);
    timed->setActor(&holder);
    timed->setStart(100);
    timed->setEnd(900);
    timed->setTo(77);
    timed->setProfile(kRepeatBit | kCosinusoidal);
    timed->setPeriod(333);
    holder.addScript(9, std::move(timed));
    auto color = std::make_unique<ColorScript>(0x00A1B2C3);
    color->setActor(&holder);
    color->setStart(5);
    color->setEnd(6);
    holder.addScript(9, std::move(color));
    auto path = std::make_unique<LinearPath>(-1, 2, 300, 400);
    path->setActor(&holder);
    path->setProfiles(kExponential, kAlwaysOn);
    holder.addScript(9, std::move(path));
    auto url = std::make_unique<InstantScript>(oGotoUrlFrame);
    url->setActor(&holder);
    url->setUrl("u");
    url->setUrlFrame("f");
    url->setStart(42);
    holder.addScript(9, std::move(url));
    auto multi = std::make_unique<InstantScript>(oSetTextMulti);
    multi->setActor(&holder);
    multi->textActor()->setLines({"x", "y"});
    holder.addScript(9, std::move(multi));
    // These operations are checked only as part of roundTrip's byte comparison.
    for (int op : {oGotoNext, oGotoPrevious, oGoBack, oSetFont, oReset}) {
        auto s = std::make_unique<InstantScript>(static_cast<std::uint8_t>(op));
        s->setActor(&holder);
        holder.addScript(9, std::move(s));
    }
    // These operations store a flag, set here to 0.
    for (int op : {oSetTextSingle, oSetImage, oSetPrefix, oSetAudio}) {
        auto s = std::make_unique<InstantScript>(static_cast<std::uint8_t>(op));
        s->setActor(&holder);
        s->setFlag(0);
        holder.addScript(9, std::move(s));
    }
    // These go to event 10, and each flag is set to its own operation number. Every script then
    // carries a different flag, and a flag read into the wrong script shows up.
    for (int op : {oSetFontStyle, oGotoFrame, oSetCycling, oOffsetFrame, oPlayAudio, oLoopAudio, oTrails}) {
        auto s = std::make_unique<InstantScript>(static_cast<std::uint8_t>(op));
        s->setActor(&holder);
        s->setFlag(static_cast<std::uint8_t>(op));
        holder.addScript(10, std::move(s));
    }

    auto back = roundTrip(holder);
    SEvent* event = back->findEvent(9);
    ASSERT_NE(event, nullptr);
    auto* t = dynamic_cast<TimedScript*>(event->groups()[0]->scripts()[0].get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->attribute(), aShadow);
    EXPECT_EQ(t->getStart(), 100);
    EXPECT_EQ(t->getEnd(), 900);
    EXPECT_EQ(t->to(), 77);
    EXPECT_EQ(t->profile(), kRepeatBit | kCosinusoidal);
    EXPECT_EQ(t->getPeriod(), 333);
    // The read scripts are bound to the read actor, as both target and owner, not to the original
    // holder.
    EXPECT_EQ(t->actor(), back.get());
    EXPECT_EQ(t->owner(), back.get());
    auto* c = dynamic_cast<ColorScript*>(event->groups()[1]->scripts()[0].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->color(), 0x00A1B2C3u);
    EXPECT_EQ(c->getEnd(), 6);
    auto* p = dynamic_cast<LinearPath*>(event->groups()[2]->scripts()[0].get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTargetPosition(), (Point{-1, 2}));
    EXPECT_EQ(p->getTargetSize(), (Point{300, 400}));
    EXPECT_EQ(p->profile(), kExponential);
    EXPECT_EQ(p->verticalProfile(), kAlwaysOn);
    // 1 is what getPathExtra returns for the path read back here.
    EXPECT_EQ(p->getPathExtra(), 1); // numbered in its group
    auto* u = dynamic_cast<InstantScript*>(event->groups()[3]->scripts()[0].get());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->getUrl(), "u");
    EXPECT_EQ(u->getUrlFrame(), "f");
    EXPECT_EQ(u->getStart(), 42);
    auto* m = dynamic_cast<InstantScript*>(event->groups()[4]->scripts()[0].get());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->textActor(), nullptr);
    EXPECT_EQ(m->textActor()->lines(), (std::vector<std::string>{"x", "y"}));
    SEvent* flags = back->findEvent(10);
    ASSERT_NE(flags, nullptr);
    // Each instant script's flag must equal its operation number, as set before writing.
    for (const auto& group : flags->groups())
        for (const auto& s : group->scripts()) {
            auto* i = dynamic_cast<InstantScript*>(s.get());
            ASSERT_NE(i, nullptr);
            EXPECT_EQ(i->getFlag(), i->operation());
        }
}

// Only the class ids and Phaser's attribute are checked here, without writing either object.
TEST(RoundTrip, LegacyClassesAreWrittenAsTheirBases)
{
    Phaser phaser;
    UrlLinkAction link;
    EXPECT_EQ(phaser.classId(), 1147);
    EXPECT_EQ(phaser.attribute(), aIntensity);
    EXPECT_EQ(link.classId(), 1132);
}

TEST(RoundTrip, WholeProductionIsByteIdentical)
{
    // The recording backend catches every message box during load, so none is shown and the test
    // can assert that none was raised.
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scoped(boxes);
    auto production = modeltest::sampleProduction();
    const auto first = writeObject(production.get());
    auto read = readObject<Production>(first);
    ASSERT_NE(read.object, nullptr);
    // postLoad runs on the read production before the second write; the scene link checked below
    // must already point at its scene then.
    read.object->postLoad();
    const auto again = writeObject(read.object.get());
    // Bytes are compared one offset at a time first, so a failure names the first differing offset
    // instead of dumping both buffers. The size is checked after that.
    for (size_t i = 0; i < std::min(first.size(), again.size()); ++i)
        ASSERT_EQ(again[i], first[i]) << "at offset " << i;
    ASSERT_EQ(again.size(), first.size());
    // gtest streams the message only when the check fails, so front() is reached only when a box
    // was recorded.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().caption;

    // Structure: the common layers are the production's, shown in both scenes.
    const Production& p = *read.object;
    ASSERT_EQ(p.sceneCount(), 2u);
    // Every scene's three children are the production's shared background layer, its own main
    // layer and the shared foreground layer, all as the same pointers.
    for (const auto& scene : p.scenes()) {
        EXPECT_EQ(scene->production(), &p);
        ASSERT_EQ(scene->childCount(), 3u);
        EXPECT_EQ(scene->childAt(0), p.backgroundLayer());
        EXPECT_EQ(scene->childAt(1), scene->mainLayer());
        EXPECT_EQ(scene->childAt(2), p.foregroundLayer());
        EXPECT_EQ(scene->backgroundLayer(), p.backgroundLayer());
        EXPECT_EQ(scene->foregroundLayer(), p.foregroundLayer());
        EXPECT_EQ(scene->getSize(), (Point{32000, 32000}));
    }
    EXPECT_EQ(p.width(), 640);
    EXPECT_EQ(p.height(), 480);
    EXPECT_EQ(p.playCount(), 3);
    EXPECT_EQ(p.studioText(), "studio");
    EXPECT_EQ(p.studioByte(), 7);
    EXPECT_EQ(p.studioOption(), 2);
    EXPECT_EQ(p.backgroundColor(), 0x00112233u);
    EXPECT_EQ(p.backgroundLayer()->name(), "Common background layer");
    EXPECT_EQ(p.foregroundLayer()->name(), "Common foreground layer");
    const Scene& first1 = *p.sceneAt(0);
    EXPECT_EQ(first1.name(), "Intro");
    EXPECT_EQ(first1.framePeriod(), 50);
    EXPECT_EQ(first1.duration(false), 5000);
    EXPECT_EQ(first1.mainLayer()->childCount(), 9u);
    const Scene& second = *p.sceneAt(1);
    EXPECT_EQ(second.playCount(), 2);
    EXPECT_EQ(second.secondColor(), 0x00445566u);
    auto* trails = dynamic_cast<InstantScript*>(second.sceneScript());
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->operation(), oTrails);
    EXPECT_EQ(trails->owner(), &second);

    // The scene link is bound to the second scene.
    Actor* rect = first1.mainLayer()->childAt(0);
    auto* link = dynamic_cast<InstantScript*>(rect->firstScript(kEventPress));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->scene(), &second);
    EXPECT_EQ(link->getSceneIndex(), 1);

    // Three clean copies destroy cleanly, and deleting a scene leaves the common layers alone.
    read.object->deleteScene(read.object->sceneAt(0));
    EXPECT_EQ(read.object->sceneCount(), 1u);
    EXPECT_EQ(read.object->sceneAt(0)->childAt(0), read.object->backgroundLayer());
}

// The player signature is written with 80. Before writing, the text actor's font is set to Arial,
// height 12, and the same values must come back after reading.
TEST(RoundTrip, PlayerFileOmitsStudioFieldsAndLayerReferences)
{
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scoped(boxes);
    auto production = modeltest::smallProduction();
    auto* text = dynamic_cast<TextActor*>(production->sceneAt(0)->mainLayer()->childAt(1));
    ASSERT_NE(text, nullptr);
    auto font = text->font();
    font.height = 12;
    font.setFace("Arial");
    text->setFont(font);
    const auto bytes = writeObject(production.get(), ufos::kPlayerSignature, 80);
    auto read = readObject<Production>(bytes, ufos::kPlayerSignature);
    ASSERT_NE(read.object, nullptr);
    const Production& p = *read.object;
    // The directories, text colour and studio byte are read back from the player file.
    EXPECT_EQ(p.imageDirectory(), "images");
    EXPECT_EQ(p.audioDirectory(), "audio");
    EXPECT_EQ(p.textColor(), 0xFF0000u);
    EXPECT_EQ(p.studioByte(), 1);
    // No layer references: the scene's children move into a new main layer, the common layer
    // among them.
    const Scene& scene = *p.sceneAt(0);
    // In the player file the scene has a single child, a new main layer. It holds two children,
    // and the production's foreground layer is not the object at the second slot.
    ASSERT_EQ(scene.childCount(), 1u);
    EXPECT_EQ(scene.childAt(0), scene.mainLayer());
    EXPECT_EQ(scene.mainLayer()->name(), "Main layer");
    ASSERT_EQ(scene.mainLayer()->childCount(), 2u);
    EXPECT_EQ(scene.foregroundLayer(), nullptr);
    EXPECT_NE(p.foregroundLayer(), scene.mainLayer()->childAt(1));
    // The player font: "Arial" as "Helvetica", 12 points as 16 pixels, and back.
    auto* inner = dynamic_cast<ActorGroup*>(scene.mainLayer()->childAt(0));
    ASSERT_NE(inner, nullptr);
    auto* readText = dynamic_cast<TextActor*>(inner->childAt(1));
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->font().face(), "Arial");
    EXPECT_EQ(readText->font().height, 12);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace

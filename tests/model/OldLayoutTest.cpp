// Files of older format versions: each reader takes the fields its version stores and gives the
// rest their defaults.
#include <gtest/gtest.h>

#include "helpers/OldLayout.h"
#include "helpers/OldProductions.h"
#include "helpers/ToldNotices.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/Production.h"
#include "model/RectangleActor.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"

namespace {

using namespace model;
using modeltest::OldLayout;
using modeltest::readObject;
using modeltest::writeObject;

// Class ids passed to OldLayout::object to open each record; the tests refer to them only through
// these constants.
constexpr int kActor = 1100, kText = 1102, kPhaser = 1103, kImage = 1107, kCycler = 1108, kPath = 1109,
              kLinearPath = 1111, kRect = 1115, kEllipse = 1116, kProduction = 1120, kScene = 1121,
              kColorActor = 1123, kInstant = 1132, kEvent = 1134, kMultiText = 1140, kTimed = 1147,
              kDesignLayer = 7116;

// Reads the layout's bytes under its own signature. A null result is only recorded as a failure,
// not an abort, so the caller gets null back and its next dereference still ends the test.
template <class T>
std::unique_ptr<T> read(const OldLayout& layout)
{
    auto result = readObject<T>(layout.bytes(), layout.signature());
    EXPECT_NE(result.object, nullptr);
    return std::move(result.object);
}

// Notices raised while a test runs are collected in told, so a test can check whether a conversion
// warned or stayed silent.
class OldLayouts : public ::testing::Test {
protected:
    modeltest::ToldNotices told;
};

TEST_F(OldLayouts, ActorBefore50Has32BitFieldsAndLegacyScriptListsInTheSceneStartEvent)
{
    OldLayout f(49);
    // Intensity 70000, position (1,2), size (3,4), jitter 5 and shadow 6, as the expectations
    // below read them back.
    f.object(kActor).handler().actorFields(70000, 1, 2, 3, 4, 5, 6, 0, false);
    // First list: a timed script of the old form (start, end, attribute, to).
    f.i16(1).object(kTimed).i32(100).i32(900).u8(aShadow).i16(50);
    // Second list: an instant script (operation byte one below today's) and a null.
    f.i16(2).object(kInstant).u8(oGotoUrl - 1).str("http://x").null();
    auto actor = read<Actor>(f);
    EXPECT_EQ(actor->getIntensity(), 4464); // 70000 keeps its low 16 bits
    EXPECT_EQ(actor->getPosition(), (Point{1, 2}));
    EXPECT_EQ(actor->getSize(), (Point{3, 4}));
    EXPECT_EQ(actor->getJitter(), 5);
    EXPECT_EQ(actor->getShadow(), 6);
    EXPECT_EQ(actor->getRotation(), 0);
    // Both legacy lists go into one scene-start event, as two groups in file order with the timed
    // script first.
    ASSERT_EQ(actor->events().size(), 1u);
    SEvent& event = *actor->events()[0];
    EXPECT_EQ(event.type(), kEventSceneStart);
    ASSERT_EQ(event.groups().size(), 2u);
    auto* timed = dynamic_cast<TimedScript*>(event.groups()[0]->scripts()[0].get());
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->getStart(), 100);
    EXPECT_EQ(timed->getEnd(), 900);
    EXPECT_EQ(timed->to(), 50);
    EXPECT_EQ(timed->profile(), 0);
    // The old timed record stores no actor, so the script gets the reading actor as both its
    // target and its owner.
    EXPECT_EQ(timed->actor(), actor.get());
    EXPECT_EQ(timed->owner(), actor.get());
    auto* url = dynamic_cast<InstantScript*>(event.groups()[1]->scripts()[0].get());
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->operation(), oGotoUrl);
    EXPECT_EQ(url->getUrl(), "http://x");
    // The pre-50 instant form stores no start, so the start defaults to 0.
    EXPECT_EQ(url->getStart(), 0);
    EXPECT_EQ(url->actor(), actor.get());
}

TEST_F(OldLayouts, InstantScriptOperationsByVersion)
{
    // Each case holds a version, the raw bytes written after the class id, and the operation,
    // number and text expected back.
    struct Case {
        int version;
        std::vector<int> bytes; // what follows the class id
        int operation;
        int number;
        std::string text;
    };
    const Case cases[] = {
        {39, {3}, oGotoN, 3, ""},                       // before 40: a scene link, one byte
        {45, {oGotoUrl - 1, 1, 'u'}, oGotoUrl, 0, "u"}, // 40-49: the operation is one higher now
        {45, {oRewind - 1, 0, 12}, oRewind, 12, ""},
        {50, {0, 0, 0, 7, 0, oGotoN, 0, 2}, oGotoN, 2, ""}, // start 7, no actor, then today's form
    };
    for (const Case& c : cases) {
        OldLayout f(static_cast<std::uint16_t>(c.version));
        f.object(kInstant);
        for (int b : c.bytes)
            f.u8(b);
        auto script = read<InstantScript>(f);
        EXPECT_EQ(script->operation(), c.operation) << c.version;
        EXPECT_EQ(script->number(), c.number) << c.version;
        EXPECT_EQ(script->text(), c.text) << c.version;
        // Only version 50 and later store a start. The case's first four bytes, 0 0 0 7, read
        // big-endian as 7; older versions default to 0.
        EXPECT_EQ(script->getStart(), c.version >= 50 ? 7 : 0);
    }
}

TEST_F(OldLayouts, TimedScriptsPathsAndPhasers)
{
    {
        // From 50: end, profile and, with the repeat bit, the period; without it period is 10000.
        OldLayout f(50);
        // With the repeat bit clear in the profile byte no period is stored, and the reader sets
        // 10000; the 50 before that byte is the end.
        f.object(kTimed).i32(5).null().u8(aJitter).i16(9).i32(50).u8(kLinear);
        auto s = read<TimedScript>(f);
        EXPECT_EQ(s->getPeriod(), 10000);
        EXPECT_EQ(s->getEnd(), 50);
        OldLayout g(50);
        // With kRepeatBit set alongside kLog, the trailing i32 is taken as the period.
        g.object(kTimed).i32(5).null().u8(aJitter).i16(9).i32(50).u8(kRepeatBit | kLog).i32(500);
        EXPECT_EQ(read<TimedScript>(g)->getPeriod(), 500);
    }
    {
        // A path before 50: 32-bit targets, no vertical profile.
        OldLayout f(49);
        // Targets are 32-bit and keep their low 16 bits, so 70001 - 65536 = 4465. -2 is 0xFFFE in
        // those bits and comes back as -2.
        f.object(kLinearPath).i32(10).i32(20).i32(70001).i32(-2).i32(30).i32(40);
        auto path = read<LinearPath>(f);
        EXPECT_EQ(path->getStart(), 10);
        EXPECT_EQ(path->getEnd(), 20);
        EXPECT_EQ(path->getTargetPosition(), (Point{4465, -2}));
        EXPECT_EQ(path->getTargetSize(), (Point{30, 40}));
        EXPECT_EQ(path->verticalProfile(), 0);
        // The record stores no attribute, so a linear path comes back with aPath.
        EXPECT_EQ(path->attribute(), aPath);
        OldLayout g(50);
        // From 50 a plain path stores the vertical profile byte after its four targets, then the
        // end, then the other profile.
        g.object(kPath).i32(0).null().i16(1).i16(2).i16(3).i16(4).u8(kHalfSine).i32(99).u8(kExponential);
        auto plain = read<Path>(g);
        EXPECT_EQ(plain->verticalProfile(), kHalfSine);
        EXPECT_EQ(plain->profile(), kExponential);
    }
    {
        // A phaser: two 32-bit operands, the second the target intensity; written as a timed script.
        OldLayout f(49);
        // Only the low 16 bits of the last operand are kept: 0x10000 + 2500 gives to() = 2500.
        f.object(kPhaser).i32(0).i32(1000).i32(12345).i32(0x10000 + 2500);
        auto phaser = read<TimedScript>(f);
        EXPECT_EQ(phaser->attribute(), aIntensity);
        EXPECT_EQ(phaser->to(), 2500);
        // Written back, the phaser carries a 1 in byte 10 and kTimed's id 1147 big-endian in bytes
        // 11 and 12, so it reads back as an ordinary timed script with the same attribute and
        // target.
        const auto bytes = writeObject(phaser.get());
        EXPECT_EQ(bytes[10], 1);
        EXPECT_EQ((bytes[11] << 8) | bytes[12], 1147);
        auto back = readObject<TimedScript>(bytes).object;
        EXPECT_EQ(back->attribute(), aIntensity);
        EXPECT_EQ(back->to(), 2500);
    }
}

TEST_F(OldLayouts, ActorFieldsByVersion)
{
    {
        OldLayout f(34); // no shadow before 35
        // With six values actorFields writes no shadow, and the trailing i32 is the color.
        f.object(kRect).handler().actorFields(10000, 0, 0, 1, 1, 3).i32(0x00FF00);
        auto r = read<RectangleActor>(f);
        EXPECT_EQ(r->getShadow(), 0);
        EXPECT_EQ(r->getJitter(), 3);
        EXPECT_EQ(r->getExtraA(), 0); // extras from 35
        EXPECT_EQ(r->getStyleByte(), 0);
        EXPECT_EQ(r->getColor(), 0x00FF00u);
    }
    {
        OldLayout f(50); // extras from 35, style from 51
        // 0xFE read as a signed byte gives extra A = -2. No style byte is stored at 50, so the
        // style stays 0.
        f.object(kRect).handler().actorFields(10000, 0, 0, 1, 1).i32(0).u8(0xFE).u8(5);
        auto r = read<RectangleActor>(f);
        EXPECT_EQ(r->getExtraA(), -2);
        EXPECT_EQ(r->getExtraB(), 5);
        EXPECT_EQ(r->getStyleByte(), 0);
    }
    {
        OldLayout f(50); // an ellipse before 51: style 0, full sweep
        // Only the color follows the actor fields here. Style defaults to 0 and the sweep to 360.
        f.object(kEllipse).handler().actorFields(10000, 0, 0, 1, 1).i32(0);
        auto e = read<EllipseActor>(f);
        EXPECT_EQ(e->getStyleByte(), 0);
        EXPECT_EQ(e->arcSweepAngle(), 360);
        OldLayout g(79); // 51 to 79: the rotation sits between style and sweep
        // Style 2, rotation 33 and sweep 180, in that order.
        g.object(kEllipse).handler().actorFields(10000, 0, 0, 1, 1).i32(0).u8(2).i16(33).i16(180);
        auto e2 = read<EllipseActor>(g);
        EXPECT_EQ(e2->getStyleByte(), 2);
        EXPECT_EQ(e2->getRotation(), 33);
        EXPECT_EQ(e2->arcSweepAngle(), 180);
    }
    {
        // Before 57 a picture is transparent when its intensity is partial.
        for (auto [intensity, transparent] : {std::pair{5000, true}, {10000, false}, {0, false}}) {
            // At 56 transparency comes from the intensity: 5000 turns it on, while full 10000 and
            // 0 leave it off. The stored byte 1 sets flagA.
            OldLayout f(56);
            f.object(kImage).handler().actorFields(intensity, 0, 0, 1, 1).str("a.jpg").u8(1);
            auto image = read<ImageActor>(f);
            EXPECT_EQ(image->transparent(), transparent) << intensity;
            EXPECT_TRUE(image->flagA());
        }
        OldLayout g(57);
        // From 57 a second byte is stored, and the same partial intensity no longer makes the
        // picture transparent.
        g.object(kImage).handler().actorFields(5000, 0, 0, 1, 1).str("a.jpg").u8(0).u8(0);
        EXPECT_FALSE(read<ImageActor>(g)->transparent());
    }
    {
        // An image cycler before 50: no sound flag, cycling on.
        OldLayout f(49);
        // A version 49 cycler stores prefix "pic", image count 5, a second string, a byte 0 and
        // period 200.
        f.object(kCycler)
            .handler()
            .actorFields(10000, 0, 0, 1, 1)
            .str("pic")
            .i32(5)
            .str("gif")
            .u8(0)
            .i32(200);
        auto c = read<ImageCycler>(f);
        EXPECT_FALSE(c->isAudio());
        EXPECT_TRUE(c->cycling());
        EXPECT_EQ(c->imageCount(), 5);
        EXPECT_EQ(c->period(), 200);
        OldLayout g(50);
        // At 50 a byte 1 comes before the prefix, and the cycler reads back as audio with prefix
        // "tune".
        g.object(kCycler).handler().actorFields(10000, 0, 0, 1, 1).u8(1).str("tune").u8(1);
        auto sound = read<ImageCycler>(g);
        EXPECT_TRUE(sound->isAudio());
        EXPECT_EQ(sound->prefix(), "tune");
        EXPECT_TRUE(sound->cycling());
    }
}

// Writes a text actor record with the given face, style and height. The style is one byte from
// version 50 and 32 bits before that, following f's own version, so f must already carry the
// version under test.
OldLayout& textRecord(OldLayout& f, const std::string& face, int style, int height)
{
    f.object(kText).handler().actorFields(10000, 0, 0, 1, 1).i32(0);
    f.str(face);
    if (f.version() >= 50)
        f.u8(style);
    else
        f.i32(style);
    // The height, the text string and a closing 0xFF byte end every record this helper writes.
    return f.i32(height).str("text").u8(0xFF);
}

TEST_F(OldLayouts, FontRecordConversions)
{
    struct Case {
        int version;
        std::int32_t signature;
        std::string face;
        int style;
        int height;
        std::string wantFace;
        int wantHeight;
        int wantWeight;
        bool italic, underline, strikeOut;
    };
    // Cases are read under either the design or the player signature.
    const std::int32_t design = ufos::kDesignSignature, player = ufos::kPlayerSignature;
    const Case cases[] = {
        {64, design, "Helvetica", 0, 10, "Arial", 12, 400, false, false, false}, // R(10*8715/5184)=17 -> 12
        {80, design, "helvetica", kStyleBold, 16, "Arial", 12, 700, false, false, false},
        {80, design, "Courier", kStyleItalic | kStyleUnderline, 24, "Courier New", 18, 400, true, true,
         false},
        {80, design, "TIMESROMAN", kStyleStrikeOut, -16, "Times New Roman", -12, 400, false, false, true},
        {80, design, "Dialog", 0, 96, "System", 72, 400, false, false, false},
        {80, design, "symbol", 0, 1, "Symbol", 0, 400, false, false, false},
        {81, design, "Helvetica", 0, 10, "Helvetica", 10, 400, false, false, false}, // copied as it is
        {80, player, "Helvetica", 0, 16, "Arial", 12, 400, false, false, false},
        // Before 50 the style is a 32-bit value: bold 1, italic 2, strike-out 4, underline 8.
        {49, design, "Helvetica", 1 | 2, 10, "Arial", 12, 700, true, false, false},
        {49, design, "Helvetica", 4, 10, "Arial", 12, 400, false, false, true},
        {49, design, "Helvetica", 8, 10, "Arial", 12, 400, false, true, false},
    };
    // At 80, under both signatures, the height is only multiplied by 0.75 and floored: 16 -> 12,
    // 24 -> 18, 96 -> 72, -16 -> -12, 1 -> 0. The 64 and pre-50 cases first take R(h x 8715 /
    // 5184). Faces are matched regardless of case, and from 81 they are copied unchanged.
    for (const Case& c : cases) {
        OldLayout f(static_cast<std::uint16_t>(c.version), c.signature);
        textRecord(f, c.face, c.style, c.height);
        auto text = read<TextActor>(f);
        const auto& font = text->font();
        EXPECT_EQ(font.face(), c.wantFace) << c.version << " " << c.face;
        EXPECT_EQ(font.height, c.wantHeight) << c.version << " " << c.face;
        EXPECT_EQ(font.weight, c.wantWeight) << c.face;
        EXPECT_EQ(font.italic != 0, c.italic) << c.face;
        EXPECT_EQ(font.underline != 0, c.underline) << c.face;
        EXPECT_EQ(font.strikeOut != 0, c.strikeOut) << c.face;
        // Every converted font gets charSet 1, and every text actor gets alignment -1, whatever
        // the version.
        EXPECT_EQ(font.charSet, 1);
        EXPECT_EQ(text->getAlignment(), -1);
    }
    // No face from the table raises a notice.
    EXPECT_TRUE(told.notices.empty());

    // A Java name outside the table: the box, then the default face.
    OldLayout f(80);
    // "Fantasy" is not in the table, so it gets the default face and one warning notice.
    textRecord(f, "Fantasy", 0, 16);
    EXPECT_EQ(read<TextActor>(f)->font().face(), "Times New Roman");
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0].caption, "Font portability warning");
    EXPECT_EQ(told.notices[0].text, "Windows font not found");
}

TEST_F(OldLayouts, PlayerFontIsWrittenAsJavaNameAndPixelHeight)
{
    TextActor text(0, 0, 1, 1, 0, "x");
    auto font = text.font();
    font.setFace("Courier New");
    font.height = 13;
    text.setFont(font);
    // Written and read back under the player signature at version 80, the face is kept when it is
    // one of the listed Java faces.
    auto back = readObject<TextActor>(writeObject(&text, ufos::kPlayerSignature, 80), ufos::kPlayerSignature);
    // 13 points -> MulDiv(13, 96, 72) = 17 -> floor(17 * 0.75) = 12
    EXPECT_EQ(back.object->font().face(), "Courier New");
    EXPECT_EQ(back.object->font().height, 12);
    EXPECT_TRUE(told.notices.empty());

    // A face outside that list reads back as Times New Roman and raises one notice that lists the
    // allowed faces.
    font.setFace("Verdana");
    text.setFont(font);
    auto other =
        readObject<TextActor>(writeObject(&text, ufos::kPlayerSignature, 80), ufos::kPlayerSignature);
    EXPECT_EQ(other.object->font().face(), "Times New Roman");
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0].caption, "Font portability warning");
    EXPECT_EQ(
        told.notices[0].text,
        "The typeface 'Verdana' is not a standard Java typeface and will be replaced with the 'Times New "
        "Roman' typeface when playing in the Vemo Applet.\nThe typeface must be one of the following:\n"
        "\nTimes New Roman\nCourier New\nSystem\nArial\nSymbol");
}

TEST_F(OldLayouts, MultiLineTextBefore48MovesTheInnerEventOut)
{
    OldLayout f(47);
    f.object(kMultiText).handler().actorFields(10000, 0, 0, 1, 1);
    // The inner text actor: one event (type inside before 50) holding a shadow script.
    f.object(kText).i16(1).object(kEvent).u8(kEventPress).object(kTimed).i32(0).i32(10).u8(aShadow).i16(4);
    // The inner text actor's own fields follow in the pre-50 text form: color, face, 32-bit style,
    // height, an empty string and the 0xFF byte.
    f.actorFields(10000, 0, 0, 1, 1).i32(0x0000FF).str("Arial").i32(0).i32(10).str("").u8(0xFF);
    // A line count of 2, then the two lines.
    f.i16(2).str("one").str("two");
    auto multi = read<MultiLineTextActor>(f);
    // Before 48 the inner actor's events move to the multi-line actor, which leaves the inner
    // actor with none.
    EXPECT_TRUE(multi->textActor().events().empty());
    ASSERT_EQ(multi->events().size(), 1u);
    EXPECT_EQ(multi->events()[0]->type(), kEventPress);
    EXPECT_EQ(multi->lines(), (std::vector<std::string>{"one", "two"}));
    // The color is taken from the inner text record.
    EXPECT_EQ(multi->getColor(), 0x0000FFu);
}

TEST_F(OldLayouts, PlayerLinesAreSplitAtLineBreaks)
{
    OldLayout f(54, ufos::kPlayerSignature);
    f.object(kMultiText).handler().actorFields(10000, 0, 0, 1, 1).null().i16(2).str("a\r\nb").str("c");
    auto multi = read<MultiLineTextActor>(f);
    // Each stored line is split at CRLF, so two stored strings become three lines.
    EXPECT_EQ(multi->lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(OldLayouts, EventsBefore50StoreTheirTypeAndOneScript)
{
    // Before 50 an actor's events come ahead of its fields. Each event stores its type byte, then
    // one script or a null.
    OldLayout f(49);
    f.object(kActor).i16(2);
    // The operation byte is written one lower, as in other pre-50 instant scripts, and reads back
    // as oGotoNext.
    f.object(kEvent).u8(kEventHighlight).object(kInstant).u8(oGotoNext - 1);
    // An event whose script is null is still kept.
    f.object(kEvent).u8(kEventRestore).null();
    f.actorFields(10000, 0, 0, 1, 1);
    auto actor = read<Actor>(f);
    ASSERT_EQ(actor->events().size(), 2u);
    EXPECT_EQ(actor->events()[0]->type(), kEventHighlight);
    EXPECT_EQ(actor->events()[1]->type(), kEventRestore);
    Script* script = actor->firstScript(kEventHighlight);
    ASSERT_NE(script, nullptr);
    // The event's script targets the actor that owns the event.
    EXPECT_EQ(script->actor(), actor.get());
    EXPECT_EQ(script->kind(), oGotoNext);

    OldLayout g(33); // no events at all before 34
    g.object(kActor).actorFields(10000, 0, 0, 1, 1);
    EXPECT_TRUE(read<Actor>(g)->events().empty());
}

// A scene of version 38 to 65 whose children are actors.
OldLayout& sceneV65(OldLayout& f, int sceneScriptKind)
{
    // The scene stores its own handler name, then a count of two children.
    f.object(kScene).handler("scene handler").actorFields(10000, 0, 0, 100, 100);
    f.i16(2);
    f.object(kRect).handler().actorFields(10000, 1, 1, 5, 5).i32(0).u8(0).u8(0).u8(0);
    f.object(kColorActor).handler().actorFields(10000, 2, 2, 5, 5).i32(0x00FF00);
    f.i32(7000); // duration
    // Frame period 40, name, color, play count 2, options 3 and 4, then the second color.
    f.i16(40).str("Old scene").i32(0x0000FF).u8(2).u8(3).u8(4).i32(0x00ABCDEF);
    f.null(); // production
    // A negative kind writes a null scene script. Otherwise a timed script is written whose
    // attribute byte is that kind.
    if (sceneScriptKind < 0)
        f.null();
    else
        f.object(kTimed).i32(0).null().u8(sceneScriptKind).i16(1).i32(100).u8(0);
    return f;
}

TEST_F(OldLayouts, Version65SceneMovesItsActorsIntoANewMainLayer)
{
    OldLayout f(65);
    sceneV65(f, aShadow);
    auto scene = read<Scene>(f);
    // The two stored children move under one new layer named "Main layer". That layer becomes the
    // scene's only child, and no foreground or background layer is made.
    ASSERT_EQ(scene->childCount(), 1u);
    DesignLayer* main = scene->mainLayer();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(scene->childAt(0), main);
    EXPECT_EQ(main->name(), "Main layer");
    ASSERT_EQ(main->childCount(), 2u);
    EXPECT_NE(dynamic_cast<RectangleActor*>(main->childAt(0)), nullptr);
    EXPECT_EQ(main->childAt(0)->getParent(), main);
    EXPECT_EQ(main->getParent(), scene.get());
    EXPECT_EQ(scene->foregroundLayer(), nullptr);
    EXPECT_EQ(scene->backgroundLayer(), nullptr);
    EXPECT_EQ(scene->name(), "Old scene");
    EXPECT_EQ(scene->handlerName(), "scene handler");
    EXPECT_EQ(scene->duration(false), 7000);
    EXPECT_EQ(scene->framePeriod(), 40);
    EXPECT_EQ(scene->playCount(), 2);
    EXPECT_EQ(scene->sceneOption1(), 3);
    EXPECT_EQ(scene->sceneOption2(), 4);
    EXPECT_EQ(scene->secondColor(), 0x00ABCDEFu);
    // The stored size of 100 by 100 is not kept; the scene comes back at 32000 by 32000.
    EXPECT_EQ(scene->getSize(), (Point{32000, 32000}));
    ASSERT_NE(scene->sceneScript(), nullptr);
    EXPECT_EQ(scene->sceneScript()->owner(), scene.get());
    EXPECT_FALSE(scene->prepared());
}

TEST_F(OldLayouts, SceneScriptOfKind6BecomesAnEndlessDuration)
{
    OldLayout f(65);
    sceneV65(f, 6);
    auto scene = read<Scene>(f);
    // A scene script of kind 6 is dropped, and the stored duration of 7000 becomes 2147483647.
    EXPECT_EQ(scene->sceneScript(), nullptr);
    EXPECT_EQ(scene->duration(false), 2147483647);
}

TEST_F(OldLayouts, Version37ProductionGetsNamedCommonLayers)
{
    OldLayout f(37);
    // Width 320, height 200, play count 4.
    f.object(kProduction).handler().i32(320).i32(200).u8(4);
    f.i16(1);
    f.object(kScene).handler().actorFields(10000, 0, 0, 0, 0).i16(0); // group part, no layer part
    // Frame period 25, name "S", duration 9000, a color, a byte 1 and ref(0).
    f.i16(25).str("S").i32(9000).i32(0x00FFEEDD).u8(1).ref(0);
    f.i16(1).null(); // the second list of old files, dropped
    auto production = read<Production>(f);
    EXPECT_EQ(production->width(), 320);
    EXPECT_EQ(production->height(), 200);
    EXPECT_EQ(production->playCount(), 4);
    // Fields version 37 lacks take fixed defaults: option 0, the "images" and "audio" directories,
    // and the two default colors.
    EXPECT_EQ(production->studioOption(), 0);
    EXPECT_EQ(production->imageDirectory(), "images");
    EXPECT_EQ(production->audioDirectory(), "audio");
    EXPECT_EQ(production->textColor(), 0xFF0000u);
    EXPECT_EQ(production->backgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(production->studioByte(), 1);
    // Both common layers are created with their default names, because version 37 stores no layer.
    ASSERT_NE(production->backgroundLayer(), nullptr);
    ASSERT_NE(production->foregroundLayer(), nullptr);
    EXPECT_EQ(production->backgroundLayer()->name(), "Common background layer");
    EXPECT_EQ(production->foregroundLayer()->name(), "Common forground layer");
    ASSERT_EQ(production->sceneCount(), 1u);
    Scene& scene = *production->sceneAt(0);
    EXPECT_EQ(scene.production(), production.get());
    EXPECT_EQ(scene.duration(false), 9000);
    EXPECT_EQ(scene.framePeriod(), 25);
    EXPECT_EQ(scene.sceneOption1(), 0);
    EXPECT_EQ(scene.sceneOption2(), 1);
    EXPECT_EQ(scene.secondColor(), 0x00FFEEDDu); // takes the background color before 49
    EXPECT_EQ(scene.childCount(), 1u);
}

TEST_F(OldLayouts, Version33SceneStoresItsChildrenAfterItsOwnFields)
{
    OldLayout f(33);
    f.object(kScene); // no events, no actor fields, no children in the group part
    f.i16(40).str("Ancient").i32(5000).i32(0x000000).u8(1).null();
    // The children follow the scene's own fields: a count of 1 and one rectangle, which lands in
    // the main layer.
    f.i16(1).object(kRect).actorFields(9000, 3, 4, 5, 6).i32(0x112233);
    auto scene = read<Scene>(f);
    // Fields version 33 does not store default to intensity 10000, jitter 0 and rotation 0.
    EXPECT_EQ(scene->getIntensity(), 10000);
    EXPECT_EQ(scene->getJitter(), 0);
    EXPECT_EQ(scene->getRotation(), 0);
    ASSERT_EQ(scene->mainLayer()->childCount(), 1u);
    auto* rect = dynamic_cast<RectangleActor*>(scene->mainLayer()->childAt(0));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->getIntensity(), 9000);
    EXPECT_EQ(rect->getPosition(), (Point{3, 4}));
}

TEST_F(OldLayouts, StudioFieldsByVersion)
{
    {
        OldLayout f(56); // the studio fields from 56, without studioByte and text
        f.object(kProduction).handler().i16(100).i16(50).u8(0);
        // Studio flag, image and audio directories, a cabinet byte, then the background, text and
        // third colors.
        f.u8(1).str("img").str("snd").u8(1).i32(0x010203).i32(0x040506).i32(0x070809);
        // No scenes, then a stored background layer and a null, so only the foreground layer is
        // created with a default name.
        f.i16(0).object(kDesignLayer).handler().actorFields(10000, 0, 0, 1, 1).i16(0).null();
        auto p = read<Production>(f);
        EXPECT_TRUE(p->studioFlag());
        EXPECT_EQ(p->imageDirectory(), "img");
        EXPECT_EQ(p->audioDirectory(), "snd");
        EXPECT_TRUE(p->cabinet());
        EXPECT_EQ(p->backgroundColor(), 0x010203u);
        EXPECT_EQ(p->textColor(), 0x040506u);
        EXPECT_EQ(p->thirdColor(), 0x070809u);
        // studioByte is not stored at 56, yet it reads back as 1.
        EXPECT_EQ(p->studioByte(), 1);
        EXPECT_EQ(p->studioOption(), 0);
        EXPECT_EQ(p->backgroundLayer()->name(), "untitled"); // a stored layer keeps its name
        EXPECT_EQ(p->foregroundLayer()->name(), "Common forground layer");
    }
    {
        OldLayout f(54, ufos::kPlayerSignature); // an early player file
        // Only play count 2, no scenes and two nulls are stored, so the directory and colors fall
        // back to their defaults.
        f.object(kProduction).handler().i16(100).i16(50).u8(2).i16(0).null().null();
        auto p = read<Production>(f);
        EXPECT_EQ(p->playCount(), 2);
        EXPECT_EQ(p->imageDirectory(), "images");
        EXPECT_EQ(p->textColor(), 0xFF0000u);
    }
}

TEST_F(OldLayouts, WholeOldProductionsPlay)
{
    auto design = readObject<Production>(modeltest::oldDesignV49()).object;
    ASSERT_NE(design, nullptr);
    // postLoad is called on the whole production before any scene is played.
    design->postLoad();
    EXPECT_EQ(design->width(), 400);
    Scene& scene = *design->sceneAt(0);
    ASSERT_EQ(scene.mainLayer()->childCount(), 2u);
    auto* rect = dynamic_cast<RectangleActor*>(scene.mainLayer()->childAt(0));
    ASSERT_NE(rect, nullptr);
    auto* link = dynamic_cast<InstantScript*>(scene.firstScript(kEventSceneStart));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->operation(), oGotoNext);
    EXPECT_EQ(link->actor(), &scene);
    // The scene is reset, its scene-start event started and its scripts run to 250, by which point
    // the legacy fade has put the rectangle at intensity 2500.
    scene.resetForPlay();
    scene.startEvent(kEventSceneStart);
    scene.runScripts(250);
    EXPECT_EQ(rect->currentIntensity(), 2500) << "the legacy fade runs when the scene starts";
    auto* text = dynamic_cast<TextActor*>(scene.mainLayer()->childAt(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font().face(), "Arial");
    EXPECT_EQ(text->font().weight, 700);
    EXPECT_EQ(text->font().height, 18); // R(14 x 8715 / 5184) = 24, then floor(24 x 0.75) = 18

    // A whole player file of version 54: the stored lines are split, and the face and height are
    // converted from the Java form.
    auto player = readObject<Production>(modeltest::oldPlayerV54(), ufos::kPlayerSignature).object;
    ASSERT_NE(player, nullptr);
    auto* multi = dynamic_cast<MultiLineTextActor*>(player->sceneAt(0)->mainLayer()->childAt(0));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->lines(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(multi->textActor().font().face(), "Times New Roman");
    EXPECT_EQ(multi->textActor().font().italic, 1);
    EXPECT_EQ(multi->textActor().font().height, 20); // R(16 x 8715 / 5184) = 27, floor(27 x 0.75) = 20
    EXPECT_EQ(multi->getColor(), 0x00FF00u);
    // Neither production raises a notice.
    EXPECT_TRUE(told.notices.empty());
}

} // namespace

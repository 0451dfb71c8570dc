/*
 * Builds productions in memory for tests, using only the model's setters. sampleProduction makes
 * two scenes and fills the first scene's main layer with one actor of each kind and a nested
 * group. It also puts actors on the common foreground and background layers. It then attaches
 * timed, color, path and instant scripts to events and a scene script to the second scene, and
 * calls postLoad last. smallProduction builds one scene with a fading rectangle and a text actor
 * and returns without postLoad. The helpers fade, add and link shorten the repeated setup.
 */
#include "SampleProduction.h"

#include "model/ColorScript.h"
#include "model/DesignActor.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"

namespace modeltest {

using namespace model;

namespace {
// A TimedScript on aIntensity that moves the target toward the value to between start and end; to
// is narrowed to int16, so callers pass values in that range, such as 10000.
std::unique_ptr<TimedScript> fade(Actor* target, int start, int end, int to, std::uint8_t profile = 0)
{
    auto s = std::make_unique<TimedScript>(aIntensity);
    s->setActor(target);
    s->setStart(start);
    s->setEnd(end);
    s->setTo(static_cast<std::int16_t>(to));
    s->setProfile(profile);
    return s;
}

template <class T>
T* add(ActorGroup& group, std::unique_ptr<T> actor)
{
    // The raw pointer is taken before the move because actor is empty afterwards; the caller keeps
    // configuring the actor through it while the group owns it.
    T* raw = actor.get();
    group.addActor(std::move(actor));
    return raw;
}

// Scene index is stored; the link is bound by postLoad.
std::unique_ptr<InstantScript> link(Actor* target, int op, int start)
{
    auto s = std::make_unique<InstantScript>(static_cast<std::uint8_t>(op));
    s->setActor(target);
    s->setStart(start);
    return s;
}
} // namespace

std::unique_ptr<Production> sampleProduction()
{
    auto production = std::make_unique<Production>();
    production->setSize(640, 480);
    production->setPlayCount(3);
    production->setImageDirectory("images");
    production->setAudioDirectory("audio");
    production->setStudioText("studio");
    production->setStudioByte(7);
    production->setStudioOption(2);
    production->setBackgroundColor(0x00112233);

    // The scene is kept as a raw pointer before ownership passes to insertScene, so it can still
    // be named and configured after insertion.
    auto* first = new Scene(production.get());
    production->insertScene(std::unique_ptr<Scene>(first), -1);
    first->setName("Intro");
    first->setFramePeriod(50);
    first->setDuration(5000);
    first->showBackgroundLayer(true);
    first->showForegroundLayer(true);
    auto* second = new Scene(production.get());
    production->insertScene(std::unique_ptr<Scene>(second), -1);
    second->setName("Second");
    second->setPlayCount(2);
    second->setSecondColor(0x00445566);
    second->showBackgroundLayer(true);
    second->showForegroundLayer(true);

    DesignLayer& main = *first->mainLayer();
    auto* rect = add(main, std::make_unique<RectangleActor>(10, 20, 100, 50, 0x0000FF));
    rect->setName("box");
    rect->setExtras(3, -4);
    rect->setStyleByte(2);
    rect->setRotation(45);
    rect->setShadow(5);
    rect->setJitter(10);
    auto* ellipse = add(main, std::make_unique<EllipseActor>(30, 40, 60, 60, 0x00FF00));
    ellipse->setArcSweepAngle(270);
    ellipse->setStyleByte(1);
    auto* shape = add(main, std::make_unique<ShapeActor>(0, 0, 51, 21, 0xFF0000));
    shape->setNormPoints({{0, 0}, {50, 0}, {50, 20}});
    shape->normalize();
    shape->setOpen(true);
    auto* text = add(main, std::make_unique<TextActor>(5, 5, 200, 30, 0x80000008, "Hello"));
    text->setAlignment(kAlignRight);
    auto font = TextActor::defaultFont();
    font.height = 24;
    font.weight = 700;
    font.italic = 1;
    text->setFont(font);
    auto* multi = add(main, std::make_unique<MultiLineTextActor>());
    multi->setLines({"first line", "second\r\nline", "third"});
    multi->setColor(0x00333333);
    auto* image = add(main, std::make_unique<ImageActor>());
    image->setFileName("picture.jpg");
    image->setTransparent(true);
    image->setFlagA(true);
    auto* cycler = add(main, std::make_unique<ImageCycler>());
    cycler->setPrefix("frame");
    cycler->setExtension("gif");
    cycler->setImageCount(4);
    cycler->setPeriod(250);
    cycler->setReservedFlag(true);
    // A second ImageCycler, switched to audio, serves as the sound actor; the oPlayAudio script
    // further down targets it.
    auto* sound = add(main, std::make_unique<ImageCycler>());
    sound->setAudio(true);
    sound->setPrefix("tune");
    sound->setCycling(false);
    auto* design = add(main, std::make_unique<DesignActor>(0, 0, 10, 10));
    auto* inner = add(*design, std::make_unique<RectangleActor>(1, 2, 3, 4, 0x123456));
    // This plain Actor is the foreground layer's first child, which the second scene fetches again
    // with childAt(0), so it must stay first in that layer.
    add(*production->foregroundLayer(), std::make_unique<Actor>(1, 1, 5, 5));
    add(*production->backgroundLayer(), std::make_unique<ColorActor>(0, 0, 640, 480, 0xEEEEEE));

    // Scene-start scripts of every kind.
    rect->addScript(kEventSceneStart, fade(rect, 0, 1000, 5000, kExponential));
    // The profile byte carries both the repeat flag and the curve kind, ORed together.
    rect->addScript(kEventSceneStart, fade(rect, 1500, 2500, 10000, kRepeatBit | kSquare50));
    auto color = std::make_unique<ColorScript>(0x80000005);
    color->setActor(ellipse);
    color->setStart(100);
    color->setEnd(900);
    ellipse->addScript(kEventSceneStart, std::move(color));
    auto path = std::make_unique<LinearPath>(200, 100, 80, 40);
    path->setActor(inner);
    path->setStart(0);
    path->setEnd(3000);
    path->setProfiles(kSinusoidal, kLog);
    design->addScript(kEventSceneStart, std::move(path));
    auto setText = link(text, oSetTextSingle, 500);
    setText->setText("Changed");
    text->addScript(kEventSceneStart, std::move(setText));
    auto multiText = link(multi, oSetTextMulti, 600);
    // The multi-line set-text script holds its own text actor, and the lines set on that actor
    // become the new text.
    multiText->textActor()->setLines({"new", "lines"});
    multi->addScript(kEventSceneStart, std::move(multiText));
    auto style = link(text, oSetFontStyle, 700);
    style->setStyleBits(kStyleBold | kStyleUnderline);
    text->addScript(kEventSceneStart, std::move(style));
    auto picture = link(image, oSetImage, 800);
    picture->setFlag(0);
    image->addScript(kEventSceneStart, std::move(picture));
    auto frame = link(cycler, oGotoFrame, 100);
    frame->setFlag(2);
    cycler->addScript(kEventSceneStart, std::move(frame));
    auto play = link(sound, oPlayAudio, 0);
    play->setFlag(1);
    sound->addScript(kEventSceneStart, std::move(play));

    // A press on the rectangle goes to the second scene, a highlight opens a URL.
    auto goTo = link(rect, oGotoN, 0);
    // Number 1 is the second scene, since the scenes were appended in the order Intro, then
    // Second.
    goTo->setNumber(1);
    rect->addScript(kEventPress, std::move(goTo));
    auto url = link(rect, oGotoUrlFrame, 0);
    url->setUrl("http://example.com/");
    url->setUrlFrame("_blank");
    rect->addScript(kEventHighlight, std::move(url));
    auto rewind = link(rect, oRewind, 10);
    rewind->setRewindMs(1230);
    rect->addScript(kEventPress, std::move(rewind));

    // The second scene: a trails scene script and a fade on the common foreground actor.
    auto trails = std::make_unique<InstantScript>(oTrails);
    trails->setFlag(1);
    // A scene script's actor is the scene itself, not an actor inside it.
    trails->setActor(second);
    second->setSceneScript(std::move(trails));
    Actor* common = production->foregroundLayer()->childAt(0);
    // The fade sits on the second scene's main layer but targets the common foreground actor, so
    // this script acts on an actor outside the layer that holds it.
    second->mainLayer()->addScript(kEventSceneStart, fade(common, 0, 400, 0, kHalfCosine));
    // postLoad runs only after every scene and script exists, so the stored scene index for the
    // press link has a scene to bind to.
    production->postLoad();
    return production;
}

std::unique_ptr<Production> smallProduction()
{
    auto production = std::make_unique<Production>();
    auto* scene = new Scene(production.get());
    production->insertScene(std::unique_ptr<Scene>(scene), -1);
    scene->setName("Only");
    scene->showForegroundLayer(true);
    auto* rect = add(*scene->mainLayer(), std::make_unique<RectangleActor>(1, 2, 30, 40, 0x0000FF));
    rect->addScript(kEventSceneStart, fade(rect, 0, 1000, 0));
    // This actor goes straight to addActor because no pointer to it is needed afterwards.
    auto text = std::make_unique<TextActor>(0, 0, 10, 10, 0, "Hi");
    scene->mainLayer()->addActor(std::move(text));
    return production;
}

} // namespace modeltest

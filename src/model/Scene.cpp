/*
 * Builds a scene as a 32000 by 32000 layer whose own main design layer is inserted as a child at
 * construction, with the production's foreground and background layers inserted as shared children
 * only while shown. Reading handles many file versions: old or player files have their children
 * moved under a fresh main layer, newer ones name the three layers by reference and each reference
 * is checked against the children. The common layers are taken out of the children on destruction
 * and in removeAllEvents. The scene script is owned outside the events and resolved in postLoad.
 */
#include "model/Scene.h"

#include "model/DesignLayer.h"
#include "model/InstantScript.h"
#include "model/Production.h"
#include "model/Script.h"
#include "platform/Assert.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <cstdio>

namespace model {

namespace {
constexpr const char* kSource = "model/Scene";
}

Scene::Scene() : Scene(nullptr) {}

// The background colour is copied from the production when one is given; the main layer starts as
// child 0.
Scene::Scene(Production* production) : Layer(0, 0, 32000, 32000), production_(production)
{
    if (production)
        backgroundColor_ = production->backgroundColor();
    auto main = std::make_unique<DesignLayer>("Main layer");
    mainLayer_ = main.get();
    insertActor(std::move(main), 0);
}

Scene::~Scene()
{
    // Taking the shared common layers out first means the children left for the base class to tear
    // down are only the scene's own.
    releaseCommonLayers();
}

void Scene::write(ufos::ObjOutputStream& out) const
{
    writeLayerPart(out);
    out.writeI16(framePeriod_);
    out.writeString(sceneName_);
    out.writeU32(backgroundColor_);
    out.writeU8(playCount_);
    out.writeU8(sceneOption1_);
    out.writeU8(sceneOption2_);
    out.writeU32(secondColor_);
    out.writeObject(production_);
    out.writeObject(sceneScript_.get());
    // Player streams get no layer references; read uses isPlayer the same way and rebuilds the
    // main layer instead.
    if (!out.isPlayer()) {
        out.writeObject(mainLayer_);
        out.writeObject(foregroundLayer_);
        out.writeObject(backgroundLayer_);
    }
}

void Scene::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    const int v = in.version();
    // Cleared first so no stale pointer survives into the checks in readLayerReferences.
    mainLayer_ = foregroundLayer_ = backgroundLayer_ = nullptr;
    // From version 38 the scene is stored as a full layer; before that as an actor group, with the
    // duration stored separately.
    if (v >= 38)
        Layer::read(in);
    else
        ActorGroup::read(in);
    prepared_ = false;
    framePeriod_ = in.readI16();
    sceneName_ = in.readString();
    if (v < 38)
        duration_ = in.readI32();
    backgroundColor_ = in.readU32();
    playCount_ = in.readU8();
    // Files before version 40 get 0 and 1, the same as the member defaults.
    if (v >= 40) {
        sceneOption1_ = in.readU8();
        sceneOption2_ = in.readU8();
    } else {
        sceneOption1_ = 0;
        sceneOption2_ = 1;
    }
    // Before version 49 the second colour equals the background colour.
    secondColor_ = v >= 49 ? in.readU32() : backgroundColor_;
    production_ = in.readObjectAs<Production>(); // the enclosing production sets itself again
    sceneScript_.reset();
    if (v >= 40) {
        std::unique_ptr<Script> script = takeRead(in, in.readObjectAs<Script>());
        if (script) {
            script->setOwner(this);
            // Before version 50 scripts store no target, so the scene script targets the scene
            // itself.
            if (v < 50)
                script->setActor(this);
            // This kind is not kept as the scene script; it only sets the duration to kForever.
            if (script->kind() == oRunUntilStopped) {
                // The old "run until stopped" script. It goes with the stream, so that a later
                // reference to it still finds it.
                duration_ = kForever;
                in.keepUnowned(std::move(script));
            } else
                sceneScript_ = std::move(script);
        }
    }
    // Before version 34 the children follow the script part and replace whatever the base read
    // gave.
    if (v < 34) {
        mutableChildren().clear();
        readChildren(in);
    }
    // Files before version 66 and player files hold no layer references, so all children are
    // wrapped in a new main layer.
    if (v < 66 || in.isPlayer())
        moveChildrenIntoMainLayer();
    else
        readLayerReferences(in);
    // The size is forced to 32000 whatever the stream held, as in the constructor.
    width_ = 32000;
    height_ = 32000;
}

void Scene::moveChildrenIntoMainLayer()
{
    auto main = std::make_unique<DesignLayer>("Main layer");
    // The moved-from vector is cleared so it is certainly empty. Owned entries hand over ownership
    // and shared ones stay shared, appended in their old order so stacking is kept.
    std::vector<ChildEntry> children = std::move(mutableChildren());
    mutableChildren().clear();
    for (ChildEntry& child : children) {
        if (child.isOwned())
            main->insertActor(child.release(), static_cast<int>(main->childCount()));
        else
            main->insertShared(child.get(), static_cast<int>(main->childCount()));
    }
    mainLayer_ = main.get();
    insertActor(std::move(main), 0);
}

void Scene::readLayerReferences(ufos::ObjInputStream& in)
{
    DesignLayer* main = in.readObjectAs<DesignLayer>();
    DesignLayer* foreground = in.readObjectAs<DesignLayer>();
    DesignLayer* background = in.readObjectAs<DesignLayer>();
    auto& children = mutableChildren();
    auto ownedChild = [&](const Actor* a) {
        const int i = indexOf(a);
        // The main layer must be an owned child; the common layers only need to be listed. Each
        // must also differ from those chosen before it: one layer named as both foreground and
        // background is kept only as foreground.
        return a && i >= 0 && children[static_cast<size_t>(i)].isOwned();
    };
    auto listed = [&](const Actor* a) { return a && indexOf(a) >= 0; };
    mainLayer_ = ownedChild(main) ? main : nullptr;
    foregroundLayer_ = listed(foreground) && foreground != mainLayer_ ? foreground : nullptr;
    backgroundLayer_ = listed(background) && background != mainLayer_ && background != foregroundLayer_
                           ? background
                           : nullptr;
    // The common layers belong to the production, which reads them after its scenes: an entry that
    // took one gives it back to the stream for the production to take.
    for (DesignLayer* common : {foregroundLayer_, backgroundLayer_}) {
        if (!common)
            continue;
        // indexOf is valid here because listed already succeeded for this layer.
        ChildEntry& entry = children[static_cast<size_t>(indexOf(common))];
        // share turns the entry into a shared one and gives ownership to the stream.
        if (entry.isOwned())
            in.keepUnowned(entry.share());
    }
    // Any other entry this scene does not own is not one of its layers.
    for (size_t i = children.size(); i-- > 0;) {
        Actor* a = children[i].get();
        if (!children[i].isOwned() && a != foregroundLayer_ && a != backgroundLayer_)
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A rejected main reference leaves mainLayer_ null, so a new main layer is made.
    ensureMainLayer();
}

void Scene::ensureMainLayer()
{
    if (mainLayer_)
        return;
    auto main = std::make_unique<DesignLayer>("Main layer");
    mainLayer_ = main.get();
    // The new main layer goes just above the background: background at index 0 puts main at 1, and
    // with no background main goes to 0.
    const int at = backgroundLayer_ ? indexOf(backgroundLayer_) + 1 : 0;
    insertActor(std::move(main), at);
}

void Scene::checkCommonLayers(DesignLayer* background, DesignLayer* foreground)
{
    // A reference matching the production's layer is kept; any other is removed from the children
    // and cleared.
    if (foregroundLayer_ && foregroundLayer_ != foreground) {
        takeChild(foregroundLayer_);
        foregroundLayer_ = nullptr;
    }
    if (backgroundLayer_ && backgroundLayer_ != background) {
        takeChild(backgroundLayer_);
        backgroundLayer_ = nullptr;
    }
}

void Scene::releaseCommonLayers()
{
    // The entries are shared: taking them out destroys nothing.
    if (backgroundLayer_) {
        takeChild(backgroundLayer_);
        backgroundLayer_ = nullptr;
    }
    if (foregroundLayer_) {
        takeChild(foregroundLayer_);
        foregroundLayer_ = nullptr;
    }
}

void Scene::setSceneScript(std::unique_ptr<Script> script)
{
    sceneScript_ = std::move(script);
    if (sceneScript_)
        sceneScript_->setOwner(this);
}

void Scene::resetForPlay()
{
    Layer::resetForPlay();
    // prepared is set only after the base reset has run.
    prepared_ = true;
}

bool Scene::acceptsScript(bool timed, int kind) const
{
    // Trails are accepted for instant scripts on top of what the base accepts.
    if (!timed && kind == oTrails)
        return true;
    return Layer::acceptsScript(timed, kind);
}

void Scene::postLoad()
{
    Layer::postLoad();
    if (sceneScript_)
        sceneScript_->resolve();
}

void Scene::removeAllEvents()
{
    releaseCommonLayers();
    // The common layers are released before the base clears the events, and the scene script is
    // destroyed.
    sceneScript_.reset();
    Layer::removeAllEvents();
}

bool Scene::refersTo(const Actor* actor, bool skipSelf, bool clear)
{
    // The base check comes first; the scene script is then checked without skipping its owner, and
    // clear detaches it only when it targets the actor.
    if (Layer::refersTo(actor, skipSelf, clear))
        return true;
    if (sceneScript_ && sceneScript_->refersTo(actor, false)) {
        if (clear && sceneScript_->actor() == actor)
            sceneScript_->setActor(nullptr);
        return true;
    }
    return false;
}

std::string Scene::describe() const
{
    return "Scene: \"" + sceneName_ + "\"";
}

bool Scene::deleteActor(Actor* actor, std::unique_ptr<Actor>* taken)
{
    // Direct children go to Layer; otherwise the actor's parent is asked when it is an ActorGroup.
    // A null actor returns false.
    if (indexOf(actor) >= 0)
        return Layer::deleteActor(actor, taken);
    if (auto* group = dynamic_cast<ActorGroup*>(actor ? actor->getParent() : nullptr))
        return group->deleteActor(actor, taken);
    return false;
}

void Scene::collectActors(std::unordered_set<const Actor*>& into) const
{
    Layer::collectActors(into);
}

void Scene::showForegroundLayer(bool on)
{
    if (on) {
        VEMO_ASSERT_MSG(foregroundLayer_ == nullptr, "foregroundLayer == 0", kSource);
        // The production's layer is appended as the last child, on top; with no production or no
        // layer nothing changes.
        DesignLayer* layer = production_ ? production_->foregroundLayer() : nullptr;
        if (!layer)
            return;
        insertShared(layer, static_cast<int>(childCount()));
        foregroundLayer_ = layer;
    } else {
        VEMO_ASSERT_MSG(foregroundLayer_ != nullptr, "foregroundLayer != 0", kSource);
        takeChild(foregroundLayer_);
        foregroundLayer_ = nullptr;
    }
}

void Scene::showBackgroundLayer(bool on)
{
    if (on) {
        VEMO_ASSERT_MSG(backgroundLayer_ == nullptr, "backgroundLayer == 0", kSource);
        DesignLayer* layer = production_ ? production_->backgroundLayer() : nullptr;
        if (!layer)
            return;
        // The background goes in at index 0, below the main layer.
        insertShared(layer, 0);
        backgroundLayer_ = layer;
    } else {
        VEMO_ASSERT_MSG(backgroundLayer_ != nullptr, "backgroundLayer != 0", kSource);
        takeChild(backgroundLayer_);
        backgroundLayer_ = nullptr;
    }
}

bool Scene::isEmpty() const
{
    // Only the direct children of the three layers are counted; any other child of the scene does
    // not make it non-empty.
    for (const ActorGroup* layer :
         {static_cast<const ActorGroup*>(backgroundLayer_), static_cast<const ActorGroup*>(mainLayer_),
          static_cast<const ActorGroup*>(foregroundLayer_)})
        if (layer && layer->childCount() > 0)
            return false;
    return true;
}

void Scene::addToLayer(int index, std::unique_ptr<Actor> actor, ActorGroup* layer)
{
    // With a null layer the actor is destroyed when the parameter goes out of scope.
    if (layer)
        layer->insertActor(std::move(actor), index);
}

} // namespace model

/*
 * Production owns its scenes in play order and two common design layers, and it streams itself in
 * one fixed order: event data, stage size, play counts, studio-only settings, scenes and then the
 * layers. When a player stream is written, the studio fields are left out and null objects stand
 * in for the layers. Reading first resets every field that a file may lack to a default, then
 * reads what the version allows, replaces any missing layer, and reattaches each scene. Both read
 * and deleteScene end in dropForeignReferences, which clears pointers to actors, scenes and
 * scripts that the production no longer holds.
 */
#include "model/Production.h"

#include "model/InstantScript.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/Script.h"
#include "model/ScriptGroup.h"
#include "model/Visitor.h"
#include "model/design/Menu.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <algorithm>

namespace model {

namespace {
// The constructor and the read fallback both use this name.
constexpr const char* kBackgroundName = "Common background layer";
}

Production::Production()
    : foregroundLayer_(std::make_unique<DesignLayer>("Common foreground layer")),
      backgroundLayer_(std::make_unique<DesignLayer>(kBackgroundName))
{
}

Production::~Production()
{
    // Scenes release the common layers and are destroyed in the body, before any member, the
    // layers included, is destroyed.
    for (const auto& scene : scenes_)
        scene->releaseCommonLayers();
    scenes_.clear();
}

void Production::write(ufos::ObjOutputStream& out) const
{
    SEventHandler::write(out);
    out.writeI16(width_);
    out.writeI16(height_);
    out.writeU8(playCount_);
    out.writeU8(studioOption_);
    // Player output leaves out the studio fields, and read skips the same block for player
    // streams.
    const bool player = out.isPlayer();
    if (!player) {
        out.writeBool(studioFlag_);
        out.writeString(imageDirectory_);
        out.writeString(audioDirectory_);
        out.writeBool(cabinet_);
        out.writeU32(backgroundColor_);
        out.writeU32(textColor_);
        out.writeU32(thirdColor_);
        out.writeU8(studioByte_);
        out.writeString(studioText_);
    }
    out.writeI16(static_cast<std::int16_t>(scenes_.size()));
    for (const auto& scene : scenes_)
        out.writeObject(scene.get());
    // Null objects keep the two layer slots, so a reader of version 38 or later always reads two
    // objects.
    out.writeObject(player ? nullptr : backgroundLayer_.get());
    out.writeObject(player ? nullptr : foregroundLayer_.get());
}

void Production::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    SEventHandler::read(in);
    // The scenes already held let go of the common layers and are dropped before new ones are
    // read.
    for (const auto& scene : scenes_)
        scene->releaseCommonLayers();
    scenes_.clear();
    const int v = in.version();
    const bool player = in.isPlayer();
    if (v < 50) {
        // Before version 50 the stage size was stored as 32 bits and is narrowed here.
        width_ = static_cast<std::int16_t>(in.readI32());
        height_ = static_cast<std::int16_t>(in.readI32());
    } else {
        width_ = in.readI16();
        height_ = in.readI16();
    }
    playCount_ = in.readU8();
    studioOption_ = v >= 68 ? in.readU8() : 0;
    // These defaults apply to player files and to design files before version 56, and they differ
    // from the member initializers: textColor_ becomes 0xFF0000 here but starts at 0.
    studioFlag_ = false;
    imageDirectory_ = "images";
    audioDirectory_ = "audio";
    cabinet_ = false;
    backgroundColor_ = 0xFFFFFF;
    textColor_ = 0xFF0000;
    thirdColor_ = 0xFFFFFF;
    studioByte_ = 1;
    studioText_.clear();
    if (!player && v >= 56) {
        studioFlag_ = in.readBool();
        imageDirectory_ = in.readString();
        audioDirectory_ = in.readString();
        cabinet_ = in.readBool();
        backgroundColor_ = in.readU32();
        textColor_ = in.readU32();
        thirdColor_ = in.readU32();
        // Version 80 added the studio byte and text; from 56 to 79 they keep their defaults.
        if (v >= 80) {
            studioByte_ = in.readU8();
            studioText_ = in.readString();
        }
    }
    const std::int16_t count = in.readI16();
    in.checkCount(count, 1);
    // A scene that takeRead does not hand back is skipped, so scenes_ may end up shorter than
    // count.
    for (int i = 0; i < count; ++i)
        if (std::unique_ptr<Scene> scene = takeRead(in, in.readObjectAs<Scene>()))
            scenes_.push_back(std::move(scene));
    if (v < 50) {
        // Files before version 50 hold a second list whose objects are read and thrown away.
        const std::int16_t dropped = in.readI16();
        in.checkCount(dropped, 1);
        for (int i = 0; i < dropped; ++i)
            in.readObject();
    }
    // Files before version 38 store no layers, so both slots stay empty and are filled below.
    backgroundLayer_.reset();
    foregroundLayer_.reset();
    if (v >= 38) {
        backgroundLayer_ = takeRead(in, in.readObjectAs<DesignLayer>());
        foregroundLayer_ = takeRead(in, in.readObjectAs<DesignLayer>());
    }
    // Files without common layers get new ones (the foreground one under its old spelling).
    if (!backgroundLayer_)
        backgroundLayer_ = std::make_unique<DesignLayer>(kBackgroundName);
    if (!foregroundLayer_)
        foregroundLayer_ = std::make_unique<DesignLayer>("Common forground layer");
    for (const auto& scene : scenes_) {
        scene->setProduction(this);
        // Each scene learns its production and is checked against the layers just read or created.
        scene->checkCommonLayers(backgroundLayer_.get(), foregroundLayer_.get());
    }
    // A scene may list an actor that only an object outside the production owns.
    const std::unordered_set<const Actor*> actors = ownedActors();
    // The set is built after the layers are in place, so their actors count as owned.
    for (const auto& scene : scenes_)
        scene->dropSharedReferencesOutside(actors);
    dropForeignReferences();
}

std::unordered_set<const Actor*> Production::ownedActors() const
{
    // Both layers must be non-null here, which the constructor and read ensure.
    std::unordered_set<const Actor*> actors;
    for (const auto& scene : scenes_)
        scene->collectActors(actors);
    backgroundLayer_->collectActors(actors);
    foregroundLayer_->collectActors(actors);
    return actors;
}

void Production::dropForeignReferences()
{
    const std::unordered_set<const Actor*> actors = ownedActors();
    // A null actor counts as known, so empty links are left as they are.
    auto known = [&](const Actor* a) { return !a || actors.count(a) != 0; };
    std::unordered_set<const Script*> scripts;
    auto checkScript = [&](Script& script) {
        // Every script reached is recorded, so the running lists below can be filtered against
        // this set.
        scripts.insert(&script);
        if (!known(script.actor()))
            script.setActor(nullptr);
        // A script link to a scene that is not in scenes_ is cleared.
        if (auto* link = dynamic_cast<InstantScript*>(&script))
            if (link->scene() && indexOfScene(link->scene()) < 0)
                link->setScene(nullptr);
    };
    auto checkHandler = [&](const SEventHandler& handler) {
        for (const auto& event : handler.events())
            for (const auto& group : event->groups()) {
                if (!known(group->actor()))
                    group->setActor(nullptr);
                for (const auto& script : group->scripts())
                    checkScript(*script);
            }
    };
    // The production's own events come first, then the events of every owned actor and each
    // scene's scene script.
    checkHandler(*this);
    for (const Actor* actor : actors) {
        checkHandler(*actor);
        if (auto* scene = dynamic_cast<const Scene*>(actor))
            if (Script* script = scene->sceneScript())
                checkScript(*script);
    }
    // Running lists keep only scripts that still exist.
    for (const Actor* actor : actors) {
        // A script that was not reached above is taken out of the actor's running list.
        auto& running = const_cast<Actor*>(actor)->currentScripts();
        running.erase(std::remove_if(running.begin(), running.end(),
                                     [&](const Script* s) { return scripts.count(s) == 0; }),
                      running.end());
    }

    // Menus name actors outside their own children (the description text, their actions' targets).
    // The production owns every actor of the set, so it may change them.
    for (const Actor* actor : actors)
        if (auto* menu = dynamic_cast<const Menu*>(actor))
            const_cast<Menu*>(menu)->dropForeignReferences(actors);
}

void Production::accept(ProductionVisitor& visitor)
{
    SEventHandler::accept(visitor);
    // isDone is checked before each scene, so the visitor can stop the walk early; the handler's
    // own part is always visited.
    for (size_t i = 0; i < scenes_.size() && !visitor.isDone(); ++i)
        scenes_[i]->accept(visitor);
}

void Production::postLoad()
{
    for (const auto& scene : scenes_)
        scene->postLoad();
}

int Production::anySceneRefers(const Actor* actor, bool skipSelf, bool clear)
{
    for (const auto& scene : scenes_)
        if (int answer = scene->refersTo(actor, skipSelf, clear) ? 1 : 0)
            return answer;
    return 0;
}

Scene* Production::lastSceneMatching(const Actor* actor)
{
    // The loop walks from the last scene back, so when several scenes contain the actor the latest
    // one wins.
    for (size_t i = scenes_.size(); i-- > 0;)
        if (scenes_[i]->contains(actor, nullptr))
            return scenes_[i].get();
    return nullptr;
}

bool Production::refers(const Actor* actor)
{
    // The query skips the actor itself and asks the scenes not to clear anything.
    return anySceneRefers(actor, true, false) != 0;
}

void Production::setSize(int width, int height)
{
    // Width and height are narrowed to 16 bits like the stored fields.
    width_ = static_cast<std::int16_t>(width);
    height_ = static_cast<std::int16_t>(height);
    changed();
}

void Production::insertScene(std::unique_ptr<Scene> scene, int index)
{
    if (!scene)
        return;
    scene->setProduction(this);
    // An index equal to the size appends as well, so only out-of-range indexes fall back to
    // push_back.
    if (index < 0 || index > static_cast<int>(scenes_.size()))
        scenes_.push_back(std::move(scene));
    else
        scenes_.insert(scenes_.begin() + index, std::move(scene));
}

void Production::deleteScene(Scene* scene)
{
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() != scene)
            continue;
        // The scene leaves the list before observers hear of it, but owned keeps it alive until
        // the cleanup below is done.
        std::unique_ptr<Scene> owned = std::move(*it);
        scenes_.erase(it);
        notifyObservers({undo::kRemoved, owned.get()});
        owned->removeAllEvents();
        // Other scenes may list layers of this one (old player files): they go first.
        std::unordered_set<const Actor*> going;
        // The deleted scene's actors are collected while it still exists, so the other scenes can
        // drop their references to them.
        owned->collectActors(going);
        for (const auto& other : scenes_)
            other->dropSharedReferencesTo(going);
        // Whatever still points into the scene forgets it before it goes.
        dropForeignReferences();
        // Only the first match is removed; a scene that is not in the list changes nothing.
        return;
    }
}

void Production::raiseOldPlayCounts()
{
    // The uint8 counters wrap, so a count of 255 becomes 0.
    ++playCount_;
    for (const auto& scene : scenes_)
        scene->setPlayCount(static_cast<std::uint8_t>(scene->playCount() + 1));
}

Scene* Production::sceneAt(size_t index) const
{
    // An index past the end gives nullptr instead of failing.
    return index < scenes_.size() ? scenes_[index].get() : nullptr;
}

int Production::indexOfScene(const Scene* scene) const
{
    // This is a linear search by pointer, returning -1 when the scene is not held.
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].get() == scene)
            return static_cast<int>(i);
    return -1;
}

} // namespace model

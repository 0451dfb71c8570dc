/*
 * Builds the movie-clip export of grouped actors in three phases. createChildren makes one export
 * per mapped child, recursing into nested groups. begin creates the clip and numbers and begins
 * the children into it before the clip itself is added. exportFrame then writes one frame into
 * each clip per call. Children reach their clip through parent_ to add definitions and placements
 * to sprite_. SceneSwf adds the closing actions, finishes the clip and clears sprite_ throughout
 * its tree, after which nothing may be added to these clips.
 */
#include "swf/ActorGroupSwf.h"

#include "flash/FControlTags.h"
#include "model/ActorGroup.h"
#include "model/Scene.h"
#include "swf/Actions.h"
#include "swf/LeftOut.h"
#include "swf/Timing.h"

#include <algorithm>

namespace swf {

ActorGroupSwf::ActorGroupSwf(model::ActorGroup& group) : ActorSwf(group) {}

model::ActorGroup& ActorGroupSwf::group() const
{
    return static_cast<model::ActorGroup&>(actor_);
}

void ActorGroupSwf::appendChild(std::unique_ptr<ActorSwf> child)
{
    // The parent is set before a nested group creates its own children, so their exportedScene
    // walk reaches the scene when left-out actors are reported.
    child->setParent(this);
    ActorSwf* raw = child.get();
    children_.push_back(std::move(child));
    if (auto* g = dynamic_cast<ActorGroupSwf*>(raw))
        g->createChildren();
}

void ActorGroupSwf::createChildren()
{
    for (const auto& child : group().children()) {
        if (!child)
            continue;
        if (std::unique_ptr<ActorSwf> e = makeChildExport(*child))
            appendChild(std::move(e));
        else
            reportLeftOutActor(*child, exportedScene());
    }
}

std::unique_ptr<ActorSwf> ActorGroupSwf::makeChildExport(model::Actor& actor)
{
    return makeActorExport(actor);
}

void ActorGroupSwf::begin(int index)
{
    auto sprite = std::make_unique<flash::FDTSprite>();
    // sprite_ must be set before the children begin, because their definitions and first
    // placements go into this clip. The clip itself is handed on in start only afterwards.
    sprite_ = sprite.get();
    index_ = index;
    beginChildren();
    start(std::move(sprite), index);
}

void ActorGroupSwf::beginChildren()
{
    const auto numbered = static_cast<int>(
        std::count_if(children_.begin(), children_.end(), [](const auto& c) { return c->takesIndex(); }));
    // Children that take an index are numbered first in child order and the rest after them.
    // Example: children a, b, c where only b takes none give a 0, c 1, b 2.
    int next = 0, after = numbered;
    for (const auto& child : children_)
        child->begin(child->takesIndex() ? next++ : after++);
}

void ActorGroupSwf::sceneEnding(ActorGroupSwf& sceneClip)
{
    for (const auto& child : children_)
        child->sceneEnding(sceneClip);
}

void ActorGroupSwf::addDefinition(std::unique_ptr<flash::FObj> definition)
{
    sprite_->addObject(std::move(definition));
}

void ActorGroupSwf::addTag(std::unique_ptr<flash::FObj> tag)
{
    sprite_->addObject(std::move(tag));
}

void ActorGroupSwf::addTag(const flash::FObj& tag)
{
    sprite_->addObject(tag);
}

void ActorGroupSwf::placeChild(ActorSwf& child, bool first)
{
    // After the first frame a child adds a move, through addChange, only when its matrix or color
    // has changed.
    if (!first) {
        child.addChange(*sprite_);
        return;
    }
    if (const std::optional<flash::FCTPlaceObject2> p = child.makePlacement(true))
        addTag(*p);
}

std::string ActorGroupSwf::targetPath() const
{
    // Example: a group at index 2 inside a scene at index 0 gives "/0/2".
    return (parent_ ? parent_->targetPath() : std::string()) + "/" + std::to_string(index_);
}

void ActorGroupSwf::addStopActions(flash::FCTDoAction& list, bool recursive)
{
    actions::add<flash::FActionStop>(list);
    if (!recursive)
        return;
    for (const auto& child : children_) {
        auto* g = dynamic_cast<ActorGroupSwf*>(child.get());
        if (!g || !g->hasTimeline())
            continue;
        // Each nested clip is addressed by instance name and stopped together with its own
        // descendants. The target then returns with "..", so the list stays relative to this clip.
        actions::push(list, *g->instanceName());
        actions::add<flash::FActionSetTarget2>(list);
        g->addStopActions(list, true);
        actions::add<flash::FActionSetTarget>(list, flash::FString(".."));
    }
}

void ActorGroupSwf::forgetClips()
{
    sprite_ = nullptr;
    for (const auto& child : children_)
        if (auto* g = dynamic_cast<ActorGroupSwf*>(child.get()))
            g->forgetClips();
}

void ActorGroupSwf::exportFrame()
{
    // Per frame: the opening hook, every child's frame, refresh, then the closing hook, which for
    // a plain group writes a ShowFrame.
    beforeFrame();
    for (const auto& child : children_)
        child->exportFrame();
    refresh();
    afterFrame();
}

void ActorGroupSwf::afterFrame()
{
    addTag(flash::FCTShowFrame());
}

SceneSwf::SceneSwf(model::Scene& scene) : LayerSwf(scene) {}

model::Scene& SceneSwf::scene() const
{
    return static_cast<model::Scene&>(actor_);
}

void SceneSwf::begin(int index)
{
    frameOpen_ = false;
    ActorGroupSwf::begin(index);
}

void SceneSwf::beforeFrame()
{
    // A scene closes its previous frame here instead of in afterFrame.
    if (frameOpen_) {
        addTag(flash::FCTShowFrame());
        frameOpen_ = false;
    }
}

void SceneSwf::end()
{
    sceneEnding(*this);
    auto list = std::make_unique<flash::FCTDoAction>();
    // A scene that runs until stopped halts its whole tree. Any other scene sends _level0 back to
    // the mainplay label and plays it, resets the target, and stops only this clip.
    if (scene().duration(false) == kUntilStopped) {
        addStopActions(*list, true);
    } else {
        actions::push(*list, "_level0");
        actions::add<flash::FActionSetTarget2>(*list);
        actions::gotoMainplay(*list);
        actions::add<flash::FActionSetTarget>(*list, flash::FString(""));
        addStopActions(*list, false);
    }
    addTag(*list);
    // This ShowFrame closes the frame left open by the last afterFrame, with the actions above in
    // it.
    addTag(flash::FCTShowFrame());
    // The scene's clips are complete: they go to the movie now, not at its end, and are dropped
    // once written.
    sprite_->finish();
    forgetClips();
}

} // namespace swf

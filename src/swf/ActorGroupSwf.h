// The export of an actor with children (a group, layer or scene): its definition is a movie clip
// into which the children put their definitions and placements, one frame per exported frame.
#pragma once

#include "swf/ActorSwf.h"
#include "swf/ExportContext.h"

#include "flash/FActions.h"
#include "flash/FSprite.h"

#include <memory>
#include <vector>

namespace model {
class ActorGroup;
class Scene;
} // namespace model

namespace swf {

class ActorGroupSwf : public ActorSwf {
public:
    explicit ActorGroupSwf(model::ActorGroup& group);

    // Makes the clip, lets every child build its contents into it, then adds and places the clip.
    void begin(int index) override;
    std::optional<std::string> instanceName() const override { return numberedName('l', index_); }
    void exportFrame() override;

    // One export per model child that the factory maps; children without an export take no index.
    virtual void createChildren();
    virtual std::unique_ptr<ActorSwf> makeChildExport(model::Actor& actor);
    virtual void beginChildren();
    virtual void addDefinition(std::unique_ptr<flash::FObj> definition);
    virtual void addTag(std::unique_ptr<flash::FObj> tag);
    // A tag written into the clip at once; it may be a temporary.
    void addTag(const flash::FObj& tag);
    virtual void placeChild(ActorSwf& child, bool first);
    virtual std::string targetPath() const;
    // Stop, and with recursive, the same inside every group clip below that has a timeline
    // (addressed by instance name).
    virtual void addStopActions(flash::FCTDoAction& list, bool recursive);
    // Whether the export is a clip with a timeline that stop actions address (a button is not).
    virtual bool hasTimeline() const { return true; }
    virtual void beforeFrame() {}
    virtual void afterFrame();
    void sceneEnding(ActorGroupSwf& sceneClip) override;

    model::ActorGroup& group() const;
    const std::vector<std::unique_ptr<ActorSwf>>& children() const { return children_; }
    flash::FDTSprite* sprite() const { return sprite_; }

protected:
    void appendChild(std::unique_ptr<ActorSwf> child);
    // The clips of this group and the groups below it have finished: their timelines may drop them.
    void forgetClips();

    std::vector<std::unique_ptr<ActorSwf>> children_;
    flash::FDTSprite* sprite_ = nullptr; // this group's clip, owned by its parent clip or the movie,
                                         // until it has finished
};

class LayerSwf : public ActorGroupSwf {
public:
    using ActorGroupSwf::ActorGroupSwf;
};

// The root of one scene's tree: its clip is shown in its own frame of the main timeline.
class SceneSwf : public LayerSwf {
public:
    explicit SceneSwf(model::Scene& scene);

    void begin(int index) override;
    int depth() const override { return 1; }
    std::optional<std::string> instanceName() const override { return numberedName('s', index_); }
    // The scene's frame is closed at the start of the next one, so that end can still add to it.
    void beforeFrame() override;
    void afterFrame() override { frameOpen_ = true; }
    // The closing actions: back to the dispatcher and stop, or, for a scene that runs until
    // stopped, stop this clip and every clip inside it.
    virtual void end();

    model::Scene& scene() const;

private:
    bool frameOpen_ = false;
};

// The export class for a model actor, or null when the kind is not exported.
std::unique_ptr<ActorSwf> makeActorExport(model::Actor& actor);

} // namespace swf

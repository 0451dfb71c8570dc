// A scene: a layer whose children are the common background layer (when shown), its own main
// layer and the common foreground layer (when shown).
#pragma once

#include "model/Layer.h"
#include "platform/SystemColors.h"

#include <memory>
#include <string>

namespace model {

class DesignLayer;
class Production;

class Scene : public Layer {
public:
    Scene();
    explicit Scene(Production* production);
    ~Scene() override;

    std::int16_t classId() const override { return 1121; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    void resetForPlay() override;
    bool acceptsScript(bool timed, int kind) const override;
    void postLoad() override;
    void removeAllEvents() override;
    bool refersTo(const Actor* actor, bool skipSelf, bool clear) override;
    std::string describe() const override;
    bool deleteActor(Actor* actor, std::unique_ptr<Actor>* taken = nullptr) override;
    bool isScene() const override { return true; }
    void collectActors(std::unordered_set<const Actor*>& into) const override;
    // The scene's shown name (the handler's stored name is kept apart).
    std::string name() const override { return sceneName_; }
    void setName(const std::string& name) override { sceneName_ = name; }

    virtual void showForegroundLayer(bool on);
    virtual void showBackgroundLayer(bool on);
    virtual bool isEmpty() const;
    virtual void addToLayer(int index, std::unique_ptr<Actor> actor, ActorGroup* layer);
    virtual platform::ColorRef backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(platform::ColorRef c) { backgroundColor_ = c; }
    virtual platform::ColorRef secondColor() const { return secondColor_; }
    virtual void setSecondColor(platform::ColorRef c) { secondColor_ = c; }
    virtual std::int16_t framePeriod() const { return framePeriod_; }
    virtual void setFramePeriod(std::int16_t ms) { framePeriod_ = ms; }
    virtual bool equals(const Scene* a, const Scene* b) const { return a == b; }
    virtual std::uint8_t playCount() const { return playCount_; }
    virtual void setPlayCount(std::uint8_t n) { playCount_ = n; }
    virtual std::uint8_t sceneOption1() const { return sceneOption1_; }
    virtual void setSceneOption1(std::uint8_t v) { sceneOption1_ = v; }
    virtual std::uint8_t sceneOption2() const { return sceneOption2_; }
    virtual void setSceneOption2(std::uint8_t v) { sceneOption2_ = v; }

    bool prepared() const { return prepared_; }
    void setPrepared(bool v) { prepared_ = v; }
    Script* sceneScript() const { return sceneScript_.get(); }
    void setSceneScript(std::unique_ptr<Script> script);
    Production* production() const { return production_; }
    void setProduction(Production* p) { production_ = p; }
    DesignLayer* mainLayer() const { return mainLayer_; }
    DesignLayer* foregroundLayer() const { return foregroundLayer_; }
    DesignLayer* backgroundLayer() const { return backgroundLayer_; }
    // Makes the scene's common-layer references agree with the production's layers: a reference
    // to anything else is dropped from the children.
    void checkCommonLayers(DesignLayer* background, DesignLayer* foreground);
    // Takes the common layers out of the children (they belong to the production).
    void releaseCommonLayers();

protected:
    bool keepsSharedChildren() const override { return true; }

private:
    void readLayerReferences(ufos::ObjInputStream& in);
    void moveChildrenIntoMainLayer();
    void ensureMainLayer();

    bool prepared_ = false;
    std::unique_ptr<Script> sceneScript_;
    std::int16_t framePeriod_ = 40;
    std::string sceneName_ = "untitled";
    platform::ColorRef backgroundColor_ = 0xFFFFFF;
    std::uint8_t playCount_ = 1;
    std::uint8_t sceneOption1_ = 0;
    std::uint8_t sceneOption2_ = 1;
    platform::ColorRef secondColor_ = 0xFFFFFF;
    Production* production_ = nullptr;
    DesignLayer* mainLayer_ = nullptr; // owned as a child
    DesignLayer* foregroundLayer_ = nullptr;
    DesignLayer* backgroundLayer_ = nullptr;
};

} // namespace model

// The root of a design: scenes in play order, the movie size, play count, colors, resource
// directories and the two common layers that every scene may show.
#pragma once

#include "model/DesignLayer.h"
#include "model/SEventHandler.h"
#include "platform/SystemColors.h"

#include <memory>
#include <string>
#include <vector>

namespace model {

class Scene;

class Production : public SEventHandler {
public:
    Production();
    ~Production() override;

    std::int16_t classId() const override { return 1120; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void accept(ProductionVisitor& visitor) override;
    void postLoad() override;

    // The first non-zero answer of the scenes' reference query.
    virtual int anySceneRefers(const Actor* actor, bool skipSelf, bool clear);
    virtual Scene* lastSceneMatching(const Actor* actor);
    virtual void setSize(int width, int height);
    // The stage: x the width, y the height, in pixels.
    virtual Point getSize() const { return {width_, height_}; }
    // Index < 0 (or past the end) appends.
    virtual void insertScene(std::unique_ptr<Scene> scene, int index);
    virtual void deleteScene(Scene* scene);
    virtual bool refers(const Actor* actor);
    virtual Scene* sceneAt(size_t index) const;
    virtual void setPlayCount(std::uint8_t n) { playCount_ = n; }
    virtual std::uint8_t playCount() const { return playCount_; }
    virtual void setStudioFlag(bool v) { studioFlag_ = v; }
    virtual bool studioFlag() const { return studioFlag_; }
    virtual void setImageDirectory(const std::string& d) { imageDirectory_ = d; }
    virtual std::string imageDirectory() const { return imageDirectory_; }
    virtual void setAudioDirectory(const std::string& d) { audioDirectory_ = d; }
    virtual std::string audioDirectory() const { return audioDirectory_; }
    virtual void setCabinet(bool v) { cabinet_ = v; }
    virtual bool cabinet() const { return cabinet_; }
    virtual void setStudioOption(std::uint8_t v) { studioOption_ = v; }
    virtual std::uint8_t studioOption() const { return studioOption_; }
    virtual void setStudioByte(std::uint8_t v) { studioByte_ = v; }
    virtual std::uint8_t studioByte() const { return studioByte_; }

    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    size_t sceneCount() const { return scenes_.size(); }
    int indexOfScene(const Scene* scene) const;
    DesignLayer* foregroundLayer() const { return foregroundLayer_.get(); }
    DesignLayer* backgroundLayer() const { return backgroundLayer_.get(); }

    platform::ColorRef backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(platform::ColorRef c) { backgroundColor_ = c; }
    platform::ColorRef textColor() const { return textColor_; }
    void setTextColor(platform::ColorRef c) { textColor_ = c; }
    platform::ColorRef thirdColor() const { return thirdColor_; }
    void setThirdColor(platform::ColorRef c) { thirdColor_ = c; }
    const std::string& studioText() const { return studioText_; }
    void setStudioText(const std::string& t) { studioText_ = t; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Files older than version 33 counted plays from 0: the production and every scene get one more.
    void raiseOldPlayCounts();

    // Every actor the production owns, the common layers and their contents included.
    std::unordered_set<const Actor*> ownedActors() const;

private:
    // After reading and after deleting a scene: references to actors and scenes that the
    // production does not hold are cleared, and running lists keep only existing scripts, so that
    // nothing points at an object that went with the stream or with the scene.
    void dropForeignReferences();

    platform::ColorRef backgroundColor_ = 0xFFFFFF;
    platform::ColorRef textColor_ = 0;
    platform::ColorRef thirdColor_ = 0xFFFFFF;
    std::string studioText_;
    std::int16_t width_ = 500;
    std::int16_t height_ = 260;
    std::uint8_t playCount_ = 0;
    bool studioFlag_ = false;
    std::string imageDirectory_;
    std::string audioDirectory_;
    bool cabinet_ = false;
    std::uint8_t studioOption_ = 0;
    std::uint8_t studioByte_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<DesignLayer> foregroundLayer_;
    std::unique_ptr<DesignLayer> backgroundLayer_;
};

} // namespace model

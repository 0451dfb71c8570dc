// The one production manager of the process: it owns the production and the preview state. The
// manager registers itself as the current one while it exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace model {

class Production;
class Scene;

class ProductionManager {
public:
    ProductionManager();
    virtual ~ProductionManager();
    ProductionManager(const ProductionManager&) = delete;
    ProductionManager& operator=(const ProductionManager&) = delete;

    // The manager that exists now, or null.
    static ProductionManager* currentManager();

    virtual void setProductionSize(int width, int height);
    virtual void getProductionSize(int& width, int& height) const;
    virtual Scene* currentScene() const { return currentScene_; }
    // setCurrentScene, keeping the modified flag.
    virtual void showScene(Scene* scene);
    virtual bool dirty() const { return dirty_; }
    virtual void setDirty(bool d) { dirty_ = d; }
    // Stores the scene and runs it to the preview time; answers the modified flag noted before.
    virtual bool setCurrentScene(Scene* scene);
    virtual void setModified(bool modified);
    virtual int time() const;
    // setTime, keeping the modified flag.
    virtual void rewind(float t);
    // Clamps t to the current scene's limited duration (10000 without one) and runs the scene to it.
    virtual bool setTime(float t);
    virtual void setPreviewEvent(int type);
    virtual int previewEvent() const { return previewEvent_; }
    virtual Scene* current() const { return overrideScene_ ? overrideScene_ : currentScene_; }
    virtual void setOverride(Scene* scene) { overrideScene_ = scene; }
    virtual void startScene(Scene* scene);
    virtual Production* production() const { return production_.get(); }
    virtual bool open(); // INTEG SHIM
    // Installs the production, leaving the modified flag as it was.
    virtual void setProduction(std::unique_ptr<Production> production);
    // Destroys the old production, installs the new one and shows its first scene; answers the
    // modified flag noted before.
    virtual bool replaceProduction(std::unique_ptr<Production> production, int& width, int& height);
    virtual void setPath(const std::string& path) { path_ = path; }
    virtual std::string path() const { return path_; }
    // A new production with one scene named "Scene 1"; clears the modified flag.
    virtual std::unique_ptr<Production> newProduction();
    virtual void setMode(std::uint8_t mode) { mode_ = mode; }
    // mode, unless it is 2: then flag.
    virtual bool effectiveFlag() const { return mode_ == 2 ? flag_ : mode_ != 0; }
    virtual void setFlag(bool on);
    virtual bool flag() const { return flag_; }
    virtual void restartScene();
    virtual void deleteScene(Scene* scene);

    std::uint8_t mode() const { return mode_; }
    float previewTime() const { return time_; }

private:
    std::unique_ptr<Production> production_;
    Scene* currentScene_ = nullptr;
    Scene* overrideScene_ = nullptr;
    std::int32_t previewEvent_ = 6;
    bool dirty_ = false;
    std::string path_;
    float time_ = 0;
    std::uint8_t mode_ = 2;
    bool flag_ = false;
};

} // namespace model

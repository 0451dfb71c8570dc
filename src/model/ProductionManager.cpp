/*
 * Keeps the process's production managers in a registry whose newest member is the current one,
 * and routes model notices and questions through it. Each manager owns its production and tracks
 * the shown scene, an override scene and the preview time. Setters such as showScene, rewind and
 * setProduction wrap a call that answers the undo modified flag read beforehand, then write that
 * flag back, so previewing or swapping productions leaves it as it was.
 */
#include "model/ProductionManager.h"

#include "model/Production.h"
#include "model/Scene.h"
#include "platform/Diagnostics.h"
#include "undo/Modified.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace model {

namespace {
// The managers that exist, oldest first: the newest is the current one. A short-lived manager (an
// export made for Play beside the window's own) hands the place back to the one before it when it
// goes, whatever order they go in.
std::vector<ProductionManager*>& registered()
{
    static std::vector<ProductionManager*> managers;
    return managers;
}
} // namespace

ProductionManager::ProductionManager()
{
    registered().push_back(this);
}

ProductionManager::~ProductionManager()
{
    // The scene pointers are cleared and the production destroyed while this manager is still in
    // the registry, so no pointer refers into the production as it goes.
    currentScene_ = overrideScene_ = nullptr;
    production_.reset();
    std::vector<ProductionManager*>& managers = registered();
    // Removed wherever it stands in the list, so managers may go in any order; the newest one left
    // becomes current again.
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

ProductionManager* ProductionManager::currentManager()
{
    const std::vector<ProductionManager*>& managers = registered();
    return managers.empty() ? nullptr : managers.back();
}

void ProductionManager::notify(const platform::Notice& notice)
{
    // A running load comes first, so its notices end up in the load's result and not with the
    // handler.
    if (loadNotices_)
        loadNotices_->push_back(notice);
    else if (noticeHandler_)
        noticeHandler_(notice);
    else
        platform::warning(platform::noticeLine(notice));
}

bool ProductionManager::ask(const platform::Notice& question)
{
    return questionHandler_ ? questionHandler_(question) : true;
}

void notify(const platform::Notice& notice)
{
    if (ProductionManager* manager = ProductionManager::currentManager())
        manager->notify(notice);
    else
        platform::warning(platform::noticeLine(notice));
}

bool ask(const platform::Notice& question)
{
    ProductionManager* manager = ProductionManager::currentManager();
    return manager ? manager->ask(question) : true;
}

void ProductionManager::setProductionSize(int width, int height)
{
    if (production_)
        production_->setSize(width, height);
}

std::optional<Point> ProductionManager::productionSize() const
{
    if (!production_)
        return std::nullopt;
    return production_->getSize();
}

void ProductionManager::showScene(Scene* scene)
{
    // setCurrentScene answers the flag from before the scene's scripts ran; writing it back undoes
    // any change those scripts made to it.
    setModified(setCurrentScene(scene));
}

bool ProductionManager::setCurrentScene(Scene* scene)
{
    const bool modified = undo::isModified();
    currentScene_ = scene;
    overrideScene_ = nullptr;
    if (scene) {
        scene->resetForPlay();
        scene->runScripts(time());
    }
    return modified;
}

void ProductionManager::setModified(bool modified)
{
    undo::setModified(modified);
}

int ProductionManager::time() const
{
    // Rounds half up: a preview time of 2.5 gives 3, one of 2.4 gives 2.
    return static_cast<int>(std::floor(time_ + 0.5f));
}

void ProductionManager::rewind(float t)
{
    setModified(setTime(t));
}

bool ProductionManager::setTime(float t)
{
    const bool modified = undo::isModified();
    // Without a scene the limit is 10000: setTime(-5) stores 0 and setTime(12000) stores 10000.
    const float limit = currentScene_ ? static_cast<float>(currentScene_->duration(true)) : 10000.0f;
    time_ = std::clamp(t, 0.0f, limit);
    if (currentScene_)
        currentScene_->runScripts(static_cast<std::int32_t>(time_));
    return modified;
}

void ProductionManager::setPreviewEvent(int type)
{
    previewEvent_ = type;
    restartScene();
}

void ProductionManager::startScene(Scene* scene)
{
    if (!scene)
        return;
    scene->resetForPlay();
    // The preview event (6 unless set) starts after the reset, then the scripts run up to the
    // rounded preview time.
    scene->startEvent(static_cast<std::uint8_t>(previewEvent_));
    scene->runScripts(time());
}

void ProductionManager::setProduction(std::unique_ptr<Production> production)
{
    setModified(replaceProduction(std::move(production)));
}

bool ProductionManager::replaceProduction(std::unique_ptr<Production> production)
{
    const bool modified = undo::isModified();
    // Clearing the shown scene before the old production is destroyed keeps currentScene_ from
    // pointing into it.
    showScene(nullptr);
    production_.reset();
    production_ = std::move(production);
    showScene(nullptr);
    if (production_)
        showScene(production_->sceneAt(0));
    return modified;
}

std::unique_ptr<Production> ProductionManager::newProduction()
{
    auto production = std::make_unique<Production>();
    auto scene = std::make_unique<Scene>(production.get());
    scene->setName("Scene 1");
    production->insertScene(std::move(scene), -1);
    setModified(false);
    return production;
}

void ProductionManager::setFlag(bool on)
{
    flag_ = on;
    // Only switching on restarts the scene; switching off leaves it where it is.
    if (on)
        restartScene();
}

void ProductionManager::restartScene()
{
    if (!currentScene_)
        return;
    currentScene_->resetForPlay();
    // Unlike startScene, the scripts are not run on to the preview time here.
    currentScene_->startEvent(static_cast<std::uint8_t>(previewEvent_));
}

void ProductionManager::deleteScene(Scene* scene)
{
    if (!production_)
        return;
    // Both pointers are cleared before the production deletes the scene, so neither is left
    // pointing at it.
    if (currentScene_ == scene)
        currentScene_ = nullptr;
    if (overrideScene_ == scene)
        overrideScene_ = nullptr;
    production_->deleteScene(scene);
}

} // namespace model

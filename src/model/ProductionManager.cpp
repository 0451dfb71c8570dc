#include "model/ProductionManager.h"

#include "model/Production.h"
#include "model/Scene.h"
#include "undo/Modified.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {
ProductionManager*& registered()
{
    static ProductionManager* manager = nullptr;
    return manager;
}
} // namespace

ProductionManager::ProductionManager()
{
    registered() = this;
}

ProductionManager::~ProductionManager()
{
    currentScene_ = overrideScene_ = nullptr;
    production_.reset();
    if (registered() == this)
        registered() = nullptr;
}

ProductionManager* ProductionManager::currentManager()
{
    return registered();
}

void ProductionManager::setProductionSize(int width, int height)
{
    if (production_)
        production_->setSize(width, height);
}

void ProductionManager::getProductionSize(int& width, int& height) const
{
    if (production_)
        production_->getSize(width, height);
}

void ProductionManager::showScene(Scene* scene)
{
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
    return static_cast<int>(std::floor(time_ + 0.5f));
}

void ProductionManager::rewind(float t)
{
    setModified(setTime(t));
}

bool ProductionManager::setTime(float t)
{
    const bool modified = undo::isModified();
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
    scene->startEvent(static_cast<std::uint8_t>(previewEvent_));
    scene->runScripts(time());
}

void ProductionManager::setProduction(std::unique_ptr<Production> production)
{
    int width = 0, height = 0;
    setModified(replaceProduction(std::move(production), width, height));
}

bool ProductionManager::replaceProduction(std::unique_ptr<Production> production, int& width, int& height)
{
    const bool modified = undo::isModified();
    showScene(nullptr);
    production_.reset();
    production_ = std::move(production);
    showScene(nullptr);
    if (production_) {
        production_->getSize(width, height);
        showScene(production_->sceneAt(0));
    }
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
    if (on)
        restartScene();
}

void ProductionManager::restartScene()
{
    if (!currentScene_)
        return;
    currentScene_->resetForPlay();
    currentScene_->startEvent(static_cast<std::uint8_t>(previewEvent_));
}

void ProductionManager::deleteScene(Scene* scene)
{
    if (!production_)
        return;
    if (currentScene_ == scene)
        currentScene_ = nullptr;
    if (overrideScene_ == scene)
        overrideScene_ = nullptr;
    production_->deleteScene(scene);
}

} // namespace model

// INTEG SHIM
#include "ufos/ObjInputStream.h"
#include "model/StreamClasses.h"
namespace model {
bool ProductionManager::open()
{
    registerStreamClasses();
    ufos::ObjInputStream in(std::make_unique<ufos::FileInputStream>(path_), ufos::kDesignSignature);
    if (!in.isValid()) return false;
    in.readI32(); in.readI32(); in.readI16();
    auto p = in.take(in.readObjectAs<Production>());
    if (!p) return false;
    p->postLoad();
    setProduction(std::move(p));
    return true;
}
}

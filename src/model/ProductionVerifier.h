// Visitors that check a production: where in the production a visit stands (scene, layer, actor,
// action), the integrity check that finds the first action without a target actor, and the
// finder of the first action of a given class.
#pragma once

#include "model/Visitor.h"

#include <string>
#include <typeindex>
#include <typeinfo>

namespace model {

class Actor;
class ActorGroup;
class Scene;

class ProductionVerifier : public ProductionVisitor {
public:
    std::int16_t classId() const override { return 27097; }
    // Records the scene, layer or actor the walk has reached.
    void visitHandler(SEventHandler& handler) override;

    // Whether a problem was found (the walk stopped there).
    virtual bool failed() const { return done_; }
    virtual std::string report() const { return locationText(); }
    virtual bool passed() const { return !done_; }

    Scene* scene() const { return scene_; }
    ActorGroup* layer() const { return layer_; }
    Actor* actor() const { return actor_; }
    Script* action() const { return action_; }

protected:
    // "In <scene>\n", "In layer: <name>\n", "In actor: <actor>\n" for the parts that are known.
    std::string locationText() const;

    Scene* scene_ = nullptr;
    ActorGroup* layer_ = nullptr;
    Actor* actor_ = nullptr;
    Script* action_ = nullptr;
};

// Stops at the first script that has no target actor (or a scene link without a scene).
class IntegrityVerifier : public ProductionVerifier {
public:
    std::int16_t classId() const override { return 27099; }
    void visitScript(Script& script) override;
    // The "Unnassigned actor:" report, with the location and the action.
    std::string report() const override;
};

// Stops at the first script of the class looked for.
class ActionFinder : public ProductionVerifier {
public:
    explicit ActionFinder(const std::type_info& scriptClass) : class_(scriptClass) {}
    template <class T>
    static ActionFinder of()
    {
        return ActionFinder(typeid(T));
    }

    std::int16_t classId() const override { return 27102; }
    void visitScript(Script& script) override;

private:
    std::type_index class_;
};

} // namespace model

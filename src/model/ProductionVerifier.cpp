/*
 * Tracks where a production walk stands and builds the text that reports it. visitHandler narrows
 * the location as the walk reaches a scene, a layer and an actor; the script visitors stop the
 * walk at the first script they match and record it as the action.
 */
#include "model/ProductionVerifier.h"

#include "model/DesignLayer.h"
#include "model/Layer.h"
#include "model/Scene.h"
#include "model/Script.h"

namespace model {

void ProductionVerifier::visitHandler(SEventHandler& handler)
{
    // Reaching a scene forgets the layer, actor and action found before it; a layer forgets the
    // actor and action, an actor only the action.
    if (auto* scene = dynamic_cast<Scene*>(&handler)) {
        scene_ = scene;
        layer_ = nullptr;
        actor_ = nullptr;
        action_ = nullptr;
    } else if (dynamic_cast<Layer*>(&handler) || dynamic_cast<DesignLayer*>(&handler)) {
        // A scene's layers are design layers; older scenes held plain layers.
        layer_ = dynamic_cast<ActorGroup*>(&handler);
        actor_ = nullptr;
        action_ = nullptr;
    } else if (auto* actor = dynamic_cast<Actor*>(&handler)) {
        actor_ = actor;
        action_ = nullptr;
    }
}

std::string ProductionVerifier::locationText() const
{
    std::string text;
    if (scene_)
        text += "In " + scene_->describe() + "\n";
    if (layer_)
        text += "In layer: " + layer_->name() + "\n";
    if (actor_)
        text += "In actor: " + actor_->describe() + "\n";
    return text;
}

void IntegrityVerifier::visitScript(Script& script)
{
    // Setting done_ ends the walk, so the action and the location stay those of the first script
    // that refers to no actor.
    if (script.refersTo(nullptr, false)) {
        action_ = &script;
        done_ = true;
    }
}

std::string IntegrityVerifier::report() const
{
    std::string text = "Unnassigned actor:\n\n" + locationText();
    if (action_)
        text += "The action: " + action_->describe() + "\nhas no target actor assigned to it.\n\n" +
                "Please assign a target actor to this script or remove the script from the design.\n" +
                "To assign a target actor right click on the action in the sequencer window and choose " +
                "\"Triggering\". Then click on the \"Change Target\" button to specify a target actor " +
                "for the action.";
    return text;
}

void ActionFinder::visitScript(Script& script)
{
    // Exact dynamic types are compared, so a script of a subclass of the class looked for does not
    // match.
    if (std::type_index(typeid(script)) == class_) {
        action_ = &script;
        done_ = true;
    }
}

} // namespace model

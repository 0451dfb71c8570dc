/*
 * Builds the names that warnings use for actors and scenes. kindName picks a word from the actor's
 * dynamic type, and sceneText numbers a scene from 1 by its place among its production's scenes.
 * actorText joins the kind, the quoted name and, when a scene is given, the scene. Names are
 * converted from cp1252 to UTF-8 before they are quoted.
 */
#include "swf/UserNames.h"

#include "model/ActorGroup.h"
#include "model/DesignActor.h"
#include "model/DesignLayer.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/Layer.h"
#include "model/MultiLineTextActor.h"
#include "model/Production.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/design/Banner.h"
#include "model/design/Menu.h"
#include "platform/Text.h"

namespace swf {

// The first cast that matches decides, so a class tested further down is named only when no
// earlier test matched; ColorActor and the final "actor" take whatever is left.
std::string kindName(const model::Actor& actor)
{
    if (const auto* cycler = dynamic_cast<const model::ImageCycler*>(&actor))
        return cycler->isAudio() ? "sound" : "image cycler";
    if (dynamic_cast<const model::Scene*>(&actor))
        return "scene";
    if (dynamic_cast<const model::Layer*>(&actor) || dynamic_cast<const model::DesignLayer*>(&actor))
        return "layer";
    if (dynamic_cast<const model::Menu*>(&actor))
        return "menu";
    if (dynamic_cast<const model::Banner*>(&actor))
        return "banner";
    if (dynamic_cast<const model::DesignActor*>(&actor))
        return "design group";
    if (dynamic_cast<const model::ActorGroup*>(&actor))
        return "group";
    if (dynamic_cast<const model::RectangleActor*>(&actor))
        return "rectangle";
    if (dynamic_cast<const model::EllipseActor*>(&actor))
        return "ellipse";
    if (dynamic_cast<const model::ShapeActor*>(&actor))
        return "polygon";
    if (dynamic_cast<const model::TextActor*>(&actor))
        return "text";
    if (dynamic_cast<const model::MultiLineTextActor*>(&actor))
        return "multi-line text";
    if (dynamic_cast<const model::ImageActor*>(&actor))
        return "image";
    if (dynamic_cast<const model::ColorActor*>(&actor))
        return "coloured actor";
    return "actor";
}

std::string sceneText(const model::Scene& scene)
{
    const model::Production* production = scene.production();
    // With no production, or a scene its production does not list (index -1), the number is
    // dropped: index 1 gives scene 2 "Intro", and no production gives scene "Intro".
    const int index = production ? production->indexOfScene(&scene) : -1;
    return "scene " + (index >= 0 ? std::to_string(index + 1) + " " : std::string()) + "\"" +
           platform::cp1252ToUtf8(scene.name()) + "\"";
}

std::string actorText(const model::Actor& actor, const model::Scene* scene)
{
    std::string text = kindName(actor) + " \"" + platform::cp1252ToUtf8(actor.name()) + "\"";
    // The scene is left out when the actor is that scene itself, which would otherwise name a
    // scene as being in itself.
    if (scene && scene != &actor)
        text += " in " + sceneText(*scene);
    return text;
}

} // namespace swf

// How warnings name what they are about: an actor by its kind and name, with the scene it is in.
#pragma once

#include <string>

namespace model {
class Actor;
class Scene;
} // namespace model

namespace swf {

// "rectangle", "image cycler", "sound", "layer", ... by the model class.
std::string kindName(const model::Actor& actor);

// scene 2 "Intro": the scene's number among the production's scenes and its name, in UTF-8.
std::string sceneText(const model::Scene& scene);

// image cycler "Slides" in scene 2 "Intro" (without the scene when none is given).
std::string actorText(const model::Actor& actor, const model::Scene* scene);

} // namespace swf

// The warnings for what a design holds and the movie does not carry: actors of kinds that are not
// exported, events that never start in the movie, and scene-start scripts whose effect the movie does
// not follow. Each is said once per export, naming its kind, its name and its scene.
#pragma once

namespace model {
class Actor;
class Production;
class Scene;
} // namespace model

namespace swf {

// An actor the export tree has no export for (first met in scene).
void reportLeftOutActor(const model::Actor& actor, const model::Scene* scene);

// The events and scripts of the production, its scenes and their actors that the movie leaves out.
void reportLeftOutScripts(const model::Production& production);

} // namespace swf

// The actions of a menu item's button: what pressing it does (a scene link through the dispatcher's
// variables, or a URL) and what rolling over it does (its description written into the menu's
// description text field).
#pragma once

#include "flash/FButtons.h"

#include <string>
#include <vector>

namespace model {
class InstantScript;
}

namespace swf {

// Appends the press actions for the item's action script (null: go to the first scene). sceneIndex
// is the index of the scene that shows the menu, pushed as the scene value of the relative scene
// links. Answers false when the operation is one the movie cannot carry out (then nothing is
// appended).
bool addPressActions(flash::FActionCondition& condition, const model::InstantScript* action, int sceneIndex);

// Push "_level0"; SetTarget2; state and scene set; back to "mainplay"; SetTarget "".
void addSceneLink(flash::FActionCondition& condition, const std::string& state, const std::string& scene);

// Sets the variable `fieldName` of the clip above the button to `description`.
void addRollOverActions(flash::FActionCondition& condition, const std::string& fieldName,
                        const std::string& description);

// The lines as one text: each cut at its first carriage return and followed by a line feed.
std::string itemDescription(const std::vector<std::string>& lines);

} // namespace swf

/*
 * Builds the action lists for a menu item's button. A press either sets the state and scene
 * variables on _level0 and then calls actions::gotoMainplay, or fetches a URL. A rollover writes
 * the item's description into a variable of the clip above the button. addPressActions chooses
 * among these by the script's operation and uses addSceneLink for every scene link, while
 * itemDescription builds the text that the rollover writes.
 */
#include "swf/ButtonActions.h"

#include "model/InstantScript.h"
#include "swf/Actions.h"

namespace swf {

namespace {
// The operation of an item that is meant to do nothing when pressed.
constexpr int kNoAction = 6;
} // namespace

// The target changes to _level0 before both SetVariable actions, so the variables are set there.
// The closing SetTarget with an empty string restores the default target for any actions appended
// after this.
void addSceneLink(flash::FActionCondition& condition, const std::string& state, const std::string& scene)
{
    actions::push(condition, "_level0");
    actions::add<flash::FActionSetTarget2>(condition);
    actions::push(condition, "state");
    actions::push(condition, state);
    actions::add<flash::FActionSetVariable>(condition);
    actions::push(condition, "scene");
    actions::push(condition, scene);
    actions::add<flash::FActionSetVariable>(condition);
    actions::gotoMainplay(condition);
    actions::add<flash::FActionSetTarget>(condition, flash::FString(""));
}

bool addPressActions(flash::FActionCondition& condition, const model::InstantScript* action, int sceneIndex)
{
    // A null script counts as oGotoN with scene "0". The operation is taken as an int so that
    // kNoAction, a plain int, can stand as a case among the model's operations.
    const int op = action ? static_cast<int>(action->operation()) : static_cast<int>(model::oGotoN);
    const std::string here = std::to_string(sceneIndex);
    switch (op) {
    case model::oGotoN:
        addSceneLink(condition, "g", action ? std::to_string(action->getSceneIndex()) : "0");
        return true;
    case model::oGotoNext:
        addSceneLink(condition, "n", here);
        return true;
    // oGotoPrevious and oGoBack give the same "p" link, and oRewind gives a "g" link to the
    // showing scene's own index.
    case model::oGotoPrevious:
    case model::oGoBack:
        addSceneLink(condition, "p", here);
        return true;
    case model::oRewind:
        addSceneLink(condition, "g", here);
        return true;
    // Nothing is appended, yet the answer is true, so the caller treats the item as handled,
    // unlike the default case.
    case kNoAction:
        return true;
    // Both URL cases are reached only with a non-null action, because a null action maps to
    // oGotoN.
    case model::oGotoUrl:
        actions::add<flash::FActionGetURL>(condition, flash::FString(action->getUrl()), flash::FString(""));
        return true;
    case model::oGotoUrlFrame:
        actions::add<flash::FActionGetURL>(condition, flash::FString(action->getUrl()),
                                           flash::FString(action->getUrlFrame()));
        return true;
    default:
        return false;
    }
}

void addRollOverActions(flash::FActionCondition& condition, const std::string& fieldName,
                        const std::string& description)
{
    actions::push(condition, "../");
    actions::add<flash::FActionSetTarget2>(condition);
    actions::push(condition, fieldName);
    actions::push(condition, description);
    actions::add<flash::FActionSetVariable>(condition);
    actions::push(condition, "");
    actions::add<flash::FActionSetTarget2>(condition);
}

std::string itemDescription(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        // When there is no '\r', find returns npos and the whole line is kept. For example,
        // {"ab\rc", "d"} gives "ab\nd\n", and an empty list gives "".
        text += line.substr(0, line.find('\r'));
        text += '\n';
    }
    return text;
}

} // namespace swf

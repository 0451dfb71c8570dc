/*
 * Reports, as warnings, the parts of a design that the exported movie does not carry.
 * reportLeftOutActor warns about an actor at most once per export, using the export context's
 * reportedLeftOut set. reportLeftOutScripts runs a Walk over the production. The Walk warns about
 * the production's own events straight away. It then visits each scene and every actor nested in
 * groups once, warning about non-scene-start events as it meets them. Scene-start script groups
 * that whyLeftOut rejects are merged by actor, timing and reason, and each merged group is warned
 * about after the whole walk, in first-met order.
 */
#include "swf/LeftOut.h"

#include "model/ActorGroup.h"
#include "model/Attributes.h"
#include "model/Basics.h"
#include "model/InstantScript.h"
#include "model/Production.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/ScriptGroup.h"
#include "model/design/Menu.h"
#include "platform/Diagnostics.h"
#include "swf/ExportContext.h"
#include "swf/UserNames.h"

#include <map>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace swf {

namespace {

// Why the movie does not follow a scene-start script of a kind; none for the kinds it follows.
const char* whyLeftOut(bool timed, int kind)
{
    // The timed flag picks which set of constants the kind is compared with: the a-prefixed ones
    // when timed, the o-prefixed ones otherwise.
    if (timed) {
        switch (kind) {
        case model::aPath:
        case model::aColor:
        case model::aIntensity:
        case model::aRotation:
            return nullptr;
        case model::aShadow:
            return "the movie draws no shadows";
        case model::aJitter:
            return "the movie does not shake actors";
        case model::aFontHeight:
            return "a text keeps the font height it has when the scene starts";
        case model::aArcSweepAngle:
            return "an ellipse keeps the arc it has when the scene starts";
        // Any kind not listed still gets a reason, so it is reported rather than passed over.
        default:
            return "the movie has nothing that follows it";
        }
    }
    switch (kind) {
    case model::oRunUntilStopped:
    case model::oSetPrefix:
    case model::oGotoFrame:
    case model::oSetCycling:
    case model::oOffsetFrame:
    case model::oSetAudio:
    case model::oPlayAudio:
    case model::oLoopAudio:
    case model::oReset:
        return nullptr;
    case model::oGotoN:
    case model::oGotoNext:
    case model::oGotoPrevious:
    case model::oRewind:
    case model::oGoBack:
        return "the movie changes scenes only when a scene ends or a menu item is pressed";
    case model::oGotoUrl:
    case model::oGotoUrlFrame:
        return "the movie opens addresses only from menu items";
    case model::oSetTextSingle:
    case model::oSetTextMulti:
    case model::oSetFont:
    case model::oSetFontStyle:
        return "a text keeps the words and style it has when the scene starts";
    case model::oSetImage:
        return "an image keeps the picture it has when the scene starts";
    case model::oTrails:
        return "the movie clears every frame";
    default:
        return "the movie has nothing that does it";
    }
}

// The type is promoted to int by std::to_string, so an unknown type 7 reads "event of type 7", not
// a character.
std::string eventName(std::uint8_t type)
{
    switch (type) {
    case model::kEventPress:
        return "press event";
    case model::kEventHighlight:
        return "highlight event";
    case model::kEventRestore:
        return "restore event";
    default:
        return "event of type " + std::to_string(type);
    }
}

std::string scripts(std::size_t n)
{
    // For example, 1 gives "1 script", while 0 and 3 give "0 scripts" and "3 scripts".
    return std::to_string(n) + (n == 1 ? " script" : " scripts");
}

// Gathers what is left out over the whole production, then says it in the order it was met.
class Walk {
public:
    // Event warnings come out while walking, but the scene-start groups are only said here at the
    // end, once their counts over all scenes are complete.
    void production(const model::Production& p)
    {
        for (const auto& event : p.events())
            if (event && event->scriptCount() != 0)
                platform::warning("the production's " + eventName(event->type()) + " is not exported (" +
                                  scripts(event->scriptCount()) + "): the movie does not react to it");
        for (std::size_t i = 0; i < p.sceneCount(); ++i)
            if (const model::Scene* scene = p.sceneAt(i))
                actor(*scene, *scene);
        for (const Group& g : groups_)
            platform::warning(actorText(*g.target, g.scene) + ": " + scripts(g.count) + " \"" +
                              g.description + "\" not exported: " + g.why);
    }

private:
    // One warning line; why points at a string literal from whyLeftOut, and scene is where the
    // first matching group was met.
    struct Group {
        const model::Actor* target;
        const model::Scene* scene;
        std::string description;
        const char* why;
        std::size_t count;
    };

    // seen_ makes an actor reachable twice be checked once, under the first scene it was met in;
    // group children inherit the same scene.
    void actor(const model::Actor& a, const model::Scene& scene)
    {
        if (!seen_.insert(&a).second)
            return;
        // An actor counts as a menu item when its direct parent is a Menu.
        const bool menuItem = a.getParent() && dynamic_cast<const model::Menu*>(a.getParent());
        for (const auto& event : a.events()) {
            if (!event || event->scriptCount() == 0)
                continue;
            const std::uint8_t type = event->type();
            if (type == model::kEventSceneStart) {
                scriptsOf(*event, scene);
                continue;
            }
            // A menu item's button carries out its press and shows its highlight and restore colors.
            if (menuItem && (type == model::kEventPress || type == model::kEventHighlight ||
                             type == model::kEventRestore))
                continue;
            platform::warning("the " + eventName(type) + " of " + actorText(a, &scene) +
                              " is not exported (" + scripts(event->scriptCount()) +
                              "): the movie does not react to it");
        }
        if (const auto* group = dynamic_cast<const model::ActorGroup*>(&a))
            for (const auto& child : group->children())
                if (child)
                    actor(*child, scene);
    }

    void scriptsOf(const model::SEvent& event, const model::Scene& scene)
    {
        for (const auto& group : event.groups()) {
            // Empty groups, and groups with no actor, are skipped without a warning.
            if (!group || group->empty() || !group->actor())
                continue;
            const char* why = whyLeftOut(group->timed(), group->kind());
            if (!why)
                continue;
            // The reason is part of the key, so different kinds with one reason merge. For
            // example, oGotoN and oGotoNext on one untimed actor give a single warning that counts
            // both, under the first group's description.
            const auto key = std::make_tuple(group->actor(), group->timed(), std::string(why));
            // index_ finds a merged group by key, while groups_ keeps the first-met order used for
            // the warnings.
            auto [it, added] = index_.emplace(key, groups_.size());
            if (added)
                groups_.push_back(Group{group->actor(), &scene, group->description(), why, 0});
            // The count adds scripts, not groups. Two groups of 2 and 3 scripts say "5 scripts".
            groups_[it->second].count += group->scripts().size();
        }
    }

    std::unordered_set<const model::Actor*> seen_;
    std::map<std::tuple<const model::Actor*, bool, std::string>, std::size_t> index_;
    std::vector<Group> groups_;
};

} // namespace

void reportLeftOutActor(const model::Actor& actor, const model::Scene* scene)
{
    // The set is cleared whenever a ProductionSwf is constructed or destroyed, so repeats are
    // dropped only within one export.
    if (!exportContext().reportedLeftOut.insert(&actor).second)
        return;
    platform::warning(actorText(actor, scene) +
                      " is not exported: an actor of this kind has no shape to draw");
}

void reportLeftOutScripts(const model::Production& production)
{
    // The Walk lives only for this call, so its seen and grouping state starts empty each time.
    Walk().production(production);
}

} // namespace swf

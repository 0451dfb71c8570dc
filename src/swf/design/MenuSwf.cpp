/*
 * Exports a menu as a group clip whose item groups become ButtonSwf buttons, while its other
 * children are exported as in any group.
 */
#include "swf/design/MenuSwf.h"

#include "model/MultiLineTextActor.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"
#include "platform/Assert.h"
#include "swf/design/ButtonSwf.h"

#include <climits>

namespace swf {

namespace {
constexpr const char* kSource = "swf/design/MenuSwf";
} // namespace

MenuSwf::MenuSwf(model::Menu& menu) : DesignActorSwf(menu)
{
    if (model::MultiLineTextActor* description = menu.descriptionActor()) {
        description->setIntensity(10000);
        description->resetForPlay();
    }
}

MenuSwf::~MenuSwf() = default;

model::Menu& MenuSwf::menu() const
{
    return static_cast<model::Menu&>(actor_);
}

std::unique_ptr<ActorSwf> MenuSwf::makeChildExport(model::Actor& actor)
{
    auto* group = dynamic_cast<model::DesignGroup*>(&actor);
    if (!group)
        return DesignActorSwf::makeChildExport(actor);
    auto* menu = dynamic_cast<model::Menu*>(group->getParent());
    // An item group must sit directly under a Menu and appear among its groups; a group that is
    // not found (-1) becomes INT_MAX, which the next assertion rejects.
    VEMO_ASSERT_AT(menu != nullptr, "menu", kSource, 60);
    const int found = menu->indexOf(group);
    const int itemIdx = found < 0 ? INT_MAX : found;
    VEMO_ASSERT_AT(itemIdx != INT_MAX, "itemIdx != INT_MAX", kSource, 64);
    // The item may be null, in which case ButtonSwf builds a button without an action or a
    // description.
    return std::make_unique<ButtonSwf>(*group, menu->itemForGroup(group));
}

} // namespace swf

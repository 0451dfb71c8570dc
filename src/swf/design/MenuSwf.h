// A menu's export: a group clip in which every generated item group becomes a button.
#pragma once

#include "swf/design/DesignActorSwf.h"

namespace model {
class Menu;
}

namespace swf {

class MenuSwf : public DesignActorSwf {
public:
    // Makes the menu's description text fully visible, so that the descriptions written into it
    // when an item is rolled over can be seen.
    explicit MenuSwf(model::Menu& menu);
    ~MenuSwf() override;

    // An item group becomes a ButtonSwf for the item at the group's place; anything else is
    // exported as in any group.
    std::unique_ptr<ActorSwf> makeChildExport(model::Actor& actor) override;

    model::Menu& menu() const;
};

} // namespace swf

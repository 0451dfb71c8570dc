// A menu item's export: an SWF button whose pictures are the item group's actors (with the
// highlight color when hovered or pressed) and whose actions carry out the item's action and show
// its description.
#pragma once

#include "swf/design/ButtonDepths.h"
#include "swf/design/DesignActorSwf.h"

#include <memory>

namespace flash {
class FDTDefineButton2;
}
namespace model {
class DesignGroup;
class Menu;
class MenuItem;
class RectangleActor;
} // namespace model

namespace swf {

class ButtonSwf : public DesignActorSwf {
public:
    // item may be null (a menu from a player file has no items): the button then acts as an item
    // without action and description. When the group holds no rectangle, an invisible rectangle
    // over the group's area gives the button something to be hit on.
    ButtonSwf(model::DesignGroup& group, model::MenuItem* item);
    ~ButtonSwf() override;

    // Builds the button: the children's definitions and records, then its conditions; the button
    // is then placed in the menu's clip.
    void begin(int index) override;
    // A button does not change after it is built.
    void exportFrame() override {}
    // A button has no timeline to stop.
    bool hasTimeline() const override { return false; }
    void createChildren() override;
    // Definitions go to the movie: a button cannot hold them.
    void addDefinition(std::unique_ptr<flash::FObj> definition) override;
    // The first time: the child's up, over-and-down and hit records.
    void placeChild(ActorSwf& child, bool first) override;

    model::MenuItem* item() const { return item_; }
    model::RectangleActor* hitArea() const { return hitArea_.get(); }

private:
    model::Menu* menu() const;
    // The index of the scene that shows the menu.
    int sceneIndex() const;

    model::MenuItem* item_;
    std::unique_ptr<model::RectangleActor> hitArea_;
    flash::FDTDefineButton2* button_ = nullptr; // owned by the clip it was added to
    ButtonDepths depths_;
};

} // namespace swf

// One item of a menu: its label, the description lines shown while it is hovered and the action
// that pressing it performs. The actors that show it are generated into its group.
#pragma once

#include "ufos/Pobject.h"

#include <memory>
#include <string>
#include <vector>

namespace model {

class DesignGroup;
class InstantScript;
class Menu;

class MenuItem : public ufos::Pobject {
public:
    MenuItem();
    explicit MenuItem(const std::string& label);
    ~MenuItem() override;

    std::int16_t classId() const override { return 7103; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // The action's fix-up after loading (a scene link finds its scene).
    virtual void resolveAction();

    const std::string& label() const { return label_; }
    void setLabel(const std::string& label) { label_ = label; }
    // The generated group that shows this item (a child of the menu); null until one is generated.
    DesignGroup* group() const { return group_; }
    void setGroup(DesignGroup* group) { group_ = group; }
    Menu* menu() const { return menu_; }
    void setMenu(Menu* menu) { menu_ = menu; }
    const std::vector<std::string>& lines() const { return lines_; }
    void setLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    // What pressing the item does; may be null.
    InstantScript* action() const { return action_.get(); }
    void setAction(std::unique_ptr<InstantScript> action);
    std::unique_ptr<InstantScript> takeAction();

private:
    std::string label_;
    DesignGroup* group_ = nullptr;
    Menu* menu_ = nullptr;
    std::vector<std::string> lines_;
    std::unique_ptr<InstantScript> action_;
};

} // namespace model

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
class MultiLineTextActor;

class MenuItem : public ufos::Pobject {
public:
    MenuItem();
    explicit MenuItem(const std::string& label);
    ~MenuItem() override;

    std::int16_t classId() const override { return 7103; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // The width of a part (0 before the text, 1 the text, 2 after it): the widest any of the menu's
    // decorations needs; 0 without decorations.
    virtual int extent(int part) const;
    // The three parts together.
    virtual int width() const;
    // Generates the item's group into the menu: the highlight, restore and press scripts, then one
    // actor per decoration. x0, x1 and x2 are where the three parts begin; y the top; width and
    // height the item's box.
    virtual void build(MultiLineTextActor* descriptionActor, int x0, int x1, int x2, int y, int width,
                       int height);
    // On the highlight event: the description text gets the item's lines and fades in.
    virtual void addHoverOnScripts(MultiLineTextActor* descriptionActor);
    // On the restore event: the description text fades out.
    virtual void addHoverOffScripts(MultiLineTextActor* descriptionActor);
    // On the press event: a copy of the item's action, acting on the group.
    virtual void addPressScript();
    // The menu's inset (0 without a menu).
    virtual int inset() const;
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
